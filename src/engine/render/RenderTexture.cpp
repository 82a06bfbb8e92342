/*
 * Keeps one shared picture for each name and counts the changes to its pixels.
 */
#include "engine/render/RenderTexture.h"

#include <unordered_map>

namespace engine {

std::shared_ptr<RenderTexture> RenderTexture::Named(const std::string& name) {
    static std::unordered_map<std::string, std::shared_ptr<RenderTexture>> pictures;
    std::shared_ptr<RenderTexture>& picture = pictures[name];
    if (!picture) picture = std::make_shared<RenderTexture>(name);
    return picture;
}

void RenderTexture::Swap(PixelImage& image) {
    std::swap(image_, image);
    ++version_;
}

void RenderTexture::Clear() {
    // Clearing an empty picture leaves the version alone, so repeated clears do not look like
    // changes.
    if (image_.empty()) return;
    image_ = {};
    ++version_;
}

}  // namespace engine
