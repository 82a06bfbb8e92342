/*
 * Checks that animated pictures set off the right sounds and that the settings switch keeps its
 * animation running. A small skeleton in text form supplies one-second animations, and Figure
 * makes an object that is already playing one of them. Adding SoundVfxController to such an object
 * should start a clip and lower the music for a while. The results are read from the controller's
 * audio sources, so each case clears them first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonDataLoader.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "game/sound/SoundSettingAnim.h"
#include "game/sound/SoundVfxController.h"
#include "sound_test_world.h"

namespace {

// Animated picture objects and a switch button: one-second animations of the names the
// chapter pictures use, and a slot with the two looks of a switch.
constexpr const char* kFigures = R"json({
  "bones": [ { "name": "root" } ],
  "slots": [ { "name": "icon", "bone": "root", "attachment": "on" } ],
  "attachments": { "icon": {
    "on": { "image": "test/on", "width": 10, "height": 10 },
    "off": { "image": "test/off", "width": 10, "height": 10 } } },
  "animations": {
    "star_1": { "duration": 1 }, "song_1": { "duration": 1 }, "z_1": { "duration": 1 },
    "love_1": { "duration": 1 }, "b_1": { "duration": 1 }, "circle_1": { "duration": 1 },
    "fire_1": { "duration": 1 }, "idle": { "duration": 1 }
  }
})json";

class SoundAnimationTest : public SoundWorldTest {
protected:
    // Binds to the controller made for this world, then runs a frame so that it starts before any
    // test uses it.
    SoundAnimationTest() : sound(*MakeController()) {
        figures = engine::SkeletonDataLoader::FromText(kFigures).data;
        Frame();
    }

    engine::SkeletonGraphic* Figure(const std::string& animation) {
        auto* object = engine::GameObject::Create("Figure " + animation);
        auto* graphic = object->AddComponent<engine::SkeletonGraphic>();
        graphic->SetSkeletonData(figures);
        // The animation is set before a caller adds a sound component, which therefore finds it
        // already playing.
        graphic->animationState()->SetAnimation(0, animation, true);
        return graphic;
    }

    SoundController& sound;
    std::shared_ptr<const engine::SkeletonData> figures;
};

TEST_F(SoundAnimationTest, AnAnimatedObjectPlaysItsAnimationsSoundWithTheMusicLowered) {
    struct Case {
        const char* animation;
        std::vector<std::string> clips;  // any one of them
        // Empty means that the source's volume is left as it was, here the 0.8 set before each
        // case.
        std::optional<float> volume;
    };
    for (const Case& c : {Case{"star_1", {"star_1"}, 0.5f}, Case{"song_1", {"song_1"}, 0.5f},
                          Case{"z_1", {"z_1"}, 0.3f}, Case{"love_1", {"love_1"}, std::nullopt},
                          Case{"b_1", {"b_1_long", "b_1_short"}, std::nullopt},
                          Case{"circle_1", {"circle1_1", "circle1_2"}, 0.3f}}) {
        sound.StopAllSEF();
        // A value used by none of the cases, so a changed volume is told apart from an untouched
        // one and nothing carries over.
        for (auto* source : sound.audioSources) source->SetVolume(0.8f);
        Figure(c.animation)->gameObject().AddComponent<SoundVfxController>();
        Frame();
        std::string played;
        float volume = 0;
        // If nothing plays, the name stays empty and matches none of the expected clips, so
        // silence fails the check below.
        for (const auto* source : sound.audioSources) {
            if (source->IsPlaying()) {
                played = source->clip()->name();
                volume = source->volume();
            }
        }
        EXPECT_NE(std::find(c.clips.begin(), c.clips.end(), played), c.clips.end()) << c.animation << ": " << played;
        EXPECT_FLOAT_EQ(volume, c.volume.value_or(0.8f)) << c.animation;
        // Allows the music a short fade down to 0.3.
        Seconds(0.15);
        EXPECT_FLOAT_EQ(sound.bgSoundSource->volume(), 0.3f) << c.animation;
        Seconds(1.5);  // the music comes back before the next object
    }
}

TEST_F(SoundAnimationTest, FireAndUnknownAnimationsAndPlainObjectsPlayNothing) {
    Figure("fire_1")->gameObject().AddComponent<SoundVfxController>();
    Figure("idle")->gameObject().AddComponent<SoundVfxController>();
    // Has no skeleton at all, so the component must cope with finding no animation.
    engine::GameObject::Create("Plain")->AddComponent<SoundVfxController>();
    Frame(2);
    EXPECT_EQ(PlayingAny(sound), 0);
    EXPECT_FLOAT_EQ(sound.bgSoundSource->volume(), sound.volumeBgMain);
}

TEST_F(SoundAnimationTest, TheSwitchShowsItsLookAndKeepsItsIdleGoing) {
    // Starts on another animation and with the slot showing "on", so both changes must come from
    // UpdateUI.
    engine::SkeletonGraphic* button = Figure("fire_1");
    auto* anim = button->gameObject().AddComponent<SoundSettingAnim>();
    anim->skeletonGraphic = button;
    anim->dialogSlot = "icon";
    anim->dialogAttackment = "off";
    anim->idleAnim = "idle";
    anim->UpdateUI();
    EXPECT_EQ(button->skeleton()->FindSlot("icon")->attachment()->name, "off");
    auto first = button->animationState()->GetCurrent(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->animation().name, "idle");
    // The idle is not looped, so it can go on only if a new play is started when it ends.
    EXPECT_FALSE(first->loop());
    Seconds(1.2);
    auto again = button->animationState()->GetCurrent(0);
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    EXPECT_EQ(again->animation().name, "idle");
    // The first play lasts one second, so after 1.2 s the new entry is about 0.2 s in.
    EXPECT_LT(again->trackTime(), 0.5f);
}

}  // namespace
