/*
 * Combines the groups that apply to a UI object by walking from the object itself up to the root;
 * disabled groups have no effect.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float a = 1;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha;
    }
    return a;
}

bool CanvasGroup::AllowsRaycast(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        if (auto* g = t->gameObject().GetComponent<CanvasGroup>(); g && g->enabled()) {
            // One refusing group is enough: an inner group cannot allow again what an outer one
            // blocks.
            if (!g->blocksRaycasts || !g->interactable) return false;
        }
    }
    return true;
}

void CanvasGroup::WriteState(nlohmann::json& out) const {
    out["alpha"] = alpha;
    out["interactable"] = interactable;
    out["blocksRaycasts"] = blocksRaycasts;
}

}  // namespace engine
