/*
 * Renders a chapter's animation offscreen into a short MP4 and a PNG poster. Write loads the
 * chapter record, sets up a small world with a camera and the chapter's skeleton, then steps the
 * animation by hand, passing each rendered frame to a ClipEncoder. The poster comes last, from the
 * renderer's final frame.
 */
#include "PromotionClip.h"

#include "ClipEncoder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/TrackEntry.h"
#include "game/chapter/ChapterLevels.h"

namespace {

// The level loader's chapter-animation data sets, by typeAnimChapter.
const char* const kDataSets[] = {"Skeletons/Chapters/Type1", "Skeletons/Chapters/Type2", "Skeletons/Chapters/Type3",
                                 "Skeletons/Chapters/Type5"};

}  // namespace

std::string PromotionClip::Write(const std::filesystem::path& folder, std::string* codec) const {
    const auto record = ChapterLevels::Load(chapter);
    if (!record) return "no chapter " + std::to_string(chapter);
    engine::Input::SetScreenSize(kWidth, kHeight);
    auto renderer = engine::Renderer::CreateSoftware(kWidth, kHeight);
    if (!renderer) return "no software renderer";
    engine::World world;
    // The scene is authored 1000 pixels tall: the clip shows its whole height, its middle part wide.
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->orthographicSize = 5;
    auto* graphic = engine::GameObject::Create("chapter")->AddComponent<engine::SkeletonGraphic>();
    // The type's number is the index, so 3 picks Type5; a new type needs its entry at the matching
    // place in kDataSets.
    graphic->skeletonDataAsset = kDataSets[static_cast<int>(record->typeAnimChapter)];
    // 1000 pixels become 10 units, twice the camera's orthographicSize. At 320 by 400 the view is
    // 8 units wide, 800 pixels of the scene.
    graphic->scale = 0.01f;
    if (!graphic->Initialize(true) || !graphic->skeletonData()->FindAnimation(record->NameAnim))
        return "chapter " + std::to_string(chapter) + " has no animation " + record->NameAnim;
    auto entry = graphic->animationState()->SetAnimation(0, record->NameAnim, false);
    graphic->freeze = true;
    // The clip ends at this event, not at the animation's end. Without the event the time is 0,
    // and every frame shows the opening pose.
    const float finished = graphic->skeletonData()->FindEventTime(record->NameAnim, "end_slow").value_or(0);

    ClipEncoder encoder;
    const auto file = folder / (std::to_string(id) + ".mp4");
    if (std::string error = encoder.Open(file, kWidth, kHeight, kFramesPerSecond); !error.empty()) return error;
    if (codec) *codec = encoder.codecName();
    const int frames = static_cast<int>(kSeconds * kFramesPerSecond);
    for (int i = 0; i < frames; ++i) {
        // Dividing by frames - 1 makes the last of the 60 frames land exactly on finished. An
        // event at 11.8 seconds gives steps of 0.2 seconds, so the clip's length stays the same
        // whatever the chapter's.
        entry->SetTrackTime(finished * float(i) / float(frames - 1));
        graphic->ApplyPose();
        renderer->RenderFrame(world);
        if (std::string error = encoder.Add(renderer->ReadPixels()); !error.empty()) return error;
    }
    if (std::string error = encoder.Finish(); !error.empty()) return error;
    if (!renderer->WritePng(folder / ("poster" + std::to_string(id) + ".png"))) return "cannot write the poster";
    return {};
}
