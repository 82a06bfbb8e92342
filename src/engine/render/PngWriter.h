#pragma once
#include <filesystem>

#include "engine/render/PixelImage.h"

namespace engine {

// Writes pictures as PNG files through cairo.
class PngWriter {
public:
    static bool Write(const PixelImage& image, const std::filesystem::path& file);
};

}  // namespace engine
