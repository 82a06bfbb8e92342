#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/PixelImage.h"

namespace engine {

// A picture that changes while the game runs (a video's frames), shared by name between the
// component that writes it and the images that show it. Main thread only.
class RenderTexture {
public:
    // The picture of that name, made empty on first use; it lives for the whole run.
    static std::shared_ptr<RenderTexture> Named(const std::string& name);

    const std::string& name() const { return name_; }
    const PixelImage& image() const { return image_; }
    // Counts every change, so the renderer copies a new picture only once.
    uint64_t version() const { return version_; }
    bool empty() const { return image_.empty(); }

    // Takes the new picture's pixels (the old buffer comes back in `image` for reuse).
    void Swap(PixelImage& image);
    void Clear();

    explicit RenderTexture(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
    PixelImage image_;
    uint64_t version_ = 0;
};

}  // namespace engine
