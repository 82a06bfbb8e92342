/*
 * Drives a real SoundController on the virtual clock through its music, its effect pool, its
 * stored switches and its chapter sounds. The fixture creates the controller and runs one frame,
 * so each test begins with the menu music playing. Tests then call an operation, advance time with
 * Frame or Seconds, and read bgSoundSource for music or audioSources for effects. The two switch
 * flags are static and outlive a controller, while the preferences behind them start empty for
 * each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "game/core/ComponentSlot.h"
#include "game/core/SectionSettings.h"
#include "game/core/SoundEffects.h"
#include "game/drawing/DrawingSounds.h"
#include "sound_test_world.h"

namespace {

using engine::PlayerPrefs;
using Clip = SoundController::Clip;

class SoundControllerTest : public SoundWorldTest {
protected:
    // The reference points at a component of a game object in the test's world, so it is invalid
    // once a test destroys that object. The frame lets the controller start its music before the
    // test body runs.
    SoundControllerTest() : sound(*MakeController()) { Frame(); }

    std::string MusicName() const {
        return sound.bgSoundSource->clip() ? sound.bgSoundSource->clip()->name() : std::string();
    }

    SoundController& sound;
};

TEST_F(SoundControllerTest, AFreshInstallStartsWithBothSwitchesOnAndTheMenuMusic) {
    EXPECT_TRUE(SoundController::isSound);
    EXPECT_TRUE(SoundController::isMusic);
    // Starting up only reads the switches; the keys appear once a switch is turned.
    EXPECT_FALSE(PlayerPrefs::HasKey("isSound6"));
    EXPECT_FALSE(PlayerPrefs::HasKey("isMusic6"));
    EXPECT_TRUE(sound.bgSoundSource->IsPlaying());
    EXPECT_EQ(MusicName(), "bg_main_menu");
    EXPECT_FLOAT_EQ(sound.bgSoundSource->volume(), sound.volumeBgMain);
    EXPECT_TRUE(sound.audioSources.empty());
}

TEST_F(SoundControllerTest, EachSwitchStoresZeroForOnAndOneForOff) {
    struct Case {
        const char* key;
        std::function<void(SoundController&, bool)> turn;
        bool* flag;
    };
    // A std::function built from a member function pointer takes the object as its first argument,
    // so one loop can drive both switches.
    for (const Case& c : {Case{"isSound6", &SoundController::TurnSound, &SoundController::isSound},
                          Case{"isMusic6", &SoundController::TurnMusicBackGround, &SoundController::isMusic}}) {
        c.turn(sound, false);
        // The stored number is the reverse of the flag. The default of -1 tells a missing key from
        // a stored 0, which means on.
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 1) << c.key;
        EXPECT_FALSE(*c.flag) << c.key;
        c.turn(sound, true);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0) << c.key;
        EXPECT_TRUE(*c.flag) << c.key;
    }
}

TEST_F(SoundControllerTest, MusicOffSilencesAtOnceAndANewRunReadsTheStoredSwitches) {
    sound.TurnMusicBackGround(false);
    sound.TurnSound(false);
    EXPECT_FALSE(sound.bgSoundSource->IsPlaying());
    // Five seconds outlast the 4 s menu clip, so a routine that started the next pass would be
    // noticed.
    Seconds(5);
    EXPECT_FALSE(sound.bgSoundSource->IsPlaying());

    // The flags are static and would still be false from the calls above. Setting them to true
    // proves that the new controller reads the stored values.
    SoundController::isSound = SoundController::isMusic = true;
    // The old controller has to be gone first, because a controller created beside a living one
    // destroys its own object.
    engine::Destroy(&sound.gameObject());
    Frame();
    SoundController* next = MakeController();
    Frame();
    EXPECT_FALSE(SoundController::isSound);
    EXPECT_FALSE(SoundController::isMusic);
    EXPECT_FALSE(next->bgSoundSource->IsPlaying());
}

TEST_F(SoundControllerTest, ASecondControllerDestroysItsOwnObject) {
    SoundController* second = MakeController("Second");
    // The token is taken beforehand because the object itself must not be touched after the frame
    // that destroys it.
    auto life = second->gameObject().lifeToken();
    Frame();
    EXPECT_FALSE(life->alive);
    EXPECT_EQ(SoundController::instance(), &sound);
}

TEST_F(SoundControllerTest, PlayingTheMusicThatPlaysOnlyChangesItsVolume) {
    // Playing for a second first gives a position above zero, so a restart would show as a jump
    // back.
    Seconds(1);
    const double before = sound.bgSoundSource->Time();
    sound.PlayMusicBg(sound.ListbgMainMenu.front(), 0.2f);
    EXPECT_FLOAT_EQ(sound.bgSoundSource->volume(), 0.2f);
    EXPECT_NEAR(sound.bgSoundSource->Time(), before, 1e-9);
    Seconds(0.5);
    EXPECT_NEAR(sound.bgSoundSource->Time(), before + 0.5, 1e-6);
}

TEST_F(SoundControllerTest, TheMusicOfEachOccasionIsTheFirstClipOfItsListAtItsVolume) {
    struct Case {
        std::function<void(SoundController&)> play;
        const char* clip;
        float SoundController::*volume;
    };
    // The menu music comes last because it is already playing at the start; in this order every
    // step has to change the clip.
    for (const Case& c : {Case{[](SoundController& s) { s.PlayIngameMusic(); }, "bg_ingame", &SoundController::volumeBgIngame},
                          Case{[](SoundController& s) { s.PlayLoadingMusic(); }, "bg_loading", &SoundController::volumeBgLoading},
                          Case{[](SoundController& s) { s.PlayOnlineMusic(); }, "bg_online", &SoundController::volumeBgOnline},
                          Case{[](SoundController& s) { s.PlayAnimMusic(); }, "bg_anim", &SoundController::volumeBgAnim},
                          Case{[](SoundController& s) { s.PlayMainMenuMusic(); }, "bg_main_menu", &SoundController::volumeBgMain}}) {
        // The clip is checked one frame after the call, which gives the music routine time to
        // start it.
        c.play(sound);
        Frame();
        EXPECT_EQ(MusicName(), c.clip);
        EXPECT_TRUE(sound.bgSoundSource->IsPlaying()) << c.clip;
        EXPECT_FLOAT_EQ(sound.bgSoundSource->volume(), sound.*c.volume) << c.clip;
    }
}

TEST_F(SoundControllerTest, TheMusicRoutineRepeatsTheClipOnRealTime) {
    world().SetTimeScale(0);  // a paused game keeps its music going
    sound.PlayIngameMusic();  // 3 s
    // This stands out from the routine's own volume. It has to survive until the pass ends and be
    // replaced when the next one begins.
    sound.bgSoundSource->SetVolume(0.1f);
    Seconds(2.9);
    EXPECT_NEAR(sound.bgSoundSource->Time(), 2.9, 0.02);
    EXPECT_FLOAT_EQ(sound.bgSoundSource->volume(), 0.1f);
    Seconds(0.5);
    EXPECT_TRUE(sound.bgSoundSource->IsPlaying());
    // 2.9 s and 0.5 s make 3.4 s, which is 0.4 s into the second pass of the 3 s clip.
    EXPECT_NEAR(sound.bgSoundSource->Time(), 0.4, 0.02);
    EXPECT_EQ(MusicName(), "bg_ingame");
    EXPECT_FLOAT_EQ(sound.bgSoundSource->volume(), sound.volumeBgIngame) << "each pass sets the volume again";
}

TEST_F(SoundControllerTest, MusicPlayedOnceGoesOnToTheChapterMusicAfterItsLength) {
    // With time stopped, the change of music can only come from a wait on real time.
    world().SetTimeScale(0);
    sound.PlayMusicBgNoLoop(sound.ListbgAnim.front(), 0.9f);  // 2.5 s
    Frame();
    EXPECT_EQ(MusicName(), "bg_anim");
    EXPECT_FLOAT_EQ(sound.bgSoundSource->volume(), 0.9f);
    // The checks lie on both sides of the 2.5 s length: at 2.4 s the clip still plays, at 2.6 s
    // the chapter music has taken over.
    Seconds(2.4);
    EXPECT_EQ(MusicName(), "bg_anim");
    Seconds(0.2);
    EXPECT_EQ(MusicName(), "bg_ingame");
    EXPECT_FLOAT_EQ(sound.bgSoundSource->volume(), sound.volumeBgIngame);
}

TEST_F(SoundControllerTest, WithMusicOffMusicOperationsPlayNothing) {
    sound.TurnMusicBackGround(false);
    sound.PlayIngameMusic();
    sound.PlayMusicBgNoLoop(sound.ListbgAnim.front(), 1);
    // Three seconds go past the 2.5 s length of the clip, so the chapter music that would follow
    // it is covered too.
    Seconds(3);
    EXPECT_FALSE(sound.bgSoundSource->IsPlaying());
}

TEST_F(SoundControllerTest, TurningMusicOnPlaysTheMusicOfTheActiveScene) {
    struct Case {
        const char* scene;
        const char* clip;
        float SoundController::*volume;
    };
    for (const Case& c : {Case{"GamePlayLevelMode", "bg_ingame", &SoundController::volumeBgIngame},
                          Case{"GamePlay", "bg_online", &SoundController::volumeBgOnline},
                          Case{"GameOver", "bg_online", &SoundController::volumeBgOnline},
                          Case{"MainMenu", "bg_main_menu", &SoundController::volumeBgMain}}) {
        // The scenes are empty because only the name of the active one decides the music. The
        // controller is used again after each load, so it has to outlive a change of scene.
        world().RegisterScene(c.scene, {nullptr, [] {}});
        world().LoadScene(c.scene);
        Frame();
        // Off comes first so that on has something to start. GamePlay and GameOver share a clip,
        // and without the stop the second case would pass on music left playing.
        sound.TurnMusicBackGround(false);
        sound.TurnMusicBackGround(true);
        Frame();
        EXPECT_EQ(MusicName(), c.clip) << c.scene;
        EXPECT_TRUE(sound.bgSoundSource->IsPlaying()) << c.scene;
        EXPECT_FLOAT_EQ(sound.bgSoundSource->volume(), sound.*c.volume) << c.scene;
    }
}

TEST_F(SoundControllerTest, WithEffectsOffNoEffectOperationPlays) {
    sound.TurnSound(false);
    const Clip& clip = sound.SFX_COIN;
    // The list runs through the overloads by clip, by list, by name, with and without a volume,
    // since each one has to respect the switch by itself.
    for (const auto& play : std::vector<std::function<void()>>{
             [&] { sound.PlayRandomSfx(clip); },
             [&] { sound.PlayRandomSfx(clip, 0.5f); },
             [&] { sound.PlayRandomSfx(std::vector<Clip>{clip}); },
             [&] { sound.PlayRandomSfx("SFX_COIN"); },
             [&] { sound.PlaySfxIsExist(clip); },
             [&] { sound.PlaySfxIsExist(clip, 0.5f); },
             [&] { sound.PlaySfxIsExist(std::vector<Clip>{clip}); },
             [&] { sound.PlaySfxIsExist(std::vector<Clip>{clip}, 0.5f); },
             [&] { sound.PlaySoundSchedule(sound.ListSoundAnim.front(), 0.5f); },
             [&] { sound.PlaySoundSchedule("chapter_paris", 0.5f); },
             [&] { sound.PlaySoundName("chapter_paris"); },
             [&] { sound.FadeMusic(sound.SFX_TIMEUP); },
             [&] { sound.FadeMusic(sound.SFX_WIN, 0.5f); },
         }) {
        play();
    }
    EXPECT_EQ(PlayingAny(sound), 0);
    // FadeMusic must also leave the music volume alone when its effect is not played.
    EXPECT_FLOAT_EQ(sound.bgSoundSource->volume(), sound.volumeBgMain);  // nothing lowered the music
}

TEST_F(SoundControllerTest, StoppingStillStopsWhileEffectsAreOff) {
    sound.PlayRandomSfx(sound.SFX_COIN);
    sound.PlayRandomSfx(sound.SFX_BUTTON);
    sound.TurnSound(false);
    EXPECT_EQ(PlayingAny(sound), 2);  // switching off leaves playing effects alone
    sound.StopSF(sound.SFX_COIN);
    EXPECT_EQ(Playing(sound, sound.SFX_COIN), 0);
    sound.StopAllSEF();
    EXPECT_EQ(PlayingAny(sound), 0);
}

TEST_F(SoundControllerTest, ThePoolReusesIdleSourcesAndGrowsOnlyWhenAllAreBusy) {
    // Both plays overlap, so the pool grows to two sources. After 0.3 s both are idle, and the
    // next coin takes index 0. The second coin takes index 1, and the third finds both busy and
    // adds index 2.
    sound.PlayRandomSfx(sound.SFX_BUTTON, 0.4f);  // 0.2 s
    sound.PlayRandomSfx(sound.SFX_BUTTON);
    EXPECT_EQ(sound.audioSources.size(), 2u);
    EXPECT_EQ(Playing(sound, sound.SFX_BUTTON), 2);  // plain plays double up
    Seconds(0.3);
    sound.PlayRandomSfx(sound.SFX_COIN);
    ASSERT_EQ(sound.audioSources.size(), 2u);
    EXPECT_EQ(sound.audioSources[0]->clip(), sound.SFX_COIN);
    // A reused source keeps the volume last set on it; a new one starts at 1.
    EXPECT_FLOAT_EQ(sound.audioSources[0]->volume(), 0.4f);
    sound.PlayRandomSfx(sound.SFX_COIN);
    sound.PlayRandomSfx(sound.SFX_COIN);
    ASSERT_EQ(sound.audioSources.size(), 3u);
    EXPECT_FLOAT_EQ(sound.audioSources[2]->volume(), 1.f);
}

TEST_F(SoundControllerTest, ADrawingSoundAskedForEveryFrameKeepsOnePlayWithoutRestarts) {
    for (int frame = 0; frame < 30; ++frame) {
        sound.PlaySfxIsExist(sound.Pen_Marker);  // 0.8 s
        Frame();
    }
    ASSERT_EQ(sound.audioSources.size(), 1u);
    // Thirty frames are 0.5 s, still within the 0.8 s clip. A restart on each ask would leave the
    // position near a single frame.
    EXPECT_NEAR(sound.audioSources[0]->Time(), 30 * kFrame, 0.02);
    Seconds(0.5);  // it has ended: the next ask starts it again from the start
    sound.PlaySfxIsExist(sound.Pen_Marker, 0.6f);
    EXPECT_EQ(sound.audioSources.size(), 1u);
    EXPECT_NEAR(sound.audioSources[0]->Time(), 0, 1e-9);
    EXPECT_FLOAT_EQ(sound.audioSources[0]->volume(), 0.6f);
}

TEST_F(SoundControllerTest, TheDrawingBoardAndTheGameCoreReachTheControllerByClipName) {
    // The slots lead to the same controller, as the calls show up in its pool. The second ask
    // finds the pen sound playing and adds nothing, so the count below is 1.
    ComponentSlot<DrawingSounds>::Get()->PlaySfxIsExist("Pen_Marker");
    ComponentSlot<DrawingSounds>::Get()->PlaySfxIsExist("Pen_Marker");
    ComponentSlot<SoundEffects>::Get()->PlayRandomSfx("SFX_COIN");
    EXPECT_EQ(Playing(sound, sound.Pen_Marker), 1);
    EXPECT_EQ(Playing(sound, sound.SFX_COIN), 1);
    ComponentSlot<DrawingSounds>::Get()->StopSF("Pen_Marker");
    EXPECT_EQ(Playing(sound, sound.Pen_Marker), 0);
}

TEST_F(SoundControllerTest, ALoweringEffectHoldsTheMusicAtThreeTenthsForItsLengthAlsoInTheMenu) {
    sound.FadeMusic(sound.SFX_TIMEUP);  // 2 s
    // The checks fall at 0.15 s, 1.95 s and 2.15 s, the first two inside the 2 s effect and the
    // last just after it.
    Seconds(0.15);
    EXPECT_FLOAT_EQ(sound.bgSoundSource->volume(), 0.3f);
    EXPECT_EQ(Playing(sound, sound.SFX_TIMEUP), 1);
    Seconds(1.8);
    EXPECT_FLOAT_EQ(sound.bgSoundSource->volume(), 0.3f);
    Seconds(0.2);
    // The music goes back to the in-game volume even though the menu clip is the one playing.
    EXPECT_FLOAT_EQ(sound.bgSoundSource->volume(), sound.volumeBgIngame);
}

TEST_F(SoundControllerTest, ALoweringEffectWithAVolumePlaysAtThatVolume) {
    sound.FadeMusic(sound.SFX_WIN, 0.5f);
    ASSERT_EQ(sound.audioSources.size(), 1u);
    EXPECT_FLOAT_EQ(sound.audioSources[0]->volume(), 0.5f);
    EXPECT_TRUE(sound.audioSources[0]->IsPlaying());
}

TEST_F(SoundControllerTest, ChapterSoundsAreFoundByNameAndStartWhereAsked) {
    // These are the two chapter clips that the test folder holds.
    ASSERT_EQ(sound.ListSoundAnim.size(), 2u);
    // The second argument is a fraction of the clip length: 0.75 of 6 s starts at 4.5 s.
    sound.PlaySoundSchedule("chapter_rome", 0.75f);  // 6 s
    ASSERT_EQ(sound.audioSources.size(), 1u);
    EXPECT_NEAR(sound.audioSources[0]->Time(), 4.5, 1e-6);
    sound.PlaySoundSchedule("chapter_rome", 0.1f);  // playing: neither restarted nor doubled
    EXPECT_NEAR(sound.audioSources[0]->Time(), 4.5, 1e-6);
    // An unknown name is ignored and does not even add a source to the pool.
    sound.PlaySoundSchedule("chapter_nowhere", 0.5f);
    EXPECT_EQ(sound.audioSources.size(), 1u);

    sound.PlayRandomSfx(sound.SFX_COIN);
    sound.PlaySoundName("chapter_paris");  // stops every effect first
    EXPECT_EQ(PlayingAny(sound), 1);
    EXPECT_EQ(Playing(sound, sound.ClipNamed("chapter_paris")), 1);
}

TEST_F(SoundControllerTest, StopSoundNameStopsTheFirstSourceOfThatNameOnly) {
    sound.PlayRandomSfx(sound.SFX_COIN);
    sound.PlayRandomSfx(sound.SFX_COIN);
    sound.PlayRandomSfx(sound.SFX_BUTTON);
    // A name that no source carries stops nothing.
    sound.StopSoundName("SFX_NOTHING");
    EXPECT_EQ(PlayingAny(sound), 3);
    sound.StopSoundName("SFX_COIN");
    EXPECT_EQ(Playing(sound, sound.SFX_COIN), 1);
    // The two coins sit at index 0 and 1, and the search ends at the first match, so the other
    // coin plays on.
    EXPECT_FALSE(sound.audioSources[0]->IsPlaying());
}

TEST_F(SoundControllerTest, ARandomPickPlaysOneClipOfTheList) {
    const std::vector<Clip> clips{sound.b_1_long, sound.b_1_short};
    std::vector<int> picked(2);
    // With an even pick, the chance that 40 draws all give the same clip is 2 in 2^40, so the two
    // last checks do not fail by bad luck.
    for (int i = 0; i < 40; ++i) {
        sound.PlayRandomSfx(clips);
        picked[0] += Playing(sound, clips[0]) > 0;
        picked[1] += Playing(sound, clips[1]) > 0;
        EXPECT_EQ(PlayingAny(sound), 1);
        // Clearing the pool each round keeps the plays of earlier rounds out of the counts.
        sound.StopAllSEF();
    }
    EXPECT_GT(picked[0], 0);
    EXPECT_GT(picked[1], 0);
}

TEST_F(SoundControllerTest, TheStateDumpNamesTheFields) {
    nlohmann::json state;
    sound.WriteState(state);
    for (const char* field : {"isSound", "isMusic", "KeySound", "KeyMusic", "bgSoundSource", "ListbgMainMenu",
                              "ListbgIngame", "ListbgLoadding", "ListbgAnim", "ListbgIngameOnline", "volumeBgMain",
                              "volumeBgIngame", "volumeBgLoading", "volumeBgAnim", "volumeBgOnline", "SFX_BUTTON",
                              "Pen_RollerBall", "ListSoundAnim", "audioSources", "timeFadeMusic"}) {
        EXPECT_TRUE(state.contains(field)) << field;
    }
    // The key is dumped by its stored name, the same one the preference checks use.
    EXPECT_EQ(state["KeySound"], "isSound6");
}

}  // namespace
