/*
 * Tests the settings kept in the preferences: progress, texts, switches and the table of known
 * keys. For a pair of accessors, the form without an argument reads and the form with one writes,
 * and several tests also look at the raw preference to fix the key name. The level setters pass
 * their value on to a level manager once one has registered, and the first read of the level count
 * takes it from there.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core_test_world.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/ChapterLevelProgress.h"
#include "game/core/ComponentSlot.h"
#include "game/core/SectionSettings.h"

using engine::PlayerPrefs;

namespace {

class FakeLevelManager : public engine::Component, public ChapterLevelProgress {
public:
    // The -1 values differ from the levels the tests set, so a call that did not arrive shows. The
    // count of 47 leads to a stored level count of 46, one less.
    int current = -1, processing = -1, count = 47;
    // Has already run when AddComponent returns, so the tests use the settings right away, without
    // a frame.
    void Awake() override { ComponentSlot<ChapterLevelProgress>::Register(this, *this); }
    void UpdateCurrentLevel(int level) override { current = level; }
    void UpdateLastProcessingLevel(int level) override { processing = level; }
    int LevelListCount() const override { return count; }
};

using SectionSettingsTest = GameWorldTest;

TEST_F(SectionSettingsTest, ProgressReadsZeroAndTextDefaultsWhileMissing) {
    EXPECT_EQ(SectionSettings::LastWinLevel(), 0);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 0);
    EXPECT_EQ(SectionSettings::LastProcessingLevel(), 0);
    EXPECT_EQ(SectionSettings::CurrentLanguage(), "English");
    EXPECT_EQ(SectionSettings::ChallengerText(), "Score last match: 0");
    SectionSettings::LastWinLevel(12);
    SectionSettings::ChallengerText("Score last time: 7");
    EXPECT_EQ(PlayerPrefs::GetInt("LastWinLevelKey"), 12);
    EXPECT_EQ(PlayerPrefs::GetString("ChallengerKey"), "Score last time: 7");
}

// Ten levels make a chapter, and both are counted from 0. Current level 40 and last processing
// level 23 give chapters 4 and 2 and index 3, the remainder of 23: the index follows the last
// processing level, not the current one.
TEST_F(SectionSettingsTest, ChapterAndIndexComeFromTheirOwnLevels) {
    struct Case {
        int current, processing, chapter, lastChapter, index;
    };
    for (const Case& c : {Case{5, 23, 0, 2, 3}, Case{40, 23, 4, 2, 3}, Case{19, 10, 1, 1, 0}, Case{0, 9, 0, 0, 9}}) {
        SectionSettings::CurrentLevel(c.current);
        SectionSettings::LastProcessingLevel(c.processing);
        EXPECT_EQ(SectionSettings::CurrentChapter(), c.chapter) << c.current;
        EXPECT_EQ(SectionSettings::LastChapter(), c.lastChapter) << c.processing;
        EXPECT_EQ(SectionSettings::CurrentIndexLevelInChapter(), c.index) << c.processing;
    }
}

TEST_F(SectionSettingsTest, SettersTellTheLevelManagerWhenItExists) {
    SectionSettings::CurrentLevel(3);  // no manager yet: only stored
    auto* manager = engine::GameObject::Create("LevelManager")->AddComponent<FakeLevelManager>();
    SectionSettings::CurrentLevel(8);
    SectionSettings::LastProcessingLevel(9);
    EXPECT_EQ(manager->current, 8);
    EXPECT_EQ(manager->processing, 9);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 8);
}

TEST_F(SectionSettingsTest, LevelCountIsWrittenFromTheLevelListOnFirstRead) {
    auto* manager = engine::GameObject::Create("LevelManager")->AddComponent<FakeLevelManager>();
    // Creating the manager must not store the count by itself; the 46 has to come from the first
    // read.
    EXPECT_FALSE(PlayerPrefs::HasKey("LevelsCountKey"));
    EXPECT_EQ(SectionSettings::ListLevelCount(), 46);
    EXPECT_EQ(PlayerPrefs::GetInt("LevelsCountKey"), 46);
    manager->count = 60;  // once stored, the stored value stands
    EXPECT_EQ(SectionSettings::ListLevelCount(), 46);
}

TEST_F(SectionSettingsTest, BooleansAreOneAndZeroWithTheTableDefaults) {
    struct Case {
        const char* key;
        bool whileMissing;
    };
    for (const Case& c : {Case{"SoundEnable", true}, Case{"MusicEnable", true}, Case{"FirstOpent", false},
                          Case{"RateKey", false}, Case{"tutorial2", false}, Case{"SkipAnim4", false}}) {
        EXPECT_EQ(SectionSettings::ReadBool(c.key), c.whileMissing) << c.key;
        // Writes the opposite of the default, so SoundEnable ends at 0 and RateKey at 1. The
        // fallback of -1 below tells a key that was not written from a stored 0.
        SectionSettings::WriteBool(c.key, !c.whileMissing);
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.whileMissing ? 0 : 1) << c.key;
        EXPECT_EQ(SectionSettings::ReadBool(c.key), !c.whileMissing) << c.key;
    }
    PlayerPrefs::SetInt("SoundEnable", 2);  // only 1 reads as true
    EXPECT_FALSE(SectionSettings::ReadBool("SoundEnable"));
}

TEST_F(SectionSettingsTest, TableHoldsEveryKeyOnceWithItsDefault) {
    std::set<std::string> keys;
    for (const auto& entry : SectionSettings::StoredKeys()) {
        // insert gives false in second when the key is already in the set, which is how a doubled
        // entry is found.
        EXPECT_TRUE(keys.insert(std::string(entry.key)).second) << entry.key;
        EXPECT_FALSE(entry.owner.empty()) << entry.key;
    }
    for (const char* key : {"LastWinLevelKey", "CurrentLevelKey", "LastProcessingLevelKey", "LevelsCountKey",
                            "CurrentLanguageKey", "ChallengerKey", "TimeIngamePlayOnline", "isUnlockedOnline",
                            "FirstOpent", "data", "CurrentPenUseKey", "SoundEnable", "MusicEnable", "isSound6",
                            "isMusic6", "RateKey", "tutorial1", "tutorial2", "tutorial3", "SkipAnim12",
                            "CountryCodeDataKey", "CROSS_TOTAL", "adsInfor3", "data_damaged2"}) {
        EXPECT_NE(SectionSettings::FindStoredKey(key), nullptr) << key;
    }
    // SkipAnim12 is found above, but a letter in place of the number is not accepted.
    EXPECT_EQ(SectionSettings::FindStoredKey("SkipAnimX"), nullptr);
    EXPECT_EQ(SectionSettings::ReadString("data"), "Null");
    EXPECT_EQ(SectionSettings::ReadString("isUnlockedOnline"), "");
    EXPECT_EQ(SectionSettings::ReadInt("TimeIngamePlayOnline"), 0);
}

}  // namespace
