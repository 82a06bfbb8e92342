/*
 * Exercises the settings panel and the rating prompt on a launched menu: the sound switches, the
 * language list, the links, the stars and what each of them stores. The panels are reached through
 * the menu and given a second to finish opening, because input that comes sooner may be ignored.
 * What has no visible result, such as opening a web page, is read from the log, so tests empty the
 * log just before the action they ask about.
 */
#include <gtest/gtest.h>

#include "content_test_folder.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Localize.h"
#include "game/core/SectionSettings.h"
#include "game/settings/LanguageNames.h"
#include "game/settings/PanelRate.h"
#include "game/settings/PanelSetting.h"
#include "game/sound/SoundController.h"
#include "menu_world.h"

namespace {

using engine::Localization;
using engine::PlayerPrefs;

// Taking the lines also removes them from the log, so an answer covers only what was written since
// the last take, and asking twice about the same lines would fail.
bool Logged(const std::string& piece) {
    for (const auto& line : engine::Log::TakeRecentLines()) {
        if (line.text.find(piece) != std::string::npos) return true;
    }
    return false;
}

class SettingsTest : public MenuWorldTest {
protected:
    PanelSetting& OpenSettings() {
        menu().Setting();
        Seconds(1);
        return *menu().panelSetting;
    }
    // An unset reference counts as not shown. Only the object's own flag is read, not whether its
    // parents are active.
    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
};

TEST_F(SettingsTest, AFreshInstallShowsBothOnAndEachSwitchStoresBothItsKeys) {
    Launch();
    PanelSetting& panel = OpenSettings();
    EXPECT_TRUE(Shown(panel.soundEnableObj));
    EXPECT_FALSE(Shown(panel.soundDisableObj));
    EXPECT_TRUE(Shown(panel.musicEnableObj));
    panel.OnSoundButtonClick();
    // The two keys have opposite senses: the panel stores 1 for on, the controller stores 1 for
    // off. Reading with a default of 1 means the 0 can only come from a value that was written.
    EXPECT_EQ(PlayerPrefs::GetInt(PanelSetting::SoundKey, 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(SoundController::KeySound), 1);
    EXPECT_FALSE(SoundController::isSound);
    EXPECT_TRUE(Shown(panel.soundDisableObj));
    EXPECT_EQ(panel.soundButtonAnim->dialogAttackment, panel.SpriteSoundOff);
    panel.OnMusicButtonClick();
    EXPECT_EQ(PlayerPrefs::GetInt(PanelSetting::MusicKey, 1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(SoundController::KeyMusic), 1);
    EXPECT_FALSE(SoundController::isMusic);
    panel.OnMusicButtonClick();
    EXPECT_TRUE(PanelSetting::MusicEnable());
    EXPECT_TRUE(SoundController::isMusic);
    EXPECT_EQ(PlayerPrefs::GetInt(SoundController::KeyMusic), 0);
}

TEST_F(SettingsTest, ThePanelsSwitchesFollowTheSoundControllerAtStart) {
    PlayerPrefs::SetInt(SoundController::KeySound, 1);  // effects off, the panel's pair never written
    PlayerPrefs::SetInt(PanelSetting::MusicKey, 0);     // the panel's music off, the controller's on
    Launch();
    // The controller wins both disagreements. Its stored 1 turns the panel's sound off, and its
    // missing music key means on, overriding the 0 the panel had stored.
    EXPECT_FALSE(PanelSetting::SoundEnable());
    EXPECT_TRUE(PanelSetting::MusicEnable());
    PanelSetting& panel = OpenSettings();
    EXPECT_TRUE(Shown(panel.soundDisableObj));
    EXPECT_TRUE(Shown(panel.musicEnableObj));
}

// The panel's items fade in a moment after it opens: their pictures are made on workers on the
// frame it opens, and the frames that show them take them from there.
TEST_F(SettingsTest, ThePanelsItemsArePicturedWhileTheyAreStillHidden) {
    Launch(true, 1.5, 540, 960);
    auto renderer = engine::Renderer::CreateSoftware(540, 960);
    // These frames let the menu's own pictures settle, so the count taken next is a baseline for
    // what the panel adds.
    for (int i = 0; i < 10; ++i) {
        Frame();
        renderer->RenderFrame(world());
    }
    const size_t before = renderer->pendingRasters();
    menu().Setting();
    Frame();
    renderer->RenderFrame(world());
    EXPECT_GT(renderer->pendingRasters(), before) << "the items' pictures are being made";
    // Half a second of frames, enough for the items to appear and use the pictures made for them.
    for (int i = 0; i < 30; ++i) {
        Frame();
        renderer->RenderFrame(world());
    }
    EXPECT_LE(renderer->pendingRasters(), before) << "the items shown took them";
}

TEST_F(SettingsTest, ACloseCountsOnlyOnceThePanelIsOpen) {
    Launch();
    menu().Setting();
    Frame();
    // Only a frame after opening, so this close is dropped and not remembered: a second later the
    // panel is still up.
    menu().CloseSetting();
    Seconds(1);
    EXPECT_TRUE(menu().panelSetting->IsShown());
    menu().CloseSetting();
    Seconds(1);
    EXPECT_FALSE(menu().panelSetting->IsShown());
}

TEST_F(SettingsTest, ALanguageShowsAtOnceEverywhereAndHoldsAfterARestart) {
    Launch();
    PanelSetting& panel = OpenSettings();
    panel.OnLanguageButtonClick();
    Seconds(0.5);
    // A vertical scale of 1 is the fully unfolded list.
    EXPECT_FLOAT_EQ(panel.languageBar->transform().localScale().y, 1);
    panel.ChangeLanguage("Thai");
    Frame();
    EXPECT_EQ(Localization::CurrentLanguage(), "Thai");
    EXPECT_EQ(SectionSettings::CurrentLanguage(), "Thai");
    EXPECT_EQ(panel.currentLanguage, Language::Thai);
    // The label is translated, but the language is named in its own script.
    EXPECT_EQ(panel.languageText->text, Localization::GetTranslation("UI_Language") + " ไทย");
    // The mark for the current language moves under the chosen row, as that row's first child.
    EXPECT_EQ(panel.currentLanguageImg->transform().parent(), &panel.thaiObj->transform());
    EXPECT_EQ(panel.currentLanguageImg->transform().GetSiblingIndex(), 0);
    const engine::Text* lock = menu().textLockOnline->GetComponent<engine::Text>();
    EXPECT_EQ(lock->text, Localization::GetTranslation("UI_OnlineLocked"));
    // Rules out a translation that merely falls back to the English line.
    EXPECT_NE(lock->text, "Win level 10 to unlock");
    // Puts the running language back to English without touching the stored choice, so Thai after
    // the relaunch can only come from storage.
    Localization::SetCurrentLanguage("English");
    Relaunch();
    EXPECT_EQ(Localization::CurrentLanguage(), "Thai");
}

TEST_F(SettingsTest, ALanguageTheTranslationsLackChangesNothingOnThePanel) {
    ContentTestFolder folder;
    // The folder holds one term in English and Thai only, which makes Japanese a language the
    // translations lack.
    folder.WriteJson("Localization/UI.json",
                     {{"terms", {{"UI_Language", {{"English", "Language"}, {"Thai", "ภาษา"}}}}}});
    folder.UseLocalisation();
    engine::GameObject* object = engine::GameObject::Create("PanelSetting");
    auto* panel = object->AddComponent<PanelSetting>();
    // The panel is built by hand with just its label, so changing the language must work while its
    // other references are unset.
    panel->languageText = object->AddComponent<engine::Text>();
    panel->ChangeLanguage("Japanese");
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_FALSE(PlayerPrefs::HasKey(SectionSettings::CurrentLanguageKey));
    EXPECT_EQ(panel->currentLanguage, Language::English);
    EXPECT_EQ(panel->languageText->text, "Language English");
    // The same panel accepts Thai, which shows that the refusal above was about the language and
    // not the bare panel.
    panel->ChangeLanguage("Thai");
    EXPECT_EQ(panel->languageText->text, "ภาษา ไทย");
}

TEST_F(SettingsTest, AStoredNameThatIsNoLanguageShowsTheLanguageInForce) {
    // No language has this name, so the panel must fall back to the one in force, English, for its
    // value, its label and its mark.
    PlayerPrefs::SetString(SectionSettings::CurrentLanguageKey, "Klingon");
    Launch();
    PanelSetting& panel = OpenSettings();
    EXPECT_EQ(panel.currentLanguage, Language::English);
    EXPECT_EQ(panel.languageText->text, "Language English");
    EXPECT_EQ(panel.currentLanguageImg->transform().parent(), &panel.englishObj->transform());
}

TEST_F(SettingsTest, TheLinksOpenOnlyWebAddressesThroughTheBridge) {
    Launch();
    PanelSetting& panel = OpenSettings();
    engine::Log::TakeRecentLines();
    panel.OnFacebookButtonClick();
    panel.OnInstagramButtonClick();
    panel.OnTwitterButtonClick();
    panel.OnRateButtonClick();
    int opened = 0;
    // Each comparison adds 1 for a line that reports an opened address and 0 for others, so the
    // four clicks must give exactly 4.
    for (const auto& line : engine::Log::TakeRecentLines()) opened += line.text.find("open URL") != std::string::npos;
    EXPECT_EQ(opened, 4);
}

TEST(LanguageNamesTest, EachLanguageCarriesItsOwnName) {
    EXPECT_EQ(LanguageNames::OwnName("Vietnamese"), "Tiếng việt");
    EXPECT_EQ(LanguageNames::OwnName("Japanese"), "日本語");
    // An unknown name comes back unchanged, whereas FromName below gives an empty result and is
    // strict about capitals.
    EXPECT_EQ(LanguageNames::OwnName("Klingon"), "Klingon");
    EXPECT_EQ(LanguageNames::FromName("Spanish"), Language::Spanish);
    EXPECT_FALSE(LanguageNames::FromName("spanish").has_value());
}

class RatePromptTest : public MenuWorldTest {
protected:
    // Launches the menu anew on each call, so a prompt returned by an earlier call should not be
    // used after it.
    PanelRate& OpenPrompt() {
        Launch();
        PanelRate& prompt = *menu().panelRate;
        prompt.OnOpen();
        Seconds(1);
        return prompt;
    }
    static int LitStars(const PanelRate& prompt) {
        int lit = 0;
        for (const auto& star : prompt.listStar) lit += star->activeSelf();
        return lit;
    }
};

TEST_F(RatePromptTest, ConfirmWaitsForAStar) {
    PanelRate& prompt = OpenPrompt();
    EXPECT_FALSE(prompt.confirmButton->interactable());
    // Without a star the confirm does nothing at all: the prompt stays open and no rating is
    // stored.
    prompt.OnClickRateLevelMode();
    Seconds(1);
    EXPECT_TRUE(prompt.IsShown());
    EXPECT_FALSE(PanelRate::HasRate());
    prompt.OnClickStarButton(2);
    EXPECT_EQ(LitStars(prompt), 2);
    EXPECT_TRUE(prompt.confirmButton->interactable());
}

TEST_F(RatePromptTest, AConfirmedRatingEndsThePromptAndOnlyHighOnesOpenTheStore) {
    // The two ratings sit on either side of the limit: 4 opens the store page, 3 does not, and
    // both count as rated.
    for (int stars : {4, 3}) {
        SCOPED_TRACE(stars);
        PanelRate& prompt = OpenPrompt();
        prompt.OnClickStarButton(stars);
        engine::Log::TakeRecentLines();
        prompt.OnClickRateLevelMode();
        EXPECT_EQ(Logged("open URL"), stars > 3);
        EXPECT_TRUE(PanelRate::HasRate());
        Seconds(1);
        EXPECT_FALSE(prompt.IsShown());
        EXPECT_TRUE(prompt.panelThanksForRate->gameObject().activeSelf());
        // The thanks panel leaves by itself; it is up one second after the confirm and gone by the
        // fourth.
        Seconds(3);
        EXPECT_FALSE(prompt.panelThanksForRate->gameObject().activeSelf());
        prompt.OnOpen();
        Frame();
        EXPECT_FALSE(prompt.IsShown());
        // Without this the three-star round would start as already rated, and its prompt would not
        // open.
        PlayerPrefs::DeleteKey(PanelRate::RateKey);
        Restart();
    }
}

TEST_F(RatePromptTest, ClosingLeavesThePromptFreeToAskAgain) {
    PanelRate& prompt = OpenPrompt();
    // Stars chosen but never confirmed are dropped: nothing is stored, and the reopened prompt
    // starts with none lit.
    prompt.OnClickStarButton(5);
    prompt.OnClose();
    Seconds(1);
    EXPECT_FALSE(prompt.IsShown());
    EXPECT_FALSE(PanelRate::HasRate());
    prompt.OnOpen();
    Seconds(1);
    EXPECT_TRUE(prompt.IsShown());
    EXPECT_EQ(LitStars(prompt), 0);
}

}  // namespace
