/*
 * Plays a chapter's animation and hands over to the world map. Both entries run through Open,
 * which resets the state of the last showing, starts the animation and listens for its events. The
 * frontier level's event or the skip button then leads to Leave, which fades out, stores that the
 * chapter's introduction was shown and opens the map. fromMenu_ picks the exit, and leaving_ lets
 * one exit through per opening.
 */
#include "game/chapter/LevelAnimationPopup.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/RenderPrefetch.h"
#include "engine/tween/Tweens.h"
#include "game/chapter/LoadLevel.h"
#include "game/chapter/WorldMapPopup.h"
#include "game/core/ComponentSlot.h"
#include "game/core/SectionSettings.h"
#include "game/core/TaskUtil.h"
#include "game/sound/SoundController.h"

namespace {

using engine::Tweens;

constexpr float kAnimFadeIn = 0.5f, kGroupFadeIn = 0.5f;
// The group's fade is the longer one, and Leave finishes on it, so the animation has faded by the
// time the popup is hidden.
constexpr float kAnimFadeOut = 0.35f, kGroupFadeOut = 0.5f;

SoundController* Sounds() { return SoundController::instance(); }

}  // namespace

// Built shown, so that it wakes with its scene; it stays hidden until opened.
void LevelAnimationPopup::Awake() {
    ComponentSlot<ChapterIntroductionScreen>::Register(this, *this);
    gameObject().SetActive(false);
}

void LevelAnimationPopup::OnDestroy() {
    events_.Stop();
    ComponentSlot<ChapterIntroductionScreen>::Unregister(this);
}

void LevelAnimationPopup::OnOpen() {
    if (backdrop) backdrop->SetActive(true);
    Open(false);
}

void LevelAnimationPopup::ShowPanelLevelAnimationPopup() {
    if (onMenuEntry) onMenuEntry();
    Open(true);
}

void LevelAnimationPopup::PrepareToOpen() {
    engine::RenderPrefetch::Request(gameObject());
    if (worldMapPopup) engine::RenderPrefetch::Request(worldMapPopup->gameObject());
}

void LevelAnimationPopup::Open(bool fromMenu) {
    PrepareToOpen();
    fromMenu_ = fromMenu;
    leaving_ = false;
    // A delayed close still pending from an earlier opening would otherwise close this one.
    StopRoutine(slowClose_);
    if (auto* sounds = Sounds()) sounds->PlayAnimMusic();
    gameObject().SetActive(true);
    currentIdChapter = SectionSettings::LastChapter();
    currrentIdLevelInChapter = SectionSettings::CurrentIndexLevelInChapter();
    LoadLevel* loader = LoadLevel::instance();
    // Without a loader or chapter the animation is skipped, the name stays empty and OnMark
    // ignores events, which leaves the skip button as the way on.
    currentchapterLevel = loader ? loader->curentChapterLevel : nullptr;
    if (AnimLevel && loader && currentchapterLevel) {
        AnimLevel->color = AnimLevel->color.WithAlpha(0);
        AnimLevel->skeletonDataAsset = loader->GetSkeletonData(currentchapterLevel->typeAnimChapter);
        AnimLevel->Initialize(true);
        // The reference is tested on each event, so one that arrives after the popup is gone does
        // nothing.
        engine::Ref<LevelAnimationPopup> self(this);
        events_.Listen(AnimLevel.get(), [self](const std::string& name) { if (self) self->OnMark(name); });
        // Undoes the slowdown that a mark or a skip applied during an earlier opening.
        AnimLevel->timeScale = 1;
        if (auto* state = AnimLevel->animationState()) {
            state->SetTimeScale(1);
            state->SetAnimation(0, currentchapterLevel->NameAnim, false);
        }
        if (!currentchapterLevel->stringSoundAnim.empty()) {
            if (auto* sounds = Sounds()) {
                sounds->StopAllSEF();
                // Stopped before it is played, so that a tune still sounding doesn't overlap
                // itself.
                sounds->StopSF(currentchapterLevel->stringSoundAnim);
                sounds->PlaySoundName(currentchapterLevel->stringSoundAnim);
            }
        }
        Tweens::DOFade(*AnimLevel, 1, kAnimFadeIn);
    }
    if (txtNameChapter) txtNameChapter->text = currentchapterLevel ? currentchapterLevel->chaptername() : std::string();
    if (group) {
        group->alpha = 0;
        Tweens::DOFade(*group, 1, kGroupFadeIn);
    }
    if (btnSkip) btnSkip->SetActive(false);
    // A reveal pending from an earlier opening would show the button before this opening's own
    // delay is over.
    StopRoutine(skipButton_);
    engine::Ref<engine::GameObject> skip = btnSkip;
    skipButton_ = TaskUtil::Delay(*this, [skip] { if (skip) skip->SetActive(true); }, kSkipButtonDelay);
}

void LevelAnimationPopup::OnMark(const std::string& eventName) {
    if (leaving_ || !currentchapterLevel) return;
    // Marks are numbered from 1 and the level index from 0: index 4 waits for the type string
    // followed by "5". Marks of other levels pass by while the animation runs on.
    if (eventName != currentchapterLevel->TypeStringEvent + std::to_string(currrentIdLevelInChapter + 1)) return;
    if (AnimLevel && AnimLevel->animationState()) AnimLevel->animationState()->SetTimeScale(kSlowTimeScale);
    if (!currentchapterLevel->stringSoundAnim.empty()) StopChapterSound();
    StopRoutine(slowClose_);
    // With the defaults, a delay of 3 at time scale 0.05 moves the animation on by only about 0.15
    // before the popup leaves.
    slowClose_ = TaskUtil::Delay(*this, [this] {
        if (fromMenu_) LoadWorldMapPopup();
        else OnClose();
    }, timeSlow);
}

void LevelAnimationPopup::_btnSkipAnim() {
    // Each scene's skip leads to its own world map: the chapter screen has no menu behind it.
    if (fromMenu_) LoadWorldMapPopup();
    else OnClose();
    if (AnimLevel && AnimLevel->animationState()) AnimLevel->animationState()->SetTimeScale(kSlowTimeScale);
    // LoadWorldMapPopup leaves the sounds running, so a skip from the menu needs this call to
    // silence the tune.
    StopChapterSound();
}

void LevelAnimationPopup::OnClose() {
    Leave([](WorldMapPopup& map) { map.OnOpen(); }, true);
}

// Differs from OnClose only in not stopping the sounds; on the way through OnMark the chapter's
// tune has been stopped already.
void LevelAnimationPopup::LoadWorldMapPopup() {
    Leave([](WorldMapPopup& map) { map.OnOpen(); }, false);
}

void LevelAnimationPopup::Leave(std::function<void(WorldMapPopup&)> then, bool stopSounds) {
    // A skip during the slowdown and the delayed close can both arrive here; the first one wins,
    // so the map opens once.
    if (leaving_) return;
    leaving_ = true;
    StopRoutine(slowClose_);
    events_.Stop();
    if (AnimLevel) Tweens::DOFade(*AnimLevel, 0, kAnimFadeOut);
    if (stopSounds) StopChapterSound();
    engine::Ref<LevelAnimationPopup> self(this);
    auto finish = [self, then] {
        if (!self) return;
        // Written after a skip as well as after a full showing. The number is the current chapter
        // when the fade ends, so chapter 2 sets "SkipAnim2".
        SectionSettings::WriteBool("SkipAnim" + std::to_string(SectionSettings::CurrentChapter()), true);
        self->gameObject().SetActive(false);
        if (self->worldMapPopup) then(*self->worldMapPopup);
    };
    // Without a group there is no fade to wait for, so the popup hides and the map opens within
    // this call.
    if (group) Tweens::DOFade(*group, 0, kGroupFadeOut)->OnComplete(finish);
    else finish();
}

void LevelAnimationPopup::StopChapterSound() const {
    auto* sounds = Sounds();
    if (!sounds) return;
    sounds->StopAllSEF();
    if (currentchapterLevel && !currentchapterLevel->stringSoundAnim.empty()) sounds->StopSF(currentchapterLevel->stringSoundAnim);
}

void LevelAnimationPopup::WriteState(nlohmann::json& out) const {
    out["currentIdChapter"] = currentIdChapter;
    out["currrentIdLevelInChapter"] = currrentIdLevelInChapter;
    out["chapter"] = currentchapterLevel ? currentchapterLevel->id : -1;
    out["fromMenu"] = fromMenu_;
    out["leaving"] = leaving_;
}
