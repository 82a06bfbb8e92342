/*
 * Loads SVG files on first use and renders them into boxes placed by their centre. Draw derives
 * the box from the image's own size and hands over to DrawSized, which does the rendering; both
 * get the image through Handle, which fills the cache. The painter owns the cached handles until
 * it is destroyed.
 */
#include "SvgPainter.h"

#include <librsvg/rsvg.h>

#include <iostream>

SvgPainter::SvgPainter(std::filesystem::path dataRoot) : root_(std::move(dataRoot)) {}

SvgPainter::~SvgPainter() {
    for (auto& [name, loaded] : cache_) {
        if (loaded.handle) g_object_unref(loaded.handle);
    }
}

RsvgHandle* SvgPainter::Handle(const std::string& resource, double& width, double& height) {
    auto found = cache_.find(resource);
    if (found == cache_.end()) {
        Loaded loaded;
        GError* error = nullptr;
        std::string file = (root_ / (resource + ".svg")).string();
        loaded.handle = rsvg_handle_new_from_file(file.c_str(), &error);
        if (!loaded.handle) {
            std::cerr << resource << ": " << (error ? error->message : "cannot read") << "\n";
            if (error) g_error_free(error);
        } else if (!rsvg_handle_get_intrinsic_size_in_pixels(loaded.handle, &loaded.width, &loaded.height)) {
            std::cerr << resource << ": no width and height\n";
        }
        // Failures are cached too, as a null handle, so a missing file is tried and reported once
        // however often it is drawn.
        found = cache_.emplace(resource, loaded).first;
    }
    width = found->second.width;
    height = found->second.height;
    return found->second.handle;
}

bool SvgPainter::Draw(cairo_t* cr, const std::string& resource, double centreX, double centreY, double scaleX,
                      double scaleY, double opacity) {
    double width = 0, height = 0;
    if (!Handle(resource, width, height)) return false;
    // An image 200 wide at scaleX 0.5 gets a box 100 wide; centred at 540, it starts at 490.
    return DrawSized(cr, resource, centreX, centreY, width * scaleX, height * scaleY, opacity);
}

bool SvgPainter::DrawSized(cairo_t* cr, const std::string& resource, double centreX, double centreY, double width,
                           double height, double opacity) {
    double ownWidth = 0, ownHeight = 0;
    RsvgHandle* handle = Handle(resource, ownWidth, ownHeight);
    if (!handle || ownWidth <= 0 || ownHeight <= 0) return false;
    cairo_save(cr);
    cairo_translate(cr, centreX - width / 2, centreY - height / 2);
    // Rendering into a group lets the opacity apply to the finished image as a whole, so
    // overlapping shapes don't show through each other. The group is popped even after a render
    // error, which keeps the cairo state balanced.
    cairo_push_group(cr);
    RsvgRectangle viewport{0, 0, width, height};
    GError* error = nullptr;
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) {
        std::cerr << resource << ": " << error->message << "\n";
        g_error_free(error);
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, opacity);
    cairo_restore(cr);
    return drawn;
}
