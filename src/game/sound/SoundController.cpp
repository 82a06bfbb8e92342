/*
 * Loads clips by name from the audio library, starts the main-menu music and serves requests for
 * music and effects. A music request replaces the one coroutine that drives bgSoundSource, unless
 * its clip is already playing. An effect request passes the isSound check and ends in
 * PlayOnFreeSource, which may overlap copies of a clip, or in PlayUnlessPlaying, which first looks
 * for a source holding it; both draw on audioSources. One table of member pointers serves loading,
 * lookup and state output. Awake has to come before the music methods, since it creates the source
 * they drive.
 */
#include "game/sound/SoundController.h"

#include <utility>

#include "engine/audio/AudioLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/core/ComponentSlot.h"
#include "game/core/SectionSettings.h"
#include "game/sound/SoundSettings.h"

using engine::InstancePolicy;
using engine::PlayerPrefs;
using engine::SingleInstance;

namespace {

using Field = SoundController::Clip SoundController::*;

// Ties a clip's name to the member that holds it, so that loops over the table can read or fill
// the members.
struct NamedField {
    std::string_view name;
    Field field;
};

// The member's own name becomes the text, so it is also the key asked of the audio library:
// renaming a member changes which clip it loads.
#define DOODLE_CLIP(name) NamedField{#name, &SoundController::name}
const std::vector<NamedField>& EffectFields() {
    static const std::vector<NamedField> fields{
        DOODLE_CLIP(SFX_BUTTON),       DOODLE_CLIP(SFX_COIN),          DOODLE_CLIP(SFX_COMPLETED),
        DOODLE_CLIP(SFX_DRAWING),      DOODLE_CLIP(SFX_ERASER),        DOODLE_CLIP(SFX_GAMESTART),
        DOODLE_CLIP(SFX_HINT),         DOODLE_CLIP(SFX_LEVELUP),       DOODLE_CLIP(SFX_LOSE),
        DOODLE_CLIP(SFX_NEWWORD1),     DOODLE_CLIP(SFX_NEWWORD2),      DOODLE_CLIP(SFX_SUCCESS),
        DOODLE_CLIP(SFX_TIKTOK_TIMEUP), DOODLE_CLIP(SFX_TIMEUP),       DOODLE_CLIP(SFX_UNLOCKLOOT),
        DOODLE_CLIP(SFX_WIN),          DOODLE_CLIP(SFX_SKIP),          DOODLE_CLIP(UI_SCREENSWITCH),
        DOODLE_CLIP(b_1_long),         DOODLE_CLIP(b_1_short),         DOODLE_CLIP(circle1_1),
        DOODLE_CLIP(circle1_2),        DOODLE_CLIP(help_1),            DOODLE_CLIP(love_1),
        DOODLE_CLIP(song_1),           DOODLE_CLIP(star_1),            DOODLE_CLIP(z_1),
        DOODLE_CLIP(LocationPopup),    DOODLE_CLIP(Offline_resault),   DOODLE_CLIP(Online_resault),
        DOODLE_CLIP(TutorialNotification), DOODLE_CLIP(Pen_ballpoint), DOODLE_CLIP(Pen_Brush_painter),
        DOODLE_CLIP(Pen_Candy_lipstick), DOODLE_CLIP(Pen_Marker),      DOODLE_CLIP(Pen_Rainbow),
        DOODLE_CLIP(Pen_RollerBall),
    };
    return fields;
}
#undef DOODLE_CLIP

// The music is held back this far while a lowering effect plays, and moves in this time.
constexpr float kLoweredMusic = 0.3f;
constexpr float kMusicFadeSeconds = 0.1f;

// Keeps the order of the names and drops those the library does not have, so the result can be
// shorter than the input. If the first name is missing, the next one found becomes the front clip,
// which is the one the music methods play.
std::vector<SoundController::Clip> ClipsNamed(const engine::AudioLibrary& library,
                                              const std::vector<std::string_view>& names) {
    std::vector<SoundController::Clip> clips;
    for (std::string_view name : names) {
        if (auto clip = library.Get(name)) clips.push_back(std::move(clip));
    }
    return clips;
}

// An absent clip is written as an empty name, which keeps its place in the lists that NamesOf
// builds.
std::string NameOf(const SoundController::Clip& clip) { return clip ? clip->name() : std::string(); }

nlohmann::json NamesOf(const std::vector<SoundController::Clip>& clips) {
    nlohmann::json names = nlohmann::json::array();
    for (const auto& clip : clips) names.push_back(NameOf(clip));
    return names;
}

}  // namespace

SoundController* SoundController::instance() { return SingleInstance<SoundController>::Get(); }

const std::vector<std::string_view>& SoundController::EffectClipNames() {
    // Built once, on the first call. The views point at string literals from the table, so they
    // stay valid for the whole run.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const NamedField& f : EffectFields()) out.push_back(f.name);
        return out;
    }();
    return names;
}

// Members are searched before the chapter sounds. The first matching member ends the search even
// if it holds no clip.
SoundController::Clip SoundController::ClipNamed(std::string_view name) const {
    for (const NamedField& f : EffectFields()) {
        if (f.name == name) return this->*f.field;
    }
    return AnimClipNamed(name);
}

SoundController::Clip SoundController::AnimClipNamed(std::string_view name) const {
    for (const Clip& clip : ListSoundAnim) {
        if (clip && clip->name() == name) return clip;
    }
    return nullptr;
}

void SoundController::Awake() {
    // A controller that fails to register stops here with registered_ still false, so it neither
    // starts music nor takes over the click handler.
    if (!SingleInstance<SoundController>::Register(this, InstancePolicy::DestroyDuplicate)) return;
    registered_ = true;
    engine::DontDestroyOnLoad(&gameObject());
    // Without a stored value the default 0 is read, and 0 means on, so both switches start on.
    isMusic = PlayerPrefs::GetInt(KeyMusic, 0) == 0;
    isSound = PlayerPrefs::GetInt(KeySound, 0) == 0;
    // The music source starts each clip again itself, so a clip started outside the music
    // routine (turning music back on) keeps going.
    bgSoundSource = gameObject().AddComponent<engine::MusicSource>();
    bgSoundSource->SetLoop(true);
    // Clips have to be in place before PlayMainMenuMusic below; with empty lists it would get no
    // clip and its routine would end at once.
    if (auto* audio = engine::AudioSystem::Current()) TakeClips(audio->library());
    // A role already filled (a test's stand-in) is left to the one filling it.
    if (!ComponentSlot<SoundEffects>::Get()) ComponentSlot<SoundEffects>::Register(this, *this);
    if (!ComponentSlot<DrawingSounds>::Get()) ComponentSlot<DrawingSounds>::Register(this, *this);
    // Every button press clicks.
    engine::Button::onAnyClick = [this] { PlayRandomSfx(SFX_BUTTON); };
    PlayMainMenuMusic();
}

void SoundController::OnDestroy() {
    // A duplicate did not register, so its destruction must leave the click handler and the roles
    // to the controller still in use.
    if (!registered_) return;
    engine::Button::onAnyClick = nullptr;
    ComponentSlot<SoundEffects>::Unregister(this);
    ComponentSlot<DrawingSounds>::Unregister(this);
    SingleInstance<SoundController>::Unregister(this);
}

// Fills the lists, the volumes and the named members. A member whose clip the library lacks stays
// empty, and the play methods skip empty clips.
void SoundController::TakeClips(const engine::AudioLibrary& library) {
    ListbgMainMenu = ClipsNamed(library, SoundSettings::bgMainMenu);
    ListbgIngame = ClipsNamed(library, SoundSettings::bgIngame);
    ListbgLoadding = ClipsNamed(library, SoundSettings::bgLoadding);
    ListbgAnim = ClipsNamed(library, SoundSettings::bgAnim);
    ListbgIngameOnline = ClipsNamed(library, SoundSettings::bgIngameOnline);
    volumeBgMain = SoundSettings::volumeBgMain;
    volumeBgIngame = SoundSettings::volumeBgIngame;
    volumeBgLoading = SoundSettings::volumeBgLoading;
    volumeBgAnim = SoundSettings::volumeBgAnim;
    volumeBgOnline = SoundSettings::volumeBgOnline;
    for (const NamedField& f : EffectFields()) this->*f.field = library.Get(f.name);
    ListSoundAnim = ClipsNamed(library, SoundSettings::soundAnim);
}

// Switches.

void SoundController::TurnSound(bool on) {
    // The flag is checked when an effect starts, so effects already sounding play on to their end.
    isSound = on;
    PlayerPrefs::SetInt(KeySound, on ? 0 : 1);
}

void SoundController::TurnMusicBackGround(bool on) {
    PlayerPrefs::SetInt(KeyMusic, on ? 0 : 1);
    // Has to be set before the music methods below run, because LoopMusic and PlayMusicOnce read
    // it and end at once while it is false.
    isMusic = on;
    if (!on) {
        if (bgSoundSource->IsPlaying()) bgSoundSource->Stop();
        // A routine left waiting could wake after music is back on and put its own clip back on
        // the source.
        StopRoutine(musicRoutine_);
        return;
    }
    if (bgSoundSource->IsPlaying()) return;
    // Resumes the clip the source still has. The scene's music is then requested: if it is that
    // same clip, PlayMusicBg just sets the volume, otherwise a new routine swaps the clip.
    bgSoundSource->Play();
    const std::string& scene = engine::World::Current()->activeSceneName();
    if (scene == SectionSettings::MainMenu) {
        PlayMainMenuMusic();
    } else if (scene == SectionSettings::GamePlayLevelMode) {
        PlayIngameMusic();
    } else {
        PlayOnlineMusic();
    }
}

// Music.

void SoundController::PlayMusicBg(const Clip& clip, float volume) {
    // Asking again for the music that is playing must not start it over, so its position is kept
    // and the volume alone changes.
    if (bgSoundSource->IsPlaying() && bgSoundSource->clip() == clip) {
        bgSoundSource->SetVolume(volume);
        return;
    }
    StartMusicRoutine(LoopMusic(clip, volume));
}

// For music that gives way to the in-game music after one length of the clip; PlayMusicOnce makes
// that change. If the clip is already playing, the volume is set and no new routine starts.
void SoundController::PlayMusicBgNoLoop(const Clip& clip, float volume) {
    if (bgSoundSource->IsPlaying() && bgSoundSource->clip() == clip) {
        bgSoundSource->SetVolume(volume);
        return;
    }
    StartMusicRoutine(PlayMusicOnce(clip, volume));
}

// The old routine is stopped before its handle is overwritten; otherwise two routines would
// compete for the one music source.
void SoundController::StartMusicRoutine(engine::Routine routine) {
    StopRoutine(musicRoutine_);
    musicRoutine_ = StartRoutine(std::move(routine));
}

// The clip is taken by value because the coroutine outlives the call that starts it, and callers
// such as PlayMainMenuMusic pass a temporary.
engine::Routine SoundController::LoopMusic(Clip clip, float volume) {
    if (!clip) co_return;
    while (isMusic) {
        // The source loops the clip itself; starting it again on a frame boundary would
        // repeat a few milliseconds at every pass.
        if (!bgSoundSource->IsPlaying() || bgSoundSource->clip() != clip) {
            bgSoundSource->SetClip(clip);
            bgSoundSource->Play();
        }
        bgSoundSource->SetVolume(volume);
        // Wakes once per clip length. With a 60-second clip at volume 0.6, the pass at 60 seconds
        // normally finds it still playing and just sets 0.6 again; if the source has stopped or
        // holds another clip, this one is started.
        co_await engine::WaitRealSeconds{clip->lengthSeconds()};
    }
}

engine::Routine SoundController::PlayMusicOnce(Clip clip, float volume) {
    // With no clip or with music off the routine ends here, without going on to the in-game music.
    if (!clip || !isMusic) co_return;
    bgSoundSource->SetClip(clip);
    bgSoundSource->Play();
    bgSoundSource->SetVolume(volume);
    co_await engine::WaitRealSeconds{clip->lengthSeconds()};
    // This routine ends here: forget its handle so that starting the next music leaves it be.
    musicRoutine_ = {};
    PlayIngameMusic();
}

void SoundController::FadeMusic(float volume, float seconds) {
    // While music is off the volume is left alone; the routine that starts music later sets its
    // own.
    if (!isMusic) return;
    engine::MusicSource* source = bgSoundSource;
    engine::Tweens::To<float>([source] { return source->volume(); },
                              [source](const float& v) { source->SetVolume(v); }, volume, seconds)
        ->SetEase(engine::Ease::Linear)
        ->SetTarget(source);
}

// Effects.

const SoundController::Clip& SoundController::RandomOf(const std::vector<Clip>& clips) {
    // The function returns a reference, so an empty list needs a lasting empty clip to refer to.
    // The play methods take it as nothing to play.
    static const Clip none;
    if (clips.empty()) return none;
    // The upper bound must be excluded by Range: three clips give an index of 0, 1 or 2.
    return clips[engine::Random::Range(0, static_cast<int>(clips.size()))];
}

// Takes an idle source without asking whether the clip is already sounding, so quick repeats
// overlap instead of being dropped.
void SoundController::PlayRandomSfx(const std::vector<Clip>& clips) {
    if (!isSound) return;
    PlayOnFreeSource(RandomOf(clips), std::nullopt);
}

void SoundController::PlayRandomSfx(const Clip& clip) {
    if (!isSound) return;
    PlayOnFreeSource(clip, std::nullopt);
}

void SoundController::PlayRandomSfx(const Clip& clip, float volume) {
    if (!isSound) return;
    PlayOnFreeSource(clip, volume);
}

// An unknown name yields an empty clip, which plays nothing.
void SoundController::PlayRandomSfx(std::string_view clipName) { PlayRandomSfx(ClipNamed(clipName)); }

void SoundController::PlaySfxIsExist(const Clip& clip) {
    if (!isSound) return;
    PlayUnlessPlaying(clip, std::nullopt, 0);
}

void SoundController::PlaySfxIsExist(const Clip& clip, float volume) {
    if (!isSound) return;
    PlayUnlessPlaying(clip, volume, 0);
}

// The clip is chosen before the check for one already playing, so another clip of the same list
// may start beside the one that sounds.
void SoundController::PlaySfxIsExist(const std::vector<Clip>& clips) {
    if (!isSound) return;
    PlayUnlessPlaying(RandomOf(clips), std::nullopt, 0);
}

void SoundController::PlaySfxIsExist(const std::vector<Clip>& clips, float volume) {
    if (!isSound) return;
    PlayUnlessPlaying(RandomOf(clips), volume, 0);
}

void SoundController::PlaySfxIsExist(std::string_view clipName) { PlaySfxIsExist(ClipNamed(clipName)); }

void SoundController::PlaySoundSchedule(const Clip& clip, float percent) {
    // The clip is checked here because its length is read on the next line. A percent of 0.25 on
    // an 8-second clip starts it at 2 seconds, so the value is a fraction, not a number up to 100.
    if (!isSound || !clip) return;
    PlayUnlessPlaying(clip, std::nullopt, percent * clip->lengthSeconds());
}

void SoundController::PlaySoundSchedule(std::string_view clipName, float percent) {
    // Searches the chapter sounds alone; the name of an effect member finds nothing here.
    if (Clip clip = AnimClipNamed(clipName)) PlaySoundSchedule(clip, percent);
}

void SoundController::PlaySoundName(std::string_view name) {
    if (!isSound) return;
    Clip clip = AnimClipNamed(name);
    // Looked up before anything is stopped, so an unknown name leaves the current effects playing.
    if (!clip) return;
    StopAllSEF();
    PlaySfxIsExist(clip);
}

// With effects off the music is not lowered either, since no effect would sound over it.
void SoundController::FadeMusic(const Clip& clip) {
    if (!isSound) return;
    LowerMusicWhile(clip, std::nullopt);
}

void SoundController::FadeMusic(const Clip& clip, float volume) {
    if (!isSound) return;
    LowerMusicWhile(clip, volume);
}

// For a 4-second clip the music moves to 0.3 within 0.1 seconds, and after 4 seconds
// RaiseMusicAfter moves it to volumeBgIngame, 0.45 in the settings, again within 0.1 seconds.
void SoundController::LowerMusicWhile(const Clip& clip, std::optional<float> volume) {
    if (!clip) return;
    FadeMusic(kLoweredMusic, kMusicFadeSeconds);
    PlayUnlessPlaying(clip, volume, 0);
    StartRoutine(RaiseMusicAfter(clip->lengthSeconds()));
}

// The raise runs as a routine of its own, apart from musicRoutine_, so a change of music does not
// cancel it.
engine::Routine SoundController::RaiseMusicAfter(double seconds) {
    co_await engine::WaitSeconds{seconds};
    FadeMusic(volumeBgIngame, kMusicFadeSeconds);
}

// A source that already holds the clip is used again if idle, and if it is playing the request is
// dropped. A source is taken from the pool when none holds the clip.
void SoundController::PlayUnlessPlaying(const Clip& clip, std::optional<float> volume, double fromSeconds) {
    if (!clip) return;
    engine::AudioSource* source = SourceHolding(clip);
    if (source && source->IsPlaying()) return;
    if (!source) {
        source = FreeSource();
        source->SetClip(clip);
    }
    if (volume) source->SetVolume(*volume);
    source->PlayFrom(fromSeconds);
}

void SoundController::PlayOnFreeSource(const Clip& clip, std::optional<float> volume) {
    if (!clip) return;
    engine::AudioSource* source = FreeSource();
    source->SetClip(clip);
    if (volume) source->SetVolume(*volume);
    source->Play();
}

// Returns the first idle source and adds one when all are busy: with three playing, a fourth joins
// the pool. It therefore grows to the largest number of effects needed at once.
engine::AudioSource* SoundController::FreeSource() {
    for (engine::AudioSource* source : audioSources) {
        if (!source->IsPlaying()) return source;
    }
    engine::AudioSource* added = gameObject().AddComponent<engine::AudioSource>();
    // A looping source would keep playing and not become idle for reuse.
    added->SetLoop(false);
    audioSources.push_back(added);
    return added;
}

// Finds the first holder whether or not it is playing; the caller has to check that.
engine::AudioSource* SoundController::SourceHolding(const Clip& clip) const {
    for (engine::AudioSource* source : audioSources) {
        if (source->clip() == clip) return source;
    }
    return nullptr;
}

// Stopping.

void SoundController::StopSF(const Clip& clip) {
    // An empty clip would otherwise match sources that hold none.
    if (!clip) return;
    // Goes through the whole pool because PlayRandomSfx can have put the same clip on several
    // sources.
    for (engine::AudioSource* source : audioSources) {
        if (source->clip() == clip) source->Stop();
    }
}

void SoundController::StopSF(std::string_view clipName) { StopSF(ClipNamed(clipName)); }

// The music source is not in this pool, so music goes on.
void SoundController::StopAllSEF() {
    for (engine::AudioSource* source : audioSources) source->Stop();
}

void SoundController::StopSoundName(std::string_view name) {
    for (engine::AudioSource* source : audioSources) {
        if (source->clip() && source->clip()->name() == name) {
            source->Stop();
            return;
        }
    }
}

void SoundController::WriteState(nlohmann::json& out) const {
    out["isSound"] = isSound;
    out["isMusic"] = isMusic;
    out["KeySound"] = KeySound;
    out["KeyMusic"] = KeyMusic;
    // The music source is created in Awake, so the state can also be written before it exists.
    out["bgSoundSource"] = {{"clip", bgSoundSource ? NameOf(bgSoundSource->clip()) : std::string()},
                            {"playing", bgSoundSource && bgSoundSource->IsPlaying()},
                            {"volume", bgSoundSource ? bgSoundSource->volume() : 0.f}};
    out["ListbgMainMenu"] = NamesOf(ListbgMainMenu);
    out["ListbgIngame"] = NamesOf(ListbgIngame);
    out["ListbgLoadding"] = NamesOf(ListbgLoadding);
    out["ListbgAnim"] = NamesOf(ListbgAnim);
    out["ListbgIngameOnline"] = NamesOf(ListbgIngameOnline);
    out["volumeBgMain"] = volumeBgMain;
    out["volumeBgIngame"] = volumeBgIngame;
    out["volumeBgLoading"] = volumeBgLoading;
    out["volumeBgAnim"] = volumeBgAnim;
    out["volumeBgOnline"] = volumeBgOnline;
    for (const NamedField& f : EffectFields()) out[std::string(f.name)] = NameOf(this->*f.field);
    out["ListSoundAnim"] = NamesOf(ListSoundAnim);
    nlohmann::json sources = nlohmann::json::array();
    for (const engine::AudioSource* source : audioSources)
        sources.push_back({{"clip", NameOf(source->clip())}, {"playing", source->IsPlaying()}});
    out["audioSources"] = sources;
    out["timeFadeMusic"] = timeFadeMusic;
}
