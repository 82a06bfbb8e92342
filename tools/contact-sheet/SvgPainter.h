#pragma once
#include <cairo.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

typedef struct _RsvgHandle RsvgHandle;

// Draws the data folder's SVG images onto a cairo surface at their own size, placed by their
// centre, the way the game shows picture objects.
class SvgPainter {
public:
    explicit SvgPainter(std::filesystem::path dataRoot);
    ~SvgPainter();
    SvgPainter(const SvgPainter&) = delete;
    SvgPainter& operator=(const SvgPainter&) = delete;

    // `resource` is a path under the data root without extension. Returns false when the
    // image is missing or unreadable.
    bool Draw(cairo_t* cr, const std::string& resource, double centreX, double centreY, double scaleX, double scaleY,
              double opacity);
    // Draws the image into the box (width x height) centred there; for skeleton attachments.
    bool DrawSized(cairo_t* cr, const std::string& resource, double centreX, double centreY, double width,
                   double height, double opacity);

private:
    RsvgHandle* Handle(const std::string& resource, double& width, double& height);
    struct Loaded {
        RsvgHandle* handle = nullptr;
        double width = 0, height = 0;
    };
    std::filesystem::path root_;
    std::map<std::string, Loaded> cache_;
};
