// Contact sheets of the chapter content: every picture before, at the win (item faded in) and
// after, the hint pictures, and each chapter scene with all of its items in place.
//   doodle-atlas-contact-sheet [--data DIR] [--out DIR] [--first N] [--last N] [--engine 1]
// With --engine 1 the pictures and the chapter animations are also drawn by the game's own
// loader, skeleton runtime and software renderer.
#include <cairo.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "EngineChapterSheet.h"
#include "EnginePictureSheet.h"
#include "SvgPainter.h"
#include "engine/platform/Resources.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A frame takes 432 x 400 sheet pixels after shrinking; kLabel is the height of the text strip
// above it.
constexpr double kFrameWidth = 1080, kFrameHeight = 1000, kShrink = 0.4, kGap = 16, kLabel = 34;
constexpr int kPicturesPerSheet = 5;

// One image ready to draw: x and y are offsets from the frame's centre with y pointing up, and
// order decides what lies on top.
struct Drawable {
    std::string image;
    double x = 0, y = 0, scaleX = 1, scaleY = 1, opacity = 1;
    int order = 0;
};

// Flattens an object tree into drawables, parent before children. Positions add up on the way
// down: a child at (-20, 10) under a parent at (100, 50) lands at (80, 60). Scale and opacity are
// read from each object alone. A negative opacityOverride keeps the authored opacity, and any
// other value replaces it throughout the tree.
void Collect(const json& object, double parentX, double parentY, double opacityOverride,
             std::vector<Drawable>& out) {
    double x = parentX, y = parentY;
    if (object.contains("position")) {
        x += object["position"][0].get<double>();
        y += object["position"][1].get<double>();
    }
    if (object.contains("image")) {
        Drawable drawable;
        drawable.image = object["image"];
        drawable.x = x;
        drawable.y = y;
        if (object.contains("scale")) {
            const json& scale = object["scale"];
            // Scale is either an array with x and y or one number used for both.
            drawable.scaleX = scale.is_array() ? scale[0].get<double>() : scale.get<double>();
            drawable.scaleY = scale.is_array() ? scale[1].get<double>() : scale.get<double>();
        }
        drawable.opacity = opacityOverride >= 0 ? opacityOverride : object.value("opacity", 1.0);
        drawable.order = object.value("sortingOrder", 0);
        out.push_back(drawable);
    }
    for (const json& child : object.value("children", json::array())) Collect(child, x, y, opacityOverride, out);
}

// With exceptions turned off, a file that can't be opened or parsed comes back as a discarded
// value, which callers must test before using it.
json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in, nullptr, false);
}

// The y given is the text's baseline, so the letters stand above it.
void Label(cairo_t* cr, double x, double y, const std::string& text) {
    cairo_set_source_rgb(cr, 0.23, 0.18, 0.29);
    cairo_select_font_face(cr, "Noto Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 22);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

// One state of a picture: the lists named, in draw order; `itemOpacity` < 0 keeps the authored one.
void DrawPicture(cairo_t* cr, SvgPainter& painter, const json& picture, const std::vector<std::string>& lists,
                 double itemOpacity, double left, double top, int& missing) {
    std::vector<Drawable> drawables;
    for (const std::string& list : lists) {
        for (const json& object : picture.value(list, json::array()))
            Collect(object, 0, 0, list == "item" ? itemOpacity : -1, drawables);
    }
    // The sort must be stable: drawables with equal order keep the sequence in which they were
    // collected, so later lists cover earlier ones and children cover their parents.
    std::stable_sort(drawables.begin(), drawables.end(),
                     [](const Drawable& a, const Drawable& b) { return a.order < b.order; });
    cairo_save(cr);
    // The clip is set in sheet pixels, before the translate and scale, and stops oversized images
    // from spilling into neighbouring cells. The restore at the end lifts it again.
    cairo_rectangle(cr, left, top, kFrameWidth * kShrink, kFrameHeight * kShrink);
    cairo_clip(cr);
    cairo_translate(cr, left, top);
    cairo_scale(cr, kShrink, kShrink);
    for (const Drawable& d : drawables) {
        // Moves the origin to the frame's centre and flips y, since cairo's y points down: an
        // object at (100, 200) is drawn at (640, 300).
        if (!painter.Draw(cr, d.image, kFrameWidth / 2 + d.x, kFrameHeight / 2 - d.y, d.scaleX, d.scaleY, d.opacity))
            ++missing;
    }
    cairo_restore(cr);
}

// Returns the number of failed draws plus unreadable picture files. An image that can't be drawn
// counts once for each frame that uses it, so one in listPrefab adds three.
int WritePictureSheets(SvgPainter& painter, const fs::path& data, const fs::path& out, int first, int last) {
    int missing = 0;
    // A row is 400 + 34 + 16 = 450 pixels high and a sheet is 3 * 432 + 4 * 16 = 1360 wide, so
    // five rows need 5 * 450 + 16 = 2266.
    const double cell = kFrameWidth * kShrink, rowHeight = kFrameHeight * kShrink + kLabel + kGap;
    for (int start = first; start <= last; start += kPicturesPerSheet) {
        int end = std::min(last, start + kPicturesPerSheet - 1);
        int rows = end - start + 1;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(3 * cell + 4 * kGap),
                                                              int(rows * rowHeight + kGap));
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        for (int n = start; n <= end; ++n) {
            json picture = ReadJson(data / "LevelPrefab" / ("LevelPrefab" + std::to_string(n) + ".json"));
            double top = kGap + (n - start) * rowHeight;
            // The row is kept with a message in place of its frames, so the rows below stay at the
            // position their number gives them.
            if (picture.is_discarded()) {
                Label(cr, kGap, top + 24, "LevelPrefab" + std::to_string(n) + ": missing or not JSON");
                ++missing;
                continue;
            }
            // An absent item list reads as null here, which counts as empty and gives the question
            // mark.
            std::string word = picture["item"].empty() ? "?" : picture["item"][0].value("name", "?");
            Label(cr, kGap, top + 24, std::to_string(n) + "  " + word + "   before | at the win | after");
            top += kLabel;
            // The first two frames use the same lists and differ only in the item opacity,
            // authored against 1; the third leaves the item out and swaps objBefore for objAfter.
            DrawPicture(cr, painter, picture, {"listPrefab", "objBefore", "item"}, -1, kGap, top, missing);
            DrawPicture(cr, painter, picture, {"listPrefab", "objBefore", "item"}, 1, 2 * kGap + cell, top, missing);
            DrawPicture(cr, painter, picture, {"listPrefab", "objAfter"}, -1, 3 * kGap + 2 * cell, top, missing);
        }
        fs::path file = out / ("pictures_" + std::to_string(start) + "-" + std::to_string(end) + ".png");
        cairo_surface_write_to_png(surface, file.c_str());
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        std::cout << file.string() << "\n";
    }
    return missing;
}

int WriteHintSheet(SvgPainter& painter, const fs::path& data, const fs::path& out) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(data / "Hint"))
        if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
    // Directory iteration has no defined order, so sorting keeps the sheet the same from run to
    // run.
    std::sort(names.begin(), names.end());
    const int columns = 6, cell = 220;
    // Rounds up to whole rows: 13 names give (13 + 5) / 6 = 3. With no names the surface still
    // gets one row of height.
    int rows = int((names.size() + columns - 1) / columns);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, columns * cell, std::max(1, rows) * (cell + 30));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.85, 0.88, 0.92);
    cairo_paint(cr);
    int missing = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        // The integer remainder and quotient pick column and row: i = 7 falls in column 1, row 1,
        // at (220, 250). The extra 30 pixels per row hold the name.
        double x = (i % columns) * cell, y = (i / columns) * (cell + 30);
        if (!painter.DrawSized(cr, "Hint/" + names[i], x + cell / 2.0, y + cell / 2.0, 200, 200, 1)) ++missing;
        Label(cr, x + 10, y + cell + 20, names[i]);
    }
    fs::path file = out / "hints.png";
    cairo_surface_write_to_png(surface, file.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    std::cout << file.string() << "\n";
    return missing;
}

// The last pose of each chapter animation: every slot shows the attachment its animation
// picks, on the bone's setup place plus the animation's held offset.
int WriteChapterSheet(SvgPainter& painter, const fs::path& data, const fs::path& out) {
    // Each entry holds its own copy of the whole set, because the parsed file goes out of scope
    // with its loop pass. A set with several animations gives several scenes.
    std::vector<std::pair<json, std::string>> scenes;
    for (const auto& entry : fs::directory_iterator(data / "Skeletons" / "Chapters")) {
        if (entry.path().extension() != ".json") continue;
        json set = ReadJson(entry.path());
        if (set.is_discarded()) continue;
        // Kept in a named variable because items() only refers to the object it iterates over; a
        // temporary would be gone before the loop body ran.
        json animations = set.value("animations", json::object());
        for (const auto& [name, animation] : animations.items()) scenes.emplace_back(set, name);
    }
    std::sort(scenes.begin(), scenes.end(), [](auto& a, auto& b) { return a.second < b.second; });
    const double shrink = 0.5, width = kFrameWidth * shrink, height = kFrameHeight * shrink;
    // Scenes stand in one row: three of them need 3 * (540 + 16) + 16 = 1684 pixels. An empty
    // folder still gets room for one.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(std::max<size_t>(1, scenes.size()) * (width + kGap) + kGap),
                                                          int(height + kLabel + 2 * kGap));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    int missing = 0;
    for (size_t i = 0; i < scenes.size(); ++i) {
        const auto& [set, name] = scenes[i];
        const json& animation = set["animations"][name];
        double left = kGap + i * (width + kGap), top = kGap + kLabel;
        Label(cr, left, kGap + 22, name);
        cairo_save(cr);
        cairo_rectangle(cr, left, top, width, height);
        cairo_clip(cr);
        // Puts the origin at the frame's centre, so bone coordinates can be used directly, with
        // only y negated.
        cairo_translate(cr, left + width / 2, top + height / 2);
        cairo_scale(cr, shrink, shrink);
        for (const json& slot : set["slots"]) {
            std::string slotName = slot["name"], boneName = slot["bone"];
            const json& keys = animation["slots"][slotName]["attachment"];
            // The last key decides the final pose. A slot with an empty key list, or whose last
            // key has a null name, shows nothing there and is not counted as missing.
            if (!keys.is_array() || keys.empty() || keys.back()["name"].is_null()) continue;
            double x = 0, y = 0;
            for (const json& bone : set["bones"]) {
                if (bone["name"] == boneName) {
                    x = bone.value("x", 0.0);
                    y = bone.value("y", 0.0);
                }
            }
            // The last translate key is an offset on the setup position, not a replacement: a bone
            // at x 100 with a held x of 20 ends at 120.
            const json& held = animation["bones"][boneName]["translate"];
            if (held.is_array() && !held.empty()) {
                x += held.back().value("x", 0.0);
                y += held.back().value("y", 0.0);
            }
            // The key's name selects the attachment within its slot. The attachment's own width
            // and height set the box, whatever size the SVG has.
            const json& attachment = set["attachments"][slotName][keys.back()["name"].get<std::string>()];
            if (!painter.DrawSized(cr, attachment["image"], x, -y, attachment["width"], attachment["height"], 1))
                ++missing;
        }
        cairo_restore(cr);
    }
    fs::path file = out / "chapters.png";
    cairo_surface_write_to_png(surface, file.c_str());
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    std::cout << file.string() << "\n";
    return missing;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path data = "data", out = "/tmp/sheets";
    int first = 1, last = 30;
    bool throughEngine = false;
    // Options are read in pairs of name and value. An unknown name is skipped along with its
    // value, and a last option without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--data") data = argv[i + 1];
        else if (option == "--out") out = argv[i + 1];
        else if (option == "--first") first = std::stoi(argv[i + 1]);
        else if (option == "--last") last = std::stoi(argv[i + 1]);
        else if (option == "--engine") throughEngine = std::string(argv[i + 1]) == "1";
    }
    // Must come before the writers, since cairo does not create missing directories when it saves
    // a PNG.
    fs::create_directories(out);
    SvgPainter painter(data);
    // C++ leaves the order of these three calls open. They share only the painter's cache, so the
    // total does not depend on it.
    int missing = WritePictureSheets(painter, data, out, first, last) + WriteHintSheet(painter, data, out) +
                  WriteChapterSheet(painter, data, out);
    if (throughEngine) {
        // The data root has to be set before the engine sheets load anything.
        engine::Resources::SetDataRoot(fs::absolute(data));
        // Picture numbers start at 1 and chapter indexes at 0, ten pictures to a chapter: last 30
        // gives chapters 0 to 2, last 31 adds chapter 3.
        missing += EnginePictureSheet::Write(out, first, last) + EngineChapterSheet::Write(out, 0, (last - 1) / 10);
    }
    if (missing) std::cerr << missing << " images missing or unreadable\n";
    return missing ? 1 : 0;
}
