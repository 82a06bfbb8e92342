// doodle-atlas-app-icons SVG OUT_DIR SIZE...: writes OUT_DIR/<size>x<size>/apps/doodle-atlas.png
// for every size, the layout of an icon theme folder.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Draws the SVG into a size x size viewport on a fresh surface that starts transparent, then saves
// it as a PNG. Both cairo objects are released whether or not drawing worked.
bool WritePng(RsvgHandle* svg, int size, const std::filesystem::path& file) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
    GError* error = nullptr;
    const bool drawn = rsvg_handle_render_document(svg, cr, &viewport, &error);
    if (!drawn) {
        std::fprintf(stderr, "cannot draw the icon: %s\n", error ? error->message : "unknown error");
        g_clear_error(&error);
    }
    cairo_destroy(cr);
    // A failed drawing short-circuits the write, so no half-drawn icon reaches the disk.
    const bool written = drawn && cairo_surface_write_to_png(surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s SVG OUT_DIR SIZE...\n", argv[0]);
        return 2;
    }
    GError* error = nullptr;
    RsvgHandle* svg = rsvg_handle_new_from_file(argv[1], &error);
    if (!svg) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], error ? error->message : "unknown error");
        g_clear_error(&error);
        return 1;
    }
    int failures = 0;
    // A size that fails is reported and counted but does not stop the ones after it; any failure
    // turns the exit status to 1.
    for (int i = 3; i < argc; ++i) {
        // Text that does not start with a number gives 0, which the range check below turns down.
        const int size = std::atoi(argv[i]);
        const std::string sizeName = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[2]) / sizeName / "apps";
        std::filesystem::create_directories(folder);
        // The range test comes first, so cairo is asked only for surfaces of 1 to 4096 pixels a
        // side.
        if (size <= 0 || size > 4096 || !WritePng(svg, size, folder / "doodle-atlas.png")) {
            std::fprintf(stderr, "icon size %s not written\n", argv[i]);
            ++failures;
        }
    }
    g_object_unref(svg);
    return failures == 0 ? 0 : 1;
}
