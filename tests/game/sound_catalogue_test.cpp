/*
 * Loads the game's real sound folder once for the whole suite and compares it with the clip names
 * that the sound code and the chapter records use. The loaded library and its report are static,
 * and the tests only read them, so their order does not matter. Loudness is measured by reducing a
 * clip to the RMS of its sounding windows and converting that to decibels, which the tests hold
 * against fixed limits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioLibrary.h"
#include "engine/platform/Resources.h"
#include "game/sound/SoundController.h"
#include "game/sound/SoundSettings.h"

namespace {

// The floor keeps log10 away from zero: a silent clip comes out as -180 dB, not minus infinity. A
// level of 0.5 gives about -6 dB.
double Decibels(double level) { return 20 * std::log10(std::max(level, 1e-9)); }

// Loudness of the part of a clip that sounds: RMS over the 50 ms windows above -50 dBFS.
double SoundingRms(const engine::AudioClip& clip) {
    const auto& s = clip.samples();
    const size_t window = static_cast<size_t>(clip.sampleRate() * 0.05);
    double sum = 0;
    int windows = 0;
    // A last stretch shorter than a window is left out, so a clip under 50 ms has no windows at
    // all.
    for (size_t start = 0; start + window <= s.size(); start += window) {
        double energy = 0;
        for (size_t i = start; i < start + window; ++i) energy += double(s[i]) * s[i];
        energy /= double(window);
        // This is a mean square, so the limit needs no root: 10 * log10(1e-5) is -50 dB.
        if (energy > 1e-5) {
            sum += energy;
            ++windows;
        }
    }
    // With no sounding window the result is 0, which then fails the lower loudness limit.
    return windows ? std::sqrt(sum / windows) : 0;
}

class SoundCatalogueTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        library = new engine::AudioLibrary();
        report = library->LoadFolder(engine::Resources::DataRoot() / "Sound");
    }
    static void TearDownTestSuite() { delete library; }

    static inline engine::AudioLibrary* library = nullptr;
    static inline engine::AudioLibrary::LoadReport report;
};

TEST_F(SoundCatalogueTest, EveryClipTheGamePlaysIsInTheSoundFolder) {
    // The message is evaluated only on failure, so front() is not reached when the list is empty.
    EXPECT_TRUE(report.errors.empty()) << report.errors.front();
    for (std::string_view name : SoundController::EffectClipNames()) EXPECT_TRUE(library->Has(name)) << name;
    for (const auto* list : {&SoundSettings::bgMainMenu, &SoundSettings::bgIngame, &SoundSettings::bgLoadding,
                             &SoundSettings::bgAnim, &SoundSettings::bgIngameOnline}) {
        // Without this an empty list would pass, as the loop below would check nothing.
        ASSERT_FALSE(list->empty());
        for (std::string_view name : *list) EXPECT_TRUE(library->Has(name)) << name;
    }
    for (std::string_view name : SoundSettings::soundAnim) EXPECT_TRUE(library->Has(name)) << name;
}

TEST_F(SoundCatalogueTest, EveryChapterSoundTheChapterRecordsNameIsAChapterSound) {
    const auto records = engine::Resources::ListJson("LevelResources/ChapterLevels");
    ASSERT_FALSE(records.empty());
    for (const std::string& path : records) {
        const std::string sound = engine::Resources::LoadJson(path).value("stringSoundAnim", std::string());
        // A record without the key, or with an empty name, simply has no chapter sound.
        if (sound.empty()) continue;
        EXPECT_NE(std::find(SoundSettings::soundAnim.begin(), SoundSettings::soundAnim.end(), sound),
                  SoundSettings::soundAnim.end())
            << path << ": " << sound;
    }
}

TEST_F(SoundCatalogueTest, EveryClipSoundsWithoutClippingAtAComparableLoudness) {
    for (const std::string& name : library->Names()) {
        auto clip = library->Get(name);
        EXPECT_GT(clip->lengthSeconds(), 0.05) << name;
        // -1 dB is a peak of about 0.89 of full scale.
        EXPECT_LT(Decibels(clip->Peak()), -1.0) << name;
        const double loudness = Decibels(SoundingRms(*clip));
        EXPECT_GT(loudness, -25.0) << name;
        EXPECT_LT(loudness, -10.0) << name;
        if (library->FindPreset(name)) {  // effects start and end in silence: no click at either end
            EXPECT_LT(std::abs(clip->samples().front()), 0.01f) << name;
            EXPECT_LT(std::abs(clip->samples().back()), 0.01f) << name;
        }
    }
}

TEST_F(SoundCatalogueTest, ChapterSoundsStartAndEndInSilenceToo) {
    for (std::string_view name : SoundSettings::soundAnim) {
        auto clip = library->Get(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_LT(std::abs(clip->samples().front()), 0.01f) << name;
        EXPECT_LT(std::abs(clip->samples().back()), 0.01f) << name;
    }
}

}  // namespace
