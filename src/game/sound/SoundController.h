#pragma once
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicSource.h"
#include "engine/core/Component.h"
#include "game/core/SoundEffects.h"
#include "game/drawing/DrawingSounds.h"

namespace engine {
class AudioLibrary;
}

// The game's music and sound effects, for the whole run. Music plays on one music source, one
// clip at a time, repeated by a routine; effects play on a pool of sources that only grows.
// Two stored switches silence effects and music. A second controller made by a later scene
// destroys its own object.
class SoundController : public engine::Component, public SoundEffects, public DrawingSounds {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    static inline bool isSound = true;
    static inline bool isMusic = true;
    // Stored 0 while the switch is on, 1 while it is off.
    static constexpr const char* KeySound = "isSound6";
    static constexpr const char* KeyMusic = "isMusic6";

    engine::MusicSource* bgSoundSource = nullptr;
    std::vector<Clip> ListbgMainMenu, ListbgIngame, ListbgLoadding, ListbgAnim, ListbgIngameOnline;
    float volumeBgMain = 1, volumeBgIngame = 1, volumeBgLoading = 1, volumeBgAnim = 1, volumeBgOnline = 1;

    Clip SFX_BUTTON, SFX_COIN, SFX_COMPLETED, SFX_DRAWING, SFX_ERASER, SFX_GAMESTART, SFX_HINT, SFX_LEVELUP,
        SFX_LOSE, SFX_NEWWORD1, SFX_NEWWORD2, SFX_SUCCESS, SFX_TIKTOK_TIMEUP, SFX_TIMEUP, SFX_UNLOCKLOOT, SFX_WIN,
        SFX_SKIP, UI_SCREENSWITCH, b_1_long, b_1_short, circle1_1, circle1_2, help_1, love_1, song_1, star_1, z_1,
        LocationPopup, Offline_resault, Online_resault, TutorialNotification, Pen_ballpoint, Pen_Brush_painter,
        Pen_Candy_lipstick, Pen_Marker, Pen_Rainbow, Pen_RollerBall;

    // Chapter-animation sounds, found by clip name.
    std::vector<Clip> ListSoundAnim;
    std::vector<engine::AudioSource*> audioSources;
    float timeFadeMusic = 1;

    static SoundController* instance();
    // Every effect clip the controller holds by name, in the order of the fields above.
    static const std::vector<std::string_view>& EffectClipNames();
    // The effect clip of that name (a field above or a chapter sound); none when unknown.
    Clip ClipNamed(std::string_view name) const;

    // Switches.
    void TurnSound(bool on);
    void TurnMusicBackGround(bool on);

    // Music.
    void PlayMusicBg(const Clip& clip, float volume);
    void PlayMusicBgNoLoop(const Clip& clip, float volume);
    void FadeMusic(float volume, float seconds);
    // The music of each occasion: the first clip of its list at its volume.
    void PlayMainMenuMusic() { PlayMusicBg(First(ListbgMainMenu), volumeBgMain); }
    void PlayIngameMusic() { PlayMusicBg(First(ListbgIngame), volumeBgIngame); }
    void PlayLoadingMusic() { PlayMusicBg(First(ListbgLoadding), volumeBgLoading); }
    void PlayAnimMusic() { PlayMusicBg(First(ListbgAnim), volumeBgAnim); }
    void PlayOnlineMusic() { PlayMusicBg(First(ListbgIngameOnline), volumeBgOnline); }

    // Effects, each from the start on a free source.
    void PlayRandomSfx(const std::vector<Clip>& clips);
    void PlayRandomSfx(const Clip& clip);
    void PlayRandomSfx(const Clip& clip, float volume);
    void PlayRandomSfx(std::string_view clipName) override;
    // Effects that are never doubled or restarted while they play.
    void PlaySfxIsExist(const Clip& clip);
    void PlaySfxIsExist(const Clip& clip, float volume);
    void PlaySfxIsExist(const std::vector<Clip>& clips);
    void PlaySfxIsExist(const std::vector<Clip>& clips, float volume);
    void PlaySfxIsExist(std::string_view clipName) override;
    // As PlaySfxIsExist, from `percent` of the clip's length.
    void PlaySoundSchedule(const Clip& clip, float percent);
    void PlaySoundSchedule(std::string_view clipName, float percent);
    // A chapter sound by name, after stopping every effect.
    void PlaySoundName(std::string_view name);
    // Effects that hold the music back at 0.3 while they play.
    void FadeMusic(const Clip& clip);
    void FadeMusic(const Clip& clip, float volume);

    // Stopping effects (also while effects are off).
    void StopSF(const Clip& clip);
    void StopSF(std::string_view clipName) override;
    void StopAllSEF();
    void StopSoundName(std::string_view name);

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "SoundController"; }
    void WriteState(nlohmann::json& out) const override;

private:
    static Clip First(const std::vector<Clip>& clips) { return clips.empty() ? nullptr : clips.front(); }
    static const Clip& RandomOf(const std::vector<Clip>& clips);

    void TakeClips(const engine::AudioLibrary& library);
    void StartMusicRoutine(engine::Routine routine);
    engine::Routine LoopMusic(Clip clip, float volume);
    engine::Routine PlayMusicOnce(Clip clip, float volume);
    engine::Routine RaiseMusicAfter(double seconds);

    void PlayUnlessPlaying(const Clip& clip, std::optional<float> volume, double fromSeconds);
    void PlayOnFreeSource(const Clip& clip, std::optional<float> volume);
    void LowerMusicWhile(const Clip& clip, std::optional<float> volume);
    engine::AudioSource* FreeSource();
    engine::AudioSource* SourceHolding(const Clip& clip) const;
    Clip AnimClipNamed(std::string_view name) const;

    engine::RoutineHandle musicRoutine_;
    bool registered_ = false;
};
