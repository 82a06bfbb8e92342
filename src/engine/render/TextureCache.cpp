#include "engine/render/TextureCache.h"

#include "engine/render/TextureUpload.h"

namespace engine {

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_) ReleaseTexture(entry.texture);
}

TextureRef TextureCache::GetOrMake(const std::string& key, const std::function<PixelImage()>& make) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(key, Entry{UploadTexture(renderer_, make()), now_}).first;
    }
    it->second.lastUsed = now_;
    return it->second.texture;
}

TextureRef TextureCache::Find(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return {};
    it->second.lastUsed = now_;
    return it->second.texture;
}

void TextureCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed.ExpiredAt(now_, kRetention)) {
            ReleaseTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
