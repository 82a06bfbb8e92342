/*
 * Keeps the settings panel in step with the stored switches and the language in force. A switch
 * click flips the stored value, redraws from storage and then tells the SoundController, if there
 * is one. A language choice passes through ChangeLanguage and SetLanguage, after which
 * ShowLanguage redraws from what Localization reports, so a refused choice leaves no wrong label.
 * The language bar's vertical scale is both its fold animation and its open or closed state.
 */
#include "game/settings/PanelSetting.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "game/core/ComponentSlot.h"
#include "game/core/SectionSettings.h"
#include "game/core/SoundEffects.h"
#include "game/services/Bridge.h"
#include "game/settings/LanguageNames.h"
#include "game/sound/SoundController.h"

using engine::PlayerPrefs;

namespace {

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void ShowSwitch(SoundSettingAnim* anim, const std::string& attachment) {
    if (!anim) return;
    anim->dialogAttackment = attachment;
    anim->UpdateUI();
}

}  // namespace

bool PanelSetting::SoundEnable() { return PlayerPrefs::GetInt(SoundKey, 1) == 1; }
void PanelSetting::SoundEnable(bool on) { PlayerPrefs::SetInt(SoundKey, on ? 1 : 0); }
bool PanelSetting::MusicEnable() { return PlayerPrefs::GetInt(MusicKey, 1) == 1; }
void PanelSetting::MusicEnable(bool on) { PlayerPrefs::SetInt(MusicKey, on ? 1 : 0); }

// Writes only where the two differ: with 1 stored and isSound false, 0 is stored.
void PanelSetting::ReconcileSwitches() {
    if (SoundEnable() != SoundController::isSound) SoundEnable(SoundController::isSound);
    if (MusicEnable() != SoundController::isMusic) MusicEnable(SoundController::isMusic);
}

void PanelSetting::OnOpen() {
    if (IsShown()) return;
    OpenPanel();
    ShowSwitches();
    // The language in force: a stored name the translations lack was never applied.
    ShowLanguage(engine::Localization::CurrentLanguage());
}

void PanelSetting::OnClose() {
    // A close request during the opening animation is ignored.
    if (!isCompleteAnimOpen) return;
    if (languageBar) {
        // The fold tween is killed first, or it would go on changing the height after it is set to
        // zero. The bar is thus folded at the next opening.
        if (barFold_) barFold_->Kill();
        const engine::Vec3 scale = languageBar->transform().localScale();
        languageBar->transform().SetLocalScale({scale.x, 0, scale.z});
    }
    ClosePanel();
}

// Reads the stored values, so click handlers must store the new one before calling this.
void PanelSetting::ShowSwitches() {
    const bool sound = SoundEnable(), music = MusicEnable();
    SetShown(soundEnableObj, sound);
    SetShown(soundDisableObj, !sound);
    SetShown(musicEnableObj, music);
    SetShown(musicDisableObj, !music);
    ShowSwitch(soundButtonAnim.get(), sound ? SpriteSoundOn : SpriteSoundOff);
    ShowSwitch(musicButtonAnim.get(), music ? SpriteMusicOn : SpriteMusicOff);
}

void PanelSetting::OnSoundButtonClick() {
    const bool on = !SoundEnable();
    SoundEnable(on);
    ShowSwitches();
    if (SoundController* sound = SoundController::instance()) sound->TurnSound(on);
    // Requested after TurnSound, so the click effect falls under the new setting.
    if (auto* effects = ComponentSlot<SoundEffects>::Get()) effects->PlayRandomSfx("SFX_BUTTON");
}

void PanelSetting::OnMusicButtonClick() {
    const bool on = !MusicEnable();
    MusicEnable(on);
    ShowSwitches();
    if (SoundController* sound = SoundController::instance()) sound->TurnMusicBackGround(on);
}

void PanelSetting::OnLanguageButtonClick() {
    if (!languageBar) return;
    PlaceMarker();
    engine::Transform& bar = languageBar->transform();
    // Only a fully folded bar opens. A click in mid-animation, at height 0.4 for example, folds it
    // in either direction.
    const float target = bar.localScale().y == 0 ? 1.f : 0.f;
    if (barFold_) barFold_->Kill();
    engine::Ref<engine::ScrollRect> scroll = languageScrollRect;
    // Each tween step puts the scroll position back to 1 while the bar's height changes. The Ref
    // is tested because the scroll area may be gone before the tween ends.
    barFold_ = engine::Tweens::DOScaleY(bar, target, kLanguageBarSeconds)->OnUpdate([scroll] {
        if (scroll) scroll->SetVerticalNormalizedPosition(1);
    });
}

void PanelSetting::ChangeLanguage(const std::string& name) {
    const auto language = LanguageNames::FromName(name);
    if (!language) return;
    SetLanguage(std::string(LanguageNames::Name(*language)));
    // Whatever happened, the panel shows the language in force.
    ShowLanguage(engine::Localization::CurrentLanguage());
}

// The check precedes both writes, so a language without translations changes neither the running
// language nor the stored one.
bool PanelSetting::SetLanguage(const std::string& name) {
    if (!engine::Localization::HasLanguage(name)) return false;
    engine::Localization::SetCurrentLanguage(name);
    SectionSettings::CurrentLanguage(name);
    return true;
}

void PanelSetting::ShowLanguage(const std::string& name) {
    // A name outside the seven leaves currentLanguage and the marker as they were, while the label
    // shows that name itself.
    if (const auto language = LanguageNames::FromName(name)) currentLanguage = *language;
    PlaceMarker();
    if (languageText) {
        languageText->text = engine::Localization::GetTranslation(languageTerms) + " " + LanguageNames::OwnName(name);
    }
}

PanelSetting::Obj PanelSetting::ButtonOf(Language language) const {
    switch (language) {
        case Language::English: return englishObj;
        case Language::Vietnamese: return vietnameseObj;
        case Language::Portuguese: return portugesObj;
        case Language::Russian: return russianObj;
        case Language::Spanish: return spanishObj;
        case Language::Thai: return thaiObj;
        case Language::Japanese: return japaneseObj;
    }
    // Reached only by a value outside the enum; PlaceMarker takes the empty reference as no
    // button.
    return {};
}

// One marker serves all the buttons by becoming a child of the current one, centred on it. If that
// button is not set, the marker stays under its present parent.
void PanelSetting::PlaceMarker() {
    if (!currentLanguageImg) return;
    engine::Transform& marker = currentLanguageImg->transform();
    if (Obj button = ButtonOf(currentLanguage)) {
        marker.SetParent(&button->transform(), false);
        marker.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        marker.SetAnchoredPosition({0, 0});
    }
    marker.SetAsFirstSibling();
    marker.SetLocalScale({1, 1, 1});
}

void PanelSetting::OnRateButtonClick() {
    if (Bridge* bridge = Bridge::instance()) bridge->btnRate();
}
void PanelSetting::OnFacebookButtonClick() {
    if (Bridge* bridge = Bridge::instance()) bridge->btnFacebook();
}
void PanelSetting::OnInstagramButtonClick() {
    if (Bridge* bridge = Bridge::instance()) bridge->btnInstagram();
}
void PanelSetting::OnTwitterButtonClick() {
    if (Bridge* bridge = Bridge::instance()) bridge->btnTwitter();
}

void PanelSetting::WriteState(nlohmann::json& out) const {
    AnimatedPanel::WriteState(out);
    out["currentLanguage"] = static_cast<int>(currentLanguage);
    out["SoundEnable"] = SoundEnable();
    out["MusicEnable"] = MusicEnable();
    // Any height above zero counts as open, including a bar still folding.
    out["languageBarOpen"] = languageBar && languageBar->transform().localScale().y > 0;
}
