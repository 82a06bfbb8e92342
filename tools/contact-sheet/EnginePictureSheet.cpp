/*
 * Renders numbered pictures through the engine and tiles the frames into PNG sheets, one row per
 * picture. Write owns the loop over sheets and rows, RenderState turns one loaded picture and one
 * state into pixels, and Paint shrinks those pixels into their cell. A single renderer is shared
 * by all frames, while each frame gets its own world, so nothing done to one state carries over to
 * the next.
 */
#include "EnginePictureSheet.h"

#include <cairo.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/chapter/LevelPrefab.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1000, kPerSheet = 5, kGap = 16;
constexpr double kShrink = 0.4;

enum class State { Before, AtTheWin, After };

// Overwrites only the alpha of the object's sprite and skeleton, then recurses, so children built
// from several parts reach the same opacity as their root.
void SetAlpha(engine::GameObject& object, float alpha) {
    if (auto* sprite = object.GetComponent<engine::SpriteRenderer>()) sprite->color.a = alpha;
    if (auto* skeleton = object.GetComponent<engine::SkeletonGraphic>()) skeleton->color.a = alpha;
    for (engine::Transform* child : object.transform().children()) SetAlpha(child->gameObject(), alpha);
}

// One frame of a picture in a fresh world, the lists shown as the play controller leaves them.
engine::PixelImage RenderState(const LevelPrefab& picture, State state, engine::Renderer& renderer) {
    engine::World world;
    engine::GameObject* camera = engine::GameObject::Create("Main Camera");
    auto* lens = camera->AddComponent<engine::Camera>();
    lens->orthographicSize = kHeight / 200.f;
    lens->backgroundColor = engine::Color::White();
    auto show = [](const LevelPrefab::Templates& list, bool visible) {
        std::vector<engine::GameObject*> made;
        for (const auto& recipe : list) {
            engine::GameObject* object = engine::Instantiate(recipe);
            object->SetActive(visible);
            made.push_back(object);
        }
        return made;
    };
    // All four lists are instantiated in each state and only their active flag differs: Before and
    // AtTheWin show objBefore and item, After swaps them for objAfter.
    show(picture.listPrefab, true);
    show(picture.objBefore, state != State::After);
    show(picture.objAfter, state == State::After);
    auto items = show(picture.item, state != State::After);
    // A skeletal graphic takes its authored opacity when it starts, so the win's full opacity
    // goes on after the first frame.
    world.Tick(1.0 / 60);
    // Only the first item is made opaque; further items keep their authored opacity. Two more
    // ticks follow before the frame is drawn.
    if (state == State::AtTheWin && !items.empty()) SetAlpha(*items.front(), 1);
    for (int i = 0; i < 2; ++i) world.Tick(1.0 / 60);
    renderer.RenderFrame(world);
    return renderer.ReadPixels();
}

void Paint(cairo_t* cr, const engine::PixelImage& image, double left, double top) {
    cairo_surface_t* frame = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    // Cairo requires a flush before its pixels are written directly and mark_dirty afterwards, or
    // it may work from stale contents.
    cairo_surface_flush(frame);
    auto* data = cairo_image_surface_get_data(frame);
    int stride = cairo_image_surface_get_stride(frame);
    // Source rows are packed at image.width pixels, while cairo's stride is in bytes and may
    // include padding, so the rows are copied one at a time.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&image.argb[size_t(y) * image.width], image.width, reinterpret_cast<uint32_t*>(data + y * stride));
    cairo_surface_mark_dirty(frame);
    cairo_save(cr);
    // Translating before scaling keeps left and top in sheet pixels; only the frame itself
    // shrinks, from 1080 x 1000 to 432 x 400.
    cairo_translate(cr, left, top);
    cairo_scale(cr, kShrink, kShrink);
    cairo_set_source_surface(cr, frame, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(frame);
}

}  // namespace

int EnginePictureSheet::Write(const std::filesystem::path& out, int first, int last) {
    engine::Input::SetScreenSize(kWidth, kHeight);
    auto renderer = engine::Renderer::CreateSoftware(kWidth, kHeight);
    // Without a renderer nothing can be drawn, so the whole range counts as failed: 1 to 30
    // returns 30.
    if (!renderer) return last - first + 1;
    int failed = 0;
    const double cell = kWidth * kShrink, row = kHeight * kShrink + kGap;
    for (int start = first; start <= last; start += kPerSheet) {
        // The last sheet may be short: 1 to 12 gives 1-5, 6-10 and 11-12, and the sheet height
        // follows the row count.
        int end = std::min(last, start + kPerSheet - 1);
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(3 * cell + 4 * kGap),
                                                            int((end - start + 1) * row + kGap));
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.9, 0.9, 0.9);
        cairo_paint(cr);
        for (int n = start; n <= end; ++n) {
            // Pictures are numbered from 1 here but loaded by an index from 0. One that fails to
            // load leaves its row grey, and the later rows keep their places.
            auto picture = LevelPrefab::Load(n - 1);
            if (!picture) {
                ++failed;
                continue;
            }
            double top = kGap + (n - start) * row;
            const State states[] = {State::Before, State::AtTheWin, State::After};
            for (int s = 0; s < 3; ++s) Paint(cr, RenderState(*picture, states[s], *renderer), kGap + s * (cell + kGap), top);
        }
        auto file = out / ("engine_pictures_" + std::to_string(start) + "-" + std::to_string(end) + ".png");
        cairo_surface_write_to_png(sheet, file.c_str());
        cairo_destroy(cr);
        cairo_surface_destroy(sheet);
        std::cout << file.string() << "\n";
    }
    return failed;
}
