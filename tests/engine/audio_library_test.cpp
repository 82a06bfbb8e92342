/*
 * Checks how the audio library loads a folder of JSON sound presets and music scores, and how it
 * renders them. The fixture writes small files to a temporary folder, so faults, duplicate names
 * and clip lengths can be set exactly; the last test loads the game's real sounds and inspects
 * their samples. Loading gives clips with known lengths, while the samples are made at first use
 * or ahead of time in the background.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/Synthesizer.h"
#include "engine/platform/Resources.h"

using namespace engine;

namespace {

class AudioLibraryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("audio_library_test_" + std::to_string(::getpid()));
        // Creates the parent folder too, so Write can put files in either place; an ofstream
        // doesn't create missing folders.
        std::filesystem::create_directories(folder / "music");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    void Write(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the library reads it.
        std::ofstream(folder / relative) << text;
    }
    std::filesystem::path folder;
};

TEST_F(AudioLibraryFolder, RendersPresetsAndMusicThatPlaysThemAndReportsBrokenOrDuplicateFiles) {
    Write("beep.json", R"({"waveform": "sine", "frequency": "A4", "duration": 0.2})");
    Write("named.json", R"({"name": "SFX_CLICK", "waveform": "square", "duration": 0.05})");
    Write("music/loop.json",
          R"({"tempo": 120, "bars": 1, "tracks": [{"instrument": "beep", "notes": "A4 C5 E5 A5"}]})");
    Write("typo.json", R"({"waveform": "sine", "duraton": 0.2})");
    Write("broken.json", R"({"waveform": )");
    Write("copy.json", R"({"name": "beep", "waveform": "saw", "duration": 0.4})");
    Write("music/lost.json", R"({"bars": 1, "tracks": [{"instrument": "missing", "notes": "A4"}]})");

    AudioLibrary library;
    AudioLibrary::LoadReport report = library.LoadFolder(folder);
    EXPECT_EQ(report.presets, 2);
    EXPECT_EQ(report.music, 1);
    // One each for the misspelled key, the cut-off JSON, the second "beep" and the music with an
    // unknown instrument. None of the four counts as loaded.
    EXPECT_EQ(report.errors.size(), 4u);
    EXPECT_GT(report.renderSeconds, 0);
    // Sorted by character code, which puts capitals before small letters.
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"SFX_CLICK", "beep", "loop"}));
    ASSERT_TRUE(library.Get("loop"));
    // One bar of four beats at 120 a minute: 4 × 0.5 s = 2 s. The score leaves out the beats per
    // bar, so this also pins the default of four.
    EXPECT_DOUBLE_EQ(library.Get("loop")->lengthSeconds(), 2.0);
    EXPECT_DOUBLE_EQ(library.Get("beep")->lengthSeconds(), 0.2);  // the first file of a name wins
    EXPECT_EQ(library.Get("typo"), nullptr);
    EXPECT_NE(library.FindPreset("SFX_CLICK"), nullptr);
}

TEST_F(AudioLibraryFolder, ClipsKnowTheirLengthAtOnceAndRenderWhenFirstNeededOrAhead) {
    Write("beep.json", R"({"waveform": "sine", "frequency": "A4", "duration": 0.2})");
    Write("music/loop.json",
          R"({"tempo": 120, "bars": 1, "tracks": [{"instrument": "beep", "notes": "A4 C5 E5 A5"}]})");
    AudioLibrary library;
    library.LoadFolder(folder);
    auto beep = library.Get("beep"), loop = library.Get("loop");
    EXPECT_FALSE(beep->rendered());
    EXPECT_FALSE(loop->rendered());
    // 0.2 s × 44100 = 8820 frames. This has to be asked before pcm16, which renders the clip, to
    // show that the length needs no samples.
    EXPECT_EQ(beep->frameCount(), 8820);
    EXPECT_EQ(beep->pcm16().size(), 8820u);  // played: rendered on the spot
    EXPECT_TRUE(beep->rendered());
    // Rendering the same preset separately must give identical samples, so when a clip is rendered
    // can't change its sound.
    EXPECT_EQ(beep->samples(), Synthesizer().Render(*library.FindPreset("beep")).samples());
    library.RenderAhead(2);
    // Rendering ahead runs in the background; without the wait the next check would race with it.
    library.WaitForRenderAhead();
    EXPECT_TRUE(loop->rendered());
    EXPECT_EQ(loop->frameCount(), 88200);
    EXPECT_EQ(loop->pcm16().size(), 88200u);
}

TEST_F(AudioLibraryFolder, MissingFolderIsAnErrorNotACrash) {
    AudioLibrary library;
    // The folder is missing on purpose: loading reports one error and leaves the library empty.
    AudioLibrary::LoadReport report = library.LoadFolder(folder / "nowhere");
    EXPECT_EQ(library.size(), 0u);
    EXPECT_EQ(report.errors.size(), 1u);
}

// The game's own sounds: every file loads, nothing clips, and every clip starts and ends silent.
TEST(AudioLibraryGameSounds, EveryShippedSoundLoadsCleanly) {
    AudioLibrary library;
    AudioLibrary::LoadReport report =
        library.LoadFolder(Resources::SourceDataDir() / "Sound");
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    EXPECT_GT(report.music, 0);
    for (const char* name : {"SFX_COIN", "SFX_BUTTON", "SFX_SUCCESS", "SFX_TIKTOK_TIMEUP", "SFX_DRAWING"}) {
        EXPECT_TRUE(library.Has(name)) << name;
    }
    for (const std::string& name : library.Names()) {
        auto clip = library.Get(name);
        // The small margin allows for rounding at the peak.
        EXPECT_LE(clip->Peak(), SynthPreset::kDefaultPeak + 1e-4) << name;
        EXPECT_GT(clip->Rms(), 0.01) << name << " is nearly silent";
        const auto& s = clip->samples();
        // A loop may start mid-sound, but must join its end without a jump.
        EXPECT_LT(std::fabs(s.back() - s.front()), 0.02) << name;
        // Music has no preset, so it stops here; single sounds must also begin and end near zero,
        // or they would click.
        if (!library.FindPreset(name)) continue;
        EXPECT_LT(std::fabs(s.front()), 0.01) << name;
        EXPECT_LT(std::fabs(s.back()), 0.01) << name;
    }
}

}  // namespace
