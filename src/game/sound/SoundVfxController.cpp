/*
 * Looks up the animation on the object's first track in a fixed table and hands the matching clip
 * to SoundController::FadeMusic, which plays it and lowers the music. The work is done once, in
 * Start; an animation set later is not noticed. Nothing plays without a graphic, a controller or a
 * matching row.
 */
#include "game/sound/SoundVfxController.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/sound/SoundController.h"

namespace {

struct AnimationSound {
    std::string_view animation;
    std::vector<SoundController::Clip SoundController::*> clips;  // one is chosen at random
    // When empty, the FadeMusic overload without a volume is called.
    std::optional<float> volume;
};

const std::vector<AnimationSound>& AnimationSounds() {
    using S = SoundController;
    static const std::vector<AnimationSound> table{
        {"star_1", {&S::star_1}, 0.5f},
        {"song_1", {&S::song_1}, 0.5f},
        {"z_1", {&S::z_1}, 0.3f},
        {"love_1", {&S::love_1}, std::nullopt},
        {"b_1", {&S::b_1_long, &S::b_1_short}, std::nullopt},
        {"circle_1", {&S::circle1_1, &S::circle1_2}, 0.3f},
    };
    return table;
}

std::string FirstTrackAnimation(engine::SkeletonGraphic& graphic) {
    // Comes first so that the animation state can exist when it is read; without a state or entry
    // the result is an empty name, which matches no row.
    graphic.Initialize(false);
    engine::AnimationState* state = graphic.animationState();
    auto entry = state ? state->GetCurrent(0) : nullptr;
    return entry ? entry->animation().name : std::string();
}

}  // namespace

void SoundVfxController::Start() {
    auto* graphic = GetComponent<engine::SkeletonGraphic>();
    SoundController* sound = SoundController::instance();
    if (!graphic || !sound) return;
    const std::string animation = FirstTrackAnimation(*graphic);
    for (const AnimationSound& entry : AnimationSounds()) {
        if (entry.animation != animation) continue;
        std::vector<SoundController::Clip> clips;
        for (auto field : entry.clips) clips.push_back(sound->*field);
        // For b_1 there are two clips, so the index is 0 or 1; a single clip is taken without a
        // random draw.
        const SoundController::Clip& clip =
            clips[clips.size() > 1 ? engine::Random::Range(0, static_cast<int>(clips.size())) : 0];
        if (entry.volume) {
            sound->FadeMusic(clip, *entry.volume);
        } else {
            sound->FadeMusic(clip);
        }
        return;
    }
}
