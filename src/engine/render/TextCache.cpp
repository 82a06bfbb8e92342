/*
 * Turns label descriptions into textures and keeps them under a string that spells out each
 * property of the label. Prefetch may start the drawing as worker jobs, whose names Get rebuilds
 * later to collect the pictures; without a job, Get draws them itself. Jobs make plain pixels, and
 * the upload to the renderer happens in Get. BeginFrame sets the time that Get stamps on entries
 * and that EndFrame measures their age against.
 */
#include "engine/render/TextCache.h"

#include <cmath>

#include "engine/render/RasterJobs.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/TextureUpload.h"

namespace engine {

std::string TextKey::Encoded() const {
    std::string key = text;
    key += '\x1f';
    // A regular 32-pixel label with the other defaults ends in 32/r/0/50/100/0/16777215/16777215.
    // Alignment and spacing are rounded to hundredths, so values that round alike share an entry.
    key += std::to_string(pixelSize) + '/' + (bold ? "b" : "r") + '/' + std::to_string(wrapWidth) + '/' +
           std::to_string(std::lround(alignX * 100)) + '/' + std::to_string(std::lround(lineSpacing * 100)) + '/' +
           std::to_string(outline) + '/' + std::to_string(glyphRgb) + '/' + std::to_string(outlineRgb);
    return key;
}

namespace {

std::string JobKey(const std::string& encoded, bool outlined) { return "text:" + encoded + (outlined ? "#o" : "#g"); }

PixelImage MakePicture(const TextKey& key, bool outlined) {
    TextLayout layout = TextLayout::Build({key.text, key.pixelSize, key.bold, key.wrapWidth, key.lineSpacing});
    PixelImage picture = TextRasterizer::Picture(layout, key.alignX, key.outline, outlined);
    picture.Colour(outlined ? key.outlineRgb : key.glyphRgb);
    return picture;
}

}  // namespace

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
    PixelImage glyphs = Take(key, encoded, false);
    // Without an outline the empty picture uploads to an empty TextureRef.
    PixelImage outline = key.outline > 0 ? Take(key, encoded, true) : PixelImage{};
    Entry entry;
    entry.lastUsed = now_;
    entry.textures.glyphs = UploadTexture(renderer_, glyphs);
    entry.textures.outline = UploadTexture(renderer_, outline);
    entry.textures.width = glyphs.width;
    entry.textures.height = glyphs.height;
    entry.textures.padding = key.outline;
    // References into an unordered_map survive rehashing, so this one holds until EndFrame erases
    // the entry.
    return entries_.emplace(std::move(encoded), std::move(entry)).first->second.textures;
}

void TextCache::Prefetch(const TextKey& key) {
    std::string encoded = key.Encoded();
    if (entries_.count(encoded)) return;
    // Each job owns a copy of the key, as the caller's may be gone when a worker runs it.
    jobs_.Start(JobKey(encoded, false), [key] { return MakePicture(key, false); }, now_.frame, now_.frame);
    if (key.outline > 0) jobs_.Start(JobKey(encoded, true), [key] { return MakePicture(key, true); }, now_.frame, now_.frame);
}

PixelImage TextCache::Take(const TextKey& key, const std::string& encoded, bool outlined) {
    const std::string job = JobKey(encoded, outlined);
    return jobs_.Started(job) ? jobs_.Wait(job) : MakePicture(key, outlined);
}

void TextCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUsed.ExpiredAt(now_, kRetention)) {
            // TextureRef frees nothing by itself, so both textures go before the entry is erased.
            ReleaseTexture(it->second.textures.glyphs);
            ReleaseTexture(it->second.textures.outline);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
