#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/settings/Language.h"
#include "game/sound/SoundSettingAnim.h"
#include "game/ui/AnimatedPanel.h"

// The settings panel of the main menu: the sound and music switches, the fold-out bar of the
// seven interface languages and the links to the store page and the maker's social pages.
// Switches and language take effect and are stored at once.
class PanelSetting : public AnimatedPanel {
public:
    using Obj = engine::Ref<engine::GameObject>;

    // Stored booleans, 1 = on; missing means on.
    static constexpr const char* SoundKey = "SoundEnable";
    static constexpr const char* MusicKey = "MusicEnable";
    static constexpr float kLanguageBarSeconds = 0.25f;

    Obj soundEnableObj, soundDisableObj, musicEnableObj, musicDisableObj;
    engine::Ref<SoundSettingAnim> soundButtonAnim, musicButtonAnim;
    // The switch pictures, as attachments of the switches' skeleton.
    std::string SpriteSoundOn = "sound_on", SpriteSoundOff = "sound_off";
    std::string SpriteMusicOn = "music_on", SpriteMusicOff = "music_off";
    Obj languageBar;
    Obj englishObj, vietnameseObj, portugesObj, russianObj, spanishObj, thaiObj, japaneseObj;
    Obj currentLanguageImg;
    std::string languageTerms = "UI_Language";
    engine::Ref<engine::Text> languageText;
    engine::Ref<engine::ScrollRect> languageScrollRect;
    Language currentLanguage = Language::English;

    static bool SoundEnable();
    static void SoundEnable(bool on);
    static bool MusicEnable();
    static void MusicEnable(bool on);
    // The panel's pair follows the sound controller's, which is what the player hears.
    static void ReconcileSwitches();

    void OnOpen();
    void OnClose();
    void OnSoundButtonClick();
    void OnMusicButtonClick();
    void OnLanguageButtonClick();
    // A language button passes its Language member's name ("Thai").
    void ChangeLanguage(const std::string& name);
    // Applies and stores a language the translations have; false changes nothing.
    bool SetLanguage(const std::string& name);
    void OnRateButtonClick();
    void OnFacebookButtonClick();
    void OnInstagramButtonClick();
    void OnTwitterButtonClick();

    std::string TypeName() const override { return "PanelSetting"; }
    void WriteState(nlohmann::json& out) const override;

protected:
    void OnEscape() override { OnClose(); }

private:
    void ShowSwitches();
    void ShowLanguage(const std::string& name);
    void PlaceMarker();
    Obj ButtonOf(Language language) const;
    engine::TweenPtr barFold_;
};
