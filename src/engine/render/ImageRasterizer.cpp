/*
 * Turns a sprite path into a file, and a file into its native size or its straight-alpha ARGB
 * pixels, with the SVG, JPEG or PNG code chosen by the file's extension. Resolve and NativeSize
 * answer from two maps kept for the whole run under one mutex, which is let go while the disk is
 * read; threads that miss together may do the work twice and store it over each other. SVGs and
 * scaled PNGs are painted by cairo straight into the result's pixels, which are straightened once
 * the surface is gone. A file that cannot be read is logged and gives an empty picture.
 */
#include "engine/render/ImageRasterizer.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"

namespace engine {

namespace {

// Guards both maps below. It is not recursive, so it must not be held across a call that may come
// back to Resolve or NativeSize.
std::mutex g_sizeMutex;
std::map<std::filesystem::path, Vec2> g_nativeSizes;
// Keyed by the data root, a newline and the sprite path, so the same sprite under another root
// gets its own answer.
std::unordered_map<std::string, std::filesystem::path> g_resolved;

// The match is case-sensitive: "UI/coin.PNG" counts as having no image extension, so Find hands it
// to Resources instead.
bool HasImageExtension(std::string_view path) {
    return path.ends_with(".svg") || path.ends_with(".png") || path.ends_with(".jpg");
}

bool IsJpeg(const std::filesystem::path& file) { return file.extension() == ".jpg"; }

// Photographs (the Earth's map) come as JPEG, read by gdk-pixbuf.
GdkPixbuf* OpenJpeg(const std::filesystem::path& file, int width, int height) {
    GError* error = nullptr;
    // FALSE gives up the picture's proportions, so it fills exactly width x height. When either is
    // zero or less the file keeps its own size.
    GdkPixbuf* pixbuf = width > 0 && height > 0 ? gdk_pixbuf_new_from_file_at_scale(file.c_str(), width, height, FALSE, &error)
                                                : gdk_pixbuf_new_from_file(file.c_str(), &error);
    if (!pixbuf) {
        Log::Error("cannot read image {}: {}", file.string(), error ? error->message : "unknown error");
        if (error) g_error_free(error);
    }
    return pixbuf;
}

// gdk-pixbuf keeps its bytes in R, G, B, A order with the alpha already straight, so they are only
// packed and need no Unpremultiply. An opaque red pixel (255, 0, 0) becomes 0xFFFF0000.
PixelImage FromPixbuf(const GdkPixbuf* pixbuf) {
    const int w = gdk_pixbuf_get_width(pixbuf), h = gdk_pixbuf_get_height(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf), channels = gdk_pixbuf_get_n_channels(pixbuf);
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    PixelImage image(w, h);
    for (int y = 0; y < h; ++y) {
        // Rows may be padded at their end, so they are stepped by the stride: five pixels of three
        // channels take 15 bytes, while the next row may start at byte 16.
        const guchar* row = pixels + size_t(y) * size_t(stride);
        for (int x = 0; x < w; ++x) {
            const guchar* p = row + size_t(x) * size_t(channels);
            const uint32_t a = alpha ? p[3] : 255u;
            image.at(x, y) = (a << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
        }
    }
    return image;
}

Vec2 JpegSize(const std::filesystem::path& file) {
    int w = 0, h = 0;
    if (!gdk_pixbuf_get_file_info(file.c_str(), &w, &h)) Log::Error("cannot read image {}", file.string());
    return {float(w), float(h)};
}

PixelImage RasterizeJpeg(const std::filesystem::path& file, int width, int height) {
    GdkPixbuf* pixbuf = OpenJpeg(file, width, height);
    if (!pixbuf) return {};
    PixelImage image = FromPixbuf(pixbuf);
    g_object_unref(pixbuf);
    return image;
}

// Cairo keeps premultiplied alpha; textures want it straight.
PixelImage FromCairo(cairo_surface_t* surface) {
    // Cairo may still hold back drawing; the flush makes the memory read below current.
    cairo_surface_flush(surface);
    int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    PixelImage image(w, h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride));
        std::copy(row, row + w, image.argb.begin() + std::ptrdiff_t(size_t(y) * size_t(w)));
    }
    image.Unpremultiply();
    return image;
}

// A cairo surface drawing into the picture's pixels (premultiplied until straightened).
cairo_surface_t* CairoOver(PixelImage& image) {
    // The surface borrows the picture's memory and neither copies nor frees it, so the image must
    // outlive the surface and keep its size meanwhile. Four bytes a pixel without padding is a
    // stride cairo accepts for ARGB32.
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(image.argb.data()), CAIRO_FORMAT_ARGB32,
                                               image.width, image.height, image.width * 4);
}

RsvgHandle* OpenSvg(const std::filesystem::path& file) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle) {
        Log::Error("cannot read image {}: {}", file.string(), error ? error->message : "unknown error");
        if (error) g_error_free(error);
    }
    return handle;
}

// The size an SVG's root element states in plain pixels (width="120" height="80"), read from the
// file's start without parsing the document (a full parse was a third of a new screen's first
// frame); none when it states it otherwise (units, percentages, no size), which librsvg works out.
std::optional<Vec2> StatedSvgSize(const std::filesystem::path& file) {
    constexpr size_t kHeadBytes = 4096;
    std::ifstream in(file, std::ios::binary);
    std::string head(kHeadBytes, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    // Fewer than 4096 bytes come from a small file and none from one that did not open; an empty
    // head has no tag, and the caller goes on to librsvg, which reports the error.
    head.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
    const size_t open = head.find("<svg");
    // The search starts at the tag, so the '>' of an XML declaration before it is passed over. A
    // tag that does not end within the bytes read counts as stating no size.
    const size_t close = open == std::string::npos ? open : head.find('>', open);
    if (close == std::string::npos) return std::nullopt;
    const std::string_view tag(head.data() + open, close - open);
    auto plainNumber = [&](std::string_view attribute) -> std::optional<float> {
        for (size_t at = tag.find(attribute); at != std::string_view::npos; at = tag.find(attribute, at + 1)) {
            // The tag starts with "<svg", so a match is never at its first character and at - 1
            // stays inside it.
            if (!std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;  // stroke-width and the like
            const size_t begin = at + attribute.size(), end = tag.find('"', begin);
            if (end == std::string_view::npos) return std::nullopt;
            double value = 0;
            const auto [last, error] = std::from_chars(tag.data() + begin, tag.data() + end, value);
            // The number must reach right up to the closing quote: "120" passes, while "120px"
            // stops at the p and "100%" at the percent sign. Written as !(value > 0), the test
            // turns away NaN as well as zero and negatives.
            if (error != std::errc() || last != tag.data() + end || !(value > 0)) return std::nullopt;
            return float(value);
        }
        return std::nullopt;
    };
    // Only double-quoted attributes with no space round the equals sign match; other spellings are
    // left to librsvg.
    const std::optional<float> width = plainNumber("width=\""), height = plainNumber("height=\"");
    if (!width || !height) return std::nullopt;
    return Vec2{*width, *height};
}

Vec2 SvgSize(const std::filesystem::path& file) {
    if (std::optional<Vec2> stated = StatedSvgSize(file)) return *stated;
    RsvgHandle* handle = OpenSvg(file);
    if (!handle) return {};
    double w = 0, h = 0;
    // This fails for sizes librsvg cannot turn into pixels by itself, such as percentages. The
    // view box then stands in: "0 0 64 32" gives 64 x 32. With neither, the size stays zero and
    // RasterizeSvg draws unscaled.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        gboolean hasViewBox = false;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
        if (hasViewBox) { w = viewBox.width; h = viewBox.height; }
    }
    g_object_unref(handle);
    return {float(w), float(h)};
}

Vec2 PngSize(const std::filesystem::path& file) {
    // Cairo gives back an error surface, not null, when reading fails, so the status is asked and
    // the surface destroyed on both paths. The whole picture is decoded just for its size, which
    // NativeSize's cache limits to the first time.
    cairo_surface_t* surface = cairo_image_surface_create_from_png(file.c_str());
    Vec2 size;
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        size = {float(cairo_image_surface_get_width(surface)), float(cairo_image_surface_get_height(surface))};
    } else {
        Log::Error("cannot read image {}", file.string());
    }
    cairo_surface_destroy(surface);
    return size;
}

PixelImage RasterizeSvg(const std::filesystem::path& file, int width, int height) {
    RsvgHandle* handle = OpenSvg(file);
    if (!handle) return {};
    // Cairo draws into the picture's own pixels, straightened in place: a large picture is
    // never held twice.
    PixelImage image(width, height);
    cairo_surface_t* surface = CairoOver(image);
    cairo_t* cr = cairo_create(surface);
    // The document is stretched to the asked size, as a sprite stretches to its rectangle.
    Vec2 native = ImageRasterizer::NativeSize(file);
    // A 120 x 80 document asked for at 240 x 240 is scaled by 2 and 3. The viewport below is in
    // units before that scale, so it is the native size, or the asked size where no native one is
    // known.
    if (native.x > 0 && native.y > 0) cairo_scale(cr, width / native.x, height / native.y);
    RsvgRectangle viewport{0, 0, native.x > 0 ? native.x : double(width), native.y > 0 ? native.y : double(height)};
    GError* error = nullptr;
    // A failed drawing is logged but not given up: the picture is returned with whatever was
    // painted before the error.
    if (!rsvg_handle_render_document(handle, cr, &viewport, &error)) {
        Log::Error("cannot draw image {}: {}", file.string(), error ? error->message : "unknown error");
        if (error) g_error_free(error);
    }
    // The context holds a reference to the surface, so both go before the pixels are straightened;
    // cairo must not write to them after that.
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    image.Unpremultiply();
    return image;
}

PixelImage RasterizePng(const std::filesystem::path& file, int width, int height) {
    cairo_surface_t* source = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(source) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(source);
        Log::Error("cannot read image {}", file.string());
        return {};
    }
    int sw = cairo_image_surface_get_width(source), sh = cairo_image_surface_get_height(source);
    // One side of zero is enough to ask for the file's own size, which needs no resampling and is
    // copied as it is.
    if (width <= 0 || height <= 0 || (width == sw && height == sh)) {
        PixelImage image = FromCairo(source);
        cairo_surface_destroy(source);
        return image;
    }
    PixelImage image(width, height);
    cairo_surface_t* scaled = CairoOver(image);
    cairo_t* cr = cairo_create(scaled);
    cairo_scale(cr, double(width) / sw, double(height) / sh);
    cairo_set_source_surface(cr, source, 0, 0);
    // The filter belongs to the source pattern, so it can only be set once
    // cairo_set_source_surface has made that pattern.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(scaled);
    cairo_surface_destroy(source);
    image.Unpremultiply();
    return image;
}

}  // namespace

bool ImageRasterizer::IsSvg(const std::filesystem::path& file) { return file.extension() == ".svg"; }

std::filesystem::path ImageRasterizer::Resolve(std::string_view spritePath) {
    if (spritePath.empty()) return {};
    // Sprites are looked up every frame: remember each answer (a missing one is logged once).
    std::filesystem::path root = Resources::DataRoot();
    std::string key = root.string() + '\n' + std::string(spritePath);
    {
        std::lock_guard lock(g_sizeMutex);
        if (auto it = g_resolved.find(key); it != g_resolved.end()) return it->second;
    }
    std::filesystem::path file = Find(spritePath, root);
    std::lock_guard lock(g_sizeMutex);
    // An empty path is stored too, so an image added while the program runs is not found if it was
    // asked for before.
    g_resolved[key] = file;
    return file;
}

std::filesystem::path ImageRasterizer::Find(std::string_view spritePath, const std::filesystem::path& root) {
    if (HasImageExtension(spritePath)) {
        std::filesystem::path direct(spritePath);
        if (direct.is_absolute() && std::filesystem::exists(direct)) return direct;
        // Joining an absolute path to the root gives the absolute path itself, so a missing one
        // fails this check as well and comes out empty.
        std::filesystem::path underRoot = root / direct;
        if (std::filesystem::exists(underRoot)) return underRoot;
        return {};
    }
    return Resources::ResolveImage(spritePath);
}

Vec2 ImageRasterizer::NativeSize(const std::filesystem::path& file) {
    {
        std::lock_guard lock(g_sizeMutex);
        if (auto it = g_nativeSizes.find(file); it != g_nativeSizes.end()) return it->second;
    }
    // Files that are neither .svg nor .jpg are read as PNG.
    Vec2 size = IsSvg(file) ? SvgSize(file) : IsJpeg(file) ? JpegSize(file) : PngSize(file);
    std::lock_guard lock(g_sizeMutex);
    // The size of a file that could not be read is kept as well, so the failure is not tried or
    // logged again.
    g_nativeSizes[file] = size;
    return size;
}

PixelImage ImageRasterizer::Rasterize(const std::filesystem::path& file, int width, int height) {
    if (IsSvg(file)) {
        // An SVG has no pixels of its own to fall back on, so a missing side gives an empty
        // picture, where JPEG and PNG take the file's size.
        if (width <= 0 || height <= 0) return {};
        return RasterizeSvg(file, width, height);
    }
    if (IsJpeg(file)) return RasterizeJpeg(file, width, height);
    return RasterizePng(file, width, height);
}

}  // namespace engine
