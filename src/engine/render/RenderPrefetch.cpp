#include "engine/render/RenderPrefetch.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::vector<Ref<GameObject>>& Requests() {
    static std::vector<Ref<GameObject>> requests;
    return requests;
}
}  // namespace

void RenderPrefetch::Request(GameObject& root) {
    auto& requests = Requests();
    // Without a renderer taking them (a headless run without screenshots) they must not pile up.
    std::erase_if(requests, [](const Ref<GameObject>& waiting) { return !waiting; });
    if (std::find(requests.begin(), requests.end(), &root) == requests.end()) requests.emplace_back(&root);
}

std::vector<Ref<GameObject>> RenderPrefetch::Take() {
    std::vector<Ref<GameObject>> taken;
    taken.swap(Requests());
    std::erase_if(taken, [](const Ref<GameObject>& root) { return !root; });
    return taken;
}

}  // namespace engine
