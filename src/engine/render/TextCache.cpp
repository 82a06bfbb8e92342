#include "engine/render/TextCache.h"

#include <cmath>

#include "engine/render/TextLayout.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextureUpload.h"

namespace engine {

std::string TextKey::Encoded() const {
    std::string key = text;
    key += '\x1f';
    key += std::to_string(pixelSize) + '/' + (bold ? "b" : "r") + '/' + std::to_string(wrapWidth) + '/' +
           std::to_string(std::lround(alignX * 100)) + '/' + std::to_string(std::lround(lineSpacing * 100)) + '/' +
           std::to_string(outline) + '/' + std::to_string(glyphRgb) + '/' + std::to_string(outlineRgb);
    return key;
}


TextCache::~TextCache() {
    for (auto& [key, entry] : entries_) {
        ReleaseTexture(entry.textures.glyphs);
        ReleaseTexture(entry.textures.outline);
    }
}

const TextTextures& TextCache::Get(const TextKey& key) {
    std::string encoded = key.Encoded();
    auto it = entries_.find(encoded);
    if (it != entries_.end()) {
        ++hits_;
        it->second.lastUsed = now_;
        return it->second.textures;
    }
    ++misses_;
    TextLayout layout = TextLayout::Build({key.text, key.pixelSize, key.bold, key.wrapWidth, key.lineSpacing});
    TextPictures pictures = TextRasterizer::Render(layout, key.alignX, key.outline);
    pictures.glyphs.Colour(key.glyphRgb);
    pictures.outline.Colour(key.outlineRgb);
    Entry entry;
    entry.lastUsed = now_;
    entry.textures.glyphs = UploadTexture(renderer_, pictures.glyphs);
    entry.textures.outline = UploadTexture(renderer_, pictures.outline);
    entry.textures.width = pictures.glyphs.width;
    entry.textures.height = pictures.glyphs.height;
    entry.textures.padding = key.outline;
    return entries_.emplace(std::move(encoded), std::move(entry)).first->second.textures;
}

void TextCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed.ExpiredAt(now_, kRetention)) {
            ReleaseTexture(it->second.textures.glyphs);
            ReleaseTexture(it->second.textures.outline);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
