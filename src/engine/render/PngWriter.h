#pragma once
#include <filesystem>

#include "engine/render/PixelImage.h"

namespace engine {

// Writes pictures as PNG files through cairo.
class PngWriter {
public:
    static bool Write(const PixelImage& image, const std::filesystem::path& file);
    // An opaque picture in rows of 32-bit xRGB pixels (the top byte is not read), `pitch`
    // bytes apart, written as it lies in memory (a frame on its surface), as RGB.
    static bool WriteOpaque(const void* pixels, int width, int height, int pitch, const std::filesystem::path& file);

private:
    static bool WriteSurface(const unsigned char* pixels, int format, int width, int height, int stride,
                             const std::filesystem::path& file);
};

}  // namespace engine
