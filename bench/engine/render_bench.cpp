// Frame cost of the software renderer at the canvas's reference size, and how well the
// text cache holds when one label changes every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/PenStyle.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr int kWidth = 1080, kHeight = 1920;
// Indexed with i % 8 below, so the divisor must change with the number of names.
constexpr const char* kStyles[] = {"solid", "brush", "marker", "crayon", "neon", "rainbow", "dashed", "glitter"};

// A scene whose contents are chosen by the bits of Parts, so that the cost of strokes, images,
// texts and skeletons can be measured apart or together. The pointers in texts refer to components
// of objects in world and are of use only while it lives.
struct BusyScene {
    std::unique_ptr<World> world;
    std::vector<Text*> texts;

    // The values are single bits to be joined with |. kAll is 1 + 2 + 4 and leaves the skeletons
    // out; kAll | kSkeletons, 15, asks for everything.
    enum Parts { kStrokes = 1, kImages = 2, kTexts = 4, kSkeletons = 8, kAll = 7 };

    explicit BusyScene(int parts) {
        Input::SetScreenSize(kWidth, kHeight);
        // GameObject::Create is given no world, so the World is made before the first object.
        world = std::make_unique<World>();
        GameObject::Create("Main Camera")->AddComponent<Camera>();
        // The part's bit is tested in the loop condition, so a part not asked for makes no
        // objects.
        for (int i = 0; i < 20 && (parts & kStrokes); ++i) {
            LineRenderer* line = GameObject::Create("Stroke")->AddComponent<LineRenderer>();
            line->SetStyle(PenStyle::Load(std::string("Pens/styles/") + kStyles[i % 8]));
            line->SetWidth(0.12f);
            line->color = Color(0.2f, 0.3f, 0.9f);
            for (int k = 0; k < 500; ++k) {
                float t = k / 500.f;
                // A wavy line from x = -4.5 to almost 4.5. The strokes lie 0.8 apart, from y = -8
                // to 7.2, and adding i to the sine's angle shifts the wave from one stroke to the
                // next.
                line->AddPoint({-4.5f + 9 * t, -8 + i * 0.8f + 0.3f * std::sin(t * 40 + i)});
            }
        }
        GameObject* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        for (int i = 0; i < 200 && (parts & kImages); ++i) {
            // Ten to a row, with i / 10 an integer division: image 37 is in column 7 of row 3, at
            // (745, 280).
            Image* image = UiObject(canvasObject, {float(i % 10) * 105 + 10, float(i / 10) * 90 + 10}, {96, 80})
                               ->AddComponent<Image>();
            // Even images share fifteen sprites: image 34 gives 17 % 15 and so Pen02Unlock. Odd
            // ones have no sprite, and every second one of those becomes a rounded panel.
            if (i % 2 == 0) {
                char sprite[32];
                std::snprintf(sprite, sizeof sprite, "Pens/Icons/Pen%02dUnlock", (i / 2) % 15);
                image->sprite = sprite;
            }
            if (i % 4 == 1) image->type = Image::Type::RoundedPanel;
            image->preserveAspect = true;
        }
        for (int i = 0; i < 50 && (parts & kTexts); ++i) {
            Text* text = UiObject(canvasObject, {float(i % 5) * 210 + 10, float(i / 5) * 60 + 1200}, {200, 56})
                             ->AddComponent<Text>();
            text->text = "Label " + std::to_string(i);
            text->fontSize = 36;
            texts.push_back(text);
        }
        if (parts & kSkeletons) {
            for (int i = 0; i < 2; ++i) {
                auto* pip = UiObject(canvasObject, {300.f + i * 400, 200}, {0, 0})->AddComponent<SkeletonGraphic>();
                pip->skeletonDataAsset = "Skeletons/Example/Pip";
                pip->startingAnimation = "wave";
                pip->startingLoop = true;
                pip->Initialize(false);
            }
        }
        // One frame is run here, so that the components' first update is not left to the
        // measurement.
        world->Tick(1.0 / 60);
    }

    // Makes a child of the canvas with anchors and pivot all at zero, so that the grid positions
    // above count from one common corner.
    static GameObject* UiObject(GameObject* canvas, Vec2 position, Vec2 size) {
        GameObject* object = GameObject::Create("Ui", &canvas->transform());
        Transform& t = object->transform();
        t.SetAnchors({0, 0}, {0, 0});
        t.SetPivot({0, 0});
        t.SetAnchoredPosition(position);
        t.SetSizeDelta(size);
        return object;
    }
};

// The argument is a set of Parts bits. An iteration covers the world's update as well as the
// drawing, so animated skeletons move between frames.
void BM_RenderBusyFrame(benchmark::State& state) {
    int parts = int(state.range(0));
    BusyScene scene(parts);
    auto renderer = Renderer::CreateSoftware(kWidth, kHeight);
    renderer->RenderFrame(*scene.world);  // textures made once, as on the first frame of a scene
    for (auto _ : state) {
        scene.world->Tick(1.0 / 60);
        renderer->RenderFrame(*scene.world);
    }
    state.counters["drawCalls"] = renderer->stats().drawCalls;
    state.counters["triangles"] = renderer->stats().triangles;
    std::string label;
    if (parts & BusyScene::kImages) label += "200 images ";
    if (parts & BusyScene::kTexts) label += "50 texts ";
    if (parts & BusyScene::kStrokes) label += "20 strokes x 500 points ";
    if (parts & BusyScene::kSkeletons) label += "2 skeletons";
    state.SetLabel(label.empty() ? "background only" : label);
}
BENCHMARK(BM_RenderBusyFrame)
    ->Arg(0)
    ->Arg(BusyScene::kImages)
    ->Arg(BusyScene::kTexts)
    ->Arg(BusyScene::kStrokes)
    ->Arg(BusyScene::kSkeletons)
    ->Arg(BusyScene::kAll)
    ->Arg(BusyScene::kAll | BusyScene::kSkeletons)
    ->Unit(benchmark::kMillisecond);

// There is no Tick in the loop: the figure is the drawing of a scene in which one text has
// changed.
void BM_RenderOneLabelChangesEachFrame(benchmark::State& state) {
    BusyScene scene(BusyScene::kAll);
    auto renderer = Renderer::CreateSoftware(kWidth, kHeight);
    renderer->RenderFrame(*scene.world);
    // The first frame fills the cache, and its misses would lower the hit rate if they were
    // counted.
    renderer->textCache().ResetCounters();
    int frame = 0;
    for (auto _ : state) {
        // The number grows, so this text is new in every frame while the other 49 stay the same.
        // With one lookup per label and frame, the hit rate would be 49 / 50 = 0.98.
        scene.texts[0]->text = "Score " + std::to_string(frame++);
        renderer->RenderFrame(*scene.world);
    }
    const TextCache& cache = renderer->textCache();
    double lookups = double(cache.hits() + cache.misses());
    state.counters["hitRate"] = lookups > 0 ? double(cache.hits()) / lookups : 0;
    state.counters["cachedLabels"] = double(cache.size());
}
BENCHMARK(BM_RenderOneLabelChangesEachFrame)->Unit(benchmark::kMillisecond);

void BM_LineAddPoint(benchmark::State& state) {
    Input::SetScreenSize(kWidth, kHeight);
    World world;
    LineRenderer* line = GameObject::Create("Stroke")->AddComponent<LineRenderer>();
    line->SetStyle(PenStyle::Load("Pens/styles/brush"));
    int k = 0;
    for (auto _ : state) {
        // Starting again at 2000 points keeps the line from growing with the number of iterations,
        // so the time is an average over short and long lines.
        if (line->positionCount() >= 2000) line->Clear();
        line->AddPoint({k * 0.01f, std::sin(k * 0.1f)});
        ++k;
    }
    state.SetLabel("brush style, lines up to 2000 points");
}
BENCHMARK(BM_LineAddPoint);

}  // namespace
