/*
 * Renders a contact sheet per chapter: it loads the chapter's record, sets up a world with a
 * camera and a skeleton graphic, and looks up the times of the animation's progress events. For
 * each time it poses the skeleton, renders a frame in software and pastes it, shrunk, into a cairo
 * grid saved as a PNG. The order within a frame matters: set the time, apply the pose, render,
 * then read the pixels. A chapter that can't be loaded or animated is counted and skipped.
 */
#include "EngineChapterSheet.h"

#include <cairo.h>

#include <iostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/TrackEntry.h"
#include "game/chapter/ChapterLevels.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1000, kColumns = 4, kGap = 12;
constexpr double kShrink = 0.3;
// The level loader's chapter-animation data sets, by typeAnimChapter.
const char* const kDataSets[] = {"Skeletons/Chapters/Type1", "Skeletons/Chapters/Type2", "Skeletons/Chapters/Type3",
                                 "Skeletons/Chapters/Type5"};

void Paint(cairo_t* cr, const engine::PixelImage& image, double left, double top) {
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    // Cairo requires a flush before its pixels are written directly and a mark-dirty call
    // afterwards, or it may go on using stale contents.
    cairo_surface_flush(frame);
    auto* data = cairo_image_surface_get_data(frame);
    // The stride is in bytes and may exceed the row's own width, so each row is located by bytes
    // before the cast to 32-bit pixels.
    int stride = cairo_image_surface_get_stride(frame);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) reinterpret_cast<uint32_t*>(data + y * stride)[x] = image.at(x, y);
    cairo_surface_mark_dirty(frame);
    cairo_save(cr);
    // Moving before scaling keeps left and top in sheet pixels; the other way round they would
    // shrink with the image.
    cairo_translate(cr, left, top);
    cairo_scale(cr, kShrink, kShrink);
    cairo_set_source_surface(cr, frame, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(frame);
}

}  // namespace

int EngineChapterSheet::Write(const std::filesystem::path& out, int first, int last) {
    engine::Input::SetScreenSize(kWidth, kHeight);
    auto renderer = engine::Renderer::CreateSoftware(kWidth, kHeight);
    int failed = 0;
    for (int c = first; c <= last; ++c) {
        auto record = ChapterLevels::Load(c);
        if (!record || !renderer) {
            ++failed;
            continue;
        }
        engine::World world;
        auto* lens = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        // This gives 5, which at the graphic's scale of 0.01 is 500 skeleton units, half of
        // kHeight.
        lens->orthographicSize = kHeight / 200.f;
        auto* graphic = engine::GameObject::Create("chapter")->AddComponent<engine::SkeletonGraphic>();
        // The type is used as a plain index, so it must be 0 to 3; 3 selects the Type5 set.
        graphic->skeletonDataAsset = kDataSets[static_cast<int>(record->typeAnimChapter)];
        graphic->scale = 0.01f;
        // The animation lookup runs only once Initialize has succeeded, as it needs the skeleton
        // data.
        if (!graphic->Initialize(true) || !graphic->skeletonData()->FindAnimation(record->NameAnim)) {
            std::cerr << "chapter " << c << ": no animation " << record->NameAnim << "\n";
            ++failed;
            continue;
        }
        auto entry = graphic->animationState()->SetAnimation(0, record->NameAnim, false);
        graphic->freeze = true;
        std::vector<float> stops;
        for (int k = 2; k <= 10; ++k)
            stops.push_back(graphic->skeletonData()->FindEventTime(record->NameAnim, record->TypeStringEvent + std::to_string(k)).value_or(0));
        // Event 1 goes in front of events 2 to 10 and "end_slow" follows, which makes 11 stops. An
        // event that isn't found counts as time 0.
        stops.insert(stops.begin(), graphic->skeletonData()->FindEventTime(record->NameAnim, record->TypeStringEvent + "1").value_or(0));
        stops.push_back(graphic->skeletonData()->FindEventTime(record->NameAnim, "end_slow").value_or(0));
        const double cell = kWidth * kShrink, row = kHeight * kShrink + kGap;
        // Rounds up, so 11 stops in 4 columns take 3 rows. The row height already includes its gap
        // and the cell width doesn't, which gives a sheet of 1356 by 948.
        int rows = int((stops.size() + kColumns - 1) / kColumns);
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(kColumns * (cell + kGap) + kGap),
                                                            int(rows * row + kGap));
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_paint(cr);
        for (size_t i = 0; i < stops.size(); ++i) {
            entry->SetTrackTime(stops[i]);
            graphic->ApplyPose();
            renderer->RenderFrame(world);
            // Stop 5 falls in column 1 of row 1, at 348 across and 324 down.
            Paint(cr, renderer->ReadPixels(), kGap + (i % kColumns) * (cell + kGap), kGap + (i / kColumns) * row);
        }
        auto file = out / ("engine_chapter" + std::to_string(c) + ".png");
        cairo_surface_write_to_png(sheet, file.c_str());
        cairo_destroy(cr);
        cairo_surface_destroy(sheet);
        std::cout << file.string() << "\n";
    }
    return failed;
}
