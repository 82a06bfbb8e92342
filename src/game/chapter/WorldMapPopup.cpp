/*
 * Plays the globe part of a chapter's introduction as a chain of one-shot steps. OnOpen resets the
 * state and starts the spin. A skeleton event, or the time limit in Update, then leads to
 * StopGlobe, which schedules DropMarker, and the marker's "end_in" event reveals the continue
 * button. That button's active state is the gate for leaving, since OnClose and
 * _btnLoadSceneChapter both ask CanContinue. The flag isCheckEvent is what keeps the event and the
 * time limit from both stopping the globe.
 */
#include "game/chapter/WorldMapPopup.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Random.h"
#include "engine/tween/Tweens.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/LoadLevel.h"
#include "game/core/ComponentSlot.h"
#include "game/core/SectionSettings.h"
#include "game/core/SoundEffects.h"
#include "game/core/TaskUtil.h"
#include "game/sound/SoundController.h"

namespace {

using engine::Tweens;

constexpr float kFadeIn = 0.25f;
// Applied to the graphic, on top of the animation state's own scale, which stays at 1 while
// spinning and drops to 0 at the stop.
constexpr float kSpinTimeScale = 1.5f;
constexpr double kMarkerDelay = 0.5;
constexpr float kCityFadeIn = 0.8f;
constexpr int kBorderSwings = 10;

// Null when there is no loader or it holds no chapter, so callers test the result. The shared
// pointer keeps the record alive while they read it.
std::shared_ptr<const ChapterLevels> Chapter() {
    LoadLevel* loader = LoadLevel::instance();
    return loader ? loader->curentChapterLevel : nullptr;
}

}  // namespace

void WorldMapPopup::OnDestroy() {
    earthEvents_.Stop();
    markerEvents_.Stop();
    if (seq1) seq1->Kill();
}

float WorldMapPopup::Now() const { return static_cast<float>(engine::Time::time()); }

// FrameEarth 7 gives "stop_7". Without a chapter the name is "stop_0".
std::string WorldMapPopup::StopEventName() const {
    auto chapter = Chapter();
    return "stop_" + std::to_string(chapter ? chapter->FrameEarth : 0);
}

// timeCurrent, taken here, is the start for both timeXoay and maxSpinSeconds, so it has to be set
// before ShowCountry(true) arms isCheckEvent. Hiding the button makes CanContinue false until the
// marker has landed.
void WorldMapPopup::OnOpen() {
    isCheckEvent = false;
    closing_ = false;
    currentIdChapter = SectionSettings::LastChapter();
    currrentIdLevelInChapter = SectionSettings::CurrentIndexLevelInChapter();
    if (txttaptocontinue) txttaptocontinue->gameObject().SetActive(false);
    if (btnNextScene) btnNextScene->SetActive(false);
    timeCurrent = Now();
    if (txtLevelTittle) txtLevelTittle->text.clear();
    gameObject().SetActive(true);
    ShowCountry(true);
}

void WorldMapPopup::ShowAnimCountry() { ShowCountry(false); }

// A first showing rebuilds the globe, restarts its spin and arms the stop check. A later one only
// picks a new title, refreshes the country and repeats the fades, leaving the globe's animation
// state as it was.
void WorldMapPopup::ShowCountry(bool firstTime) {
    if (txtLevelTittle && !ListStringTitle.empty()) {
        // The pick is used as an index without a check, so the list's size is an upper bound that
        // must not be reached. The empty-list test above keeps the range from being empty.
        const int pick = engine::Random::Range(0, static_cast<int>(ListStringTitle.size()));
        txtLevelTittle->text = engine::Localization::GetTranslation(ListStringTitle[static_cast<size_t>(pick)]);
    }
    auto chapter = Chapter();
    if (txtCountry) txtCountry->text = chapter ? chapter->Country : std::string();
    if (group) group->alpha = 0;
    if (AnimEarth) {
        AnimEarth->color = AnimEarth->color.WithAlpha(0);
        if (firstTime) {
            AnimEarth->skeletonDataAsset = dataAnimEarth;
            AnimEarth->Initialize(true);
            AnimEarth->timeScale = 1;
        }
        Tweens::DOFade(*AnimEarth, 1, kFadeIn);
        // One listener is enough across repeated showings; a second would deliver each event
        // twice. OnClose stops it, so the next opening listens anew.
        if (!earthEvents_.listening()) {
            engine::Ref<WorldMapPopup> self(this);
            earthEvents_.Listen(AnimEarth.get(), [self](const std::string& name) { if (self) self->HandleEvent(name); });
        }
        if (firstTime) {
            if (auto* state = AnimEarth->animationState()) {
                // StopGlobe leaves the state's time scale at 0, so it goes back to 1 here, or a
                // reopened globe could stand still.
                state->ClearTracks();
                state->SetTimeScale(1);
                state->SetAnimation(0, "xoay", true);
            }
            if (auto* skeleton = AnimEarth->skeleton()) skeleton->SetToSetupPose();
            AnimEarth->ApplyPose();
        }
        AnimEarth->timeScale = kSpinTimeScale;
    }
    if (group) Tweens::DOFade(*group, 1, kFadeIn);
    // Armed only for a first showing; ShowAnimCountry never restarts the stop check.
    if (firstTime) isCheckEvent = true;
    if (imageBoder) {
        // The earlier swing is killed first so that two tweens don't turn the same border. An even
        // number of yoyo runs brings it back to its starting angle.
        if (seq1) seq1->Kill();
        seq1 = Tweens::DORotate(imageBoder->transform(), 0, 0.5f)->SetLoops(kBorderSwings, engine::LoopType::Yoyo);
    }
    if (AnimCheckPoint) AnimCheckPoint->gameObject().SetActive(false);
}

void WorldMapPopup::Update() {
    // A chapter whose stop never comes round still gets its marker and its way on.
    if (isCheckEvent && Now() - timeCurrent >= maxSpinSeconds) StopGlobe();
}

void WorldMapPopup::HandleEvent(const std::string& eventName) {
    // Stops that pass too early are ignored and the looping spin carries on. With timeXoay at 2.5,
    // a matching event at 1.8 seconds does nothing, while one at 3.1 seconds stops the globe.
    if (Now() - timeCurrent < timeXoay || !isCheckEvent) return;
    if (eventName == StopEventName()) StopGlobe();
}

void WorldMapPopup::StopGlobe() {
    // Cleared first, so neither another event nor the time limit in Update can stop the globe a
    // second time.
    isCheckEvent = false;
    if (AnimEarth && AnimEarth->animationState()) AnimEarth->animationState()->SetTimeScale(0);
    // A drop still pending from an earlier stop is cancelled, leaving one marker drop at a time.
    StopRoutine(drop_);
    drop_ = TaskUtil::Delay(*this, [this] { DropMarker(); }, kMarkerDelay);
}

void WorldMapPopup::DropMarker() {
    auto chapter = Chapter();
    if (AnimCheckPoint) {
        AnimCheckPoint->gameObject().SetActive(true);
        // Without a chapter the marker still appears, at whatever position it already had.
        if (chapter) AnimCheckPoint->transform().SetLocalPosition({chapter->potisionCountryX, chapter->potisionCountryY, 0});
    }
    if (auto* sound = ComponentSlot<SoundEffects>::Get()) sound->PlayRandomSfx("LocationPopup");
    if (txtCity) {
        txtCity->color = txtCity->color.WithAlpha(0);
        txtCity->text = chapter && !chapter->ListCity.empty() ? chapter->ListCity.front() : std::string();
        Tweens::DOFade(*txtCity, 1, kCityFadeIn);
    }
    if (AnimCheckPoint) {
        // The listener is attached before "in" starts, because its "end_in" event is what brings
        // the continue button.
        if (!markerEvents_.listening()) {
            engine::Ref<WorldMapPopup> self(this);
            markerEvents_.Listen(AnimCheckPoint.get(), [self](const std::string& name) { if (self) self->OnMarkerEvent(name); });
        }
        if (auto* state = AnimCheckPoint->animationState()) state->SetAnimation(0, "in", false);
    } else {
        // With no marker there is no event to wait for, so its last step is run directly;
        // otherwise the player could never go on.
        OnMarkerEvent("end_in");
    }
    if (seq1) seq1->Kill();
}

void WorldMapPopup::OnMarkerEvent(const std::string& eventName) {
    if (eventName != "end_in") return;
    if (AnimCheckPoint && AnimCheckPoint->animationState()) AnimCheckPoint->animationState()->SetAnimation(0, "idle", true);
    // Brings the city name to full opacity almost at once, in case its slower fade is still
    // running.
    if (txtCity) Tweens::DOFade(*txtCity, 1, 0.05f);
    if (txttaptocontinue) txttaptocontinue->gameObject().SetActive(true);
    if (btnNextScene) btnNextScene->SetActive(true);
}

void WorldMapPopup::OnClose() {
    // Opened from the main menu, the map's way on is the chapter scene itself.
    if (loadSceneChapter) {
        _btnLoadSceneChapter();
        return;
    }
    // closing_ stays set until the next OnOpen, so repeated taps while the curtain moves start
    // only one NextLevel.
    if (closing_ || !CanContinue()) return;
    closing_ = true;
    auto* controller = GameChapterController::instance();
    engine::Ref<WorldMapPopup> self(this);
    // Shared by both ways out below. The popup may be gone by the time a curtain calls back, hence
    // the check of self before anything is touched.
    auto next = [self, controller] {
        if (!self) return;
        self->earthEvents_.Stop();
        if (self->backdrop) self->backdrop->SetActive(false);
        if (controller) controller->NextLevel();
        self->gameObject().SetActive(false);
        if (auto* sounds = SoundController::instance()) sounds->PlayIngameMusic();
    };
    if (controller && controller->fadeScene5) {
        engine::Ref<FadeScene5> curtain = controller->fadeScene5;
        // The switch to the next level waits for the curtain's callback, so it happens out of
        // sight; without a curtain it happens immediately.
        curtain->EndFadeScene([next, curtain] {
            if (curtain) curtain->StartFadeScene(nullptr);
            next();
        });
    } else {
        next();
    }
}

void WorldMapPopup::_btnLoadSceneChapter() {
    if (isRunLoadScene || !CanContinue()) return;
    // Set before the callback runs, so a second tap during loading is ignored.
    isRunLoadScene = true;
    if (loadSceneChapter) loadSceneChapter();
}

void WorldMapPopup::WriteState(nlohmann::json& out) const {
    out["isCheckEvent"] = isCheckEvent;
    out["isRunLoadScene"] = isRunLoadScene;
    out["currentIdChapter"] = currentIdChapter;
    out["stopEvent"] = StopEventName();
    out["canContinue"] = CanContinue();
    // This is the state's scale: 1 while spinning and 0 once stopped, not the graphic's 1.5.
    if (AnimEarth && AnimEarth->animationState()) out["earthTimeScale"] = AnimEarth->animationState()->timeScale();
}
