#pragma once
#include <filesystem>
#include <string_view>

#include "engine/math/Vec2.h"
#include "engine/render/PixelImage.h"

namespace engine {

// Turns the game's image files (SVG drawn by librsvg, PNG read by cairo, JPEG by gdk-pixbuf) into pixels.
class ImageRasterizer {
public:
    // The file of a sprite path: a resource path without extension ("UI/coin"), or a path
    // with ".svg"/".png"/".jpg" under the data root (or an absolute path). Empty when there is no such image.
    static std::filesystem::path Resolve(std::string_view spritePath);
    // Size in pixels the image was drawn for (an SVG's width/height or view box); cached.
    // Zero when the file cannot be read.
    static Vec2 NativeSize(const std::filesystem::path& file);
    // The image scaled to width x height pixels (PNG files keep their own size when either is 0).
    static PixelImage Rasterize(const std::filesystem::path& file, int width, int height);
    static bool IsSvg(const std::filesystem::path& file);

private:
    static std::filesystem::path Find(std::string_view spritePath, const std::filesystem::path& root);
};

}  // namespace engine
