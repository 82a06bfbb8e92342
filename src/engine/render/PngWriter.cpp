#include "engine/render/PngWriter.h"

#include <cairo.h>

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {

bool PngWriter::Write(const PixelImage& image, const std::filesystem::path& file) {
    if (image.empty()) return false;
    // Cairo wants premultiplied pixels in rows of its own stride (for 32-bit pixels, the row
    // itself). An opaque picture (a frame) is premultiplied already and is written as it is,
    // without a copy of a full screen's pixels.
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, image.width);
    const bool opaque = std::all_of(image.argb.begin(), image.argb.end(), [](uint32_t p) { return p >= 0xFF000000u; });
    std::vector<unsigned char> premultiplied;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(image.argb.data());
    if (!opaque || stride != image.width * 4) {
        premultiplied.resize(size_t(stride) * size_t(image.height));
        for (int y = 0; y < image.height; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(premultiplied.data() + size_t(y) * size_t(stride));
            for (int x = 0; x < image.width; ++x) {
                uint32_t p = image.at(x, y), a = p >> 24;
                auto premultiply = [&](int shift) { return ((((p >> shift) & 0xFFu) * a + 127) / 255) << shift; };
                row[x] = (a << 24) | premultiply(16) | premultiply(8) | premultiply(0);
            }
        }
        data = premultiplied.data();
    }
    return WriteSurface(data, CAIRO_FORMAT_ARGB32, image.width, image.height, stride, file);
}

bool PngWriter::WriteOpaque(const void* pixels, int width, int height, int pitch, const std::filesystem::path& file) {
    if (!pixels || width <= 0 || height <= 0 || pitch != cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width)) {
        return false;
    }
    return WriteSurface(static_cast<const unsigned char*>(pixels), CAIRO_FORMAT_RGB24, width, height, pitch, file);
}

bool PngWriter::WriteSurface(const unsigned char* pixels, int format, int width, int height, int stride,
                             const std::filesystem::path& file) {
    // Cairo only reads the pixels it writes out.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(const_cast<unsigned char*>(pixels),
                                                                   cairo_format_t(format), width, height, stride);
    cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        Log::Error("cannot write {}: {}", file.string(), cairo_status_to_string(status));
        return false;
    }
    return true;
}

}  // namespace engine
