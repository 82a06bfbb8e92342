/*
 * Keeps uploaded textures under string keys and frees them once they sit idle. GetOrMake, Find and
 * Nearest stamp what they return with the time set by BeginFrame, and EndFrame judges age by that
 * same time. How long an entry may idle is worked out anew each time from its size and its
 * family's latest making.
 */
#include "engine/render/TextureCache.h"

#include <cstdlib>

#include "engine/render/TextureUpload.h"

namespace engine {

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_) ReleaseTexture(entry.texture);
}

TextureRef TextureCache::GetOrMake(const std::string& key, const std::function<PixelImage()>& make,
                                   const std::string& family) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        it = entries_.emplace(key, Entry{UploadTexture(renderer_, make()), now_, family}).first;
        // Only making a texture moves this date, not reusing one.
        if (!family.empty()) familyMadeAt_[family] = now_.frame;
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

TextureRef TextureCache::Nearest(const std::string& prefix, std::string_view separators, int width) {
    Entry* nearest = nullptr;
    for (auto& [key, entry] : entries_) {
        if (!entry.texture || key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) continue;
        // With prefix "card" and separator "@", "card@64" matches and "cardinal@64" does not.
        if (separators.find(key[prefix.size()]) == std::string_view::npos) continue;
        if (!nearest || std::abs(entry.texture.width - width) < std::abs(nearest->texture.width - width)) nearest = &entry;
    }
    if (!nearest) return {};
    // Being chosen counts as use, so the texture stays while it is still shown.
    nearest->lastUsed = now_;
    return nearest->texture;
}

const CacheAge::Retention& TextureCache::RetentionOf(const Entry& entry) const {
    if (!entry.family.empty()) {
        auto made = familyMadeAt_.find(entry.family);
        // Strictly later: an entry last used in frame 100 is superseded by a making in frame 101,
        // not by one in frame 100, which may be its own.
        if (made != familyMadeAt_.end() && made->second > entry.lastUsed.frame) return kSupersededRetention;
    }
    // Four bytes a pixel, so 512 by 512 just reaches the large size.
    const size_t bytes = size_t(entry.texture.width) * size_t(entry.texture.height) * 4;
    return bytes >= kLargeBytes ? kLargeRetention : kRetention;
}

void TextureCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed.ExpiredAt(now_, RetentionOf(it->second))) {
            ReleaseTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    // Losing a family's date only sends RetentionOf back to judging by size.
    std::erase_if(familyMadeAt_, [&](const auto& family) {
        return now_.frame - family.second > kRetention.frames;
    });
}

}  // namespace engine
