/*
 * Binds a card to one chapter and poses its animation at the point the player has reached. Init
 * copies the record and fills texts, buttons and skeleton, then SetAnimTrackTime picks between a
 * looping animation for a passed chapter and a held pose for an unfinished one. From there the
 * skeleton's own events steer speed and sound through OnAnimationEvent. The optimize pair switches
 * the container and uses showInUI to act only on a change.
 */
#include "game/chapter/ChapterItemView.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "game/chapter/LevelManager.h"
#include "game/sound/SoundController.h"

namespace {

LevelMode::LevelManager* Levels() { return LevelMode::LevelManager::instance(); }
SoundController* Sounds() { return SoundController::instance(); }

// Nearly frozen: the picture of an unfinished chapter creeps, it does not play.
constexpr float kCreepTimeScale = 0.02f;
constexpr float kSlowTimeScale = 0.05f;

}  // namespace

void ChapterItemView::Init(int chapterId) {
    chapterIndex = chapterId;
    auto* levels = Levels();
    const ChapterLevels* record = levels ? levels->GetchapterLevel(chapterId) : nullptr;
    // The card keeps its own copy, so it doesn't depend on how long the manager's record lives.
    chapterLevel = record ? std::make_shared<const ChapterLevels>(*record) : nullptr;
    if (chapterNameText) chapterNameText->text = levels ? levels->GetChapterName(chapterId) : std::string();
    if (chapterNumberText)
        chapterNumberText->text = engine::Localization::GetTranslation("UI_Chapter") + " " + std::to_string(chapterId + 1);
    const auto inChapter = levels ? levels->LevelsWithChapter(chapterId) : std::vector<Level>{};
    for (size_t i = 0; i < levelsItemView.size(); ++i) {
        auto& button = levelsItemView[i];
        if (!button) continue;
        // Spare buttons are switched off: with ten buttons and seven levels, the last three
        // disappear.
        button->gameObject().SetActive(i < inChapter.size());
        if (i < inChapter.size()) button->Init(inChapter[i]);
    }
    if (skeletonGraphic && levels) {
        const std::string asset = levels->GetChapterDataAsset(chapterId);
        // An already valid skeleton with the same asset is kept, so a repeated Init doesn't
        // rebuild it.
        if (skeletonGraphic->skeletonDataAsset != asset || !skeletonGraphic->IsValid()) {
            skeletonGraphic->skeletonDataAsset = asset;
            skeletonGraphic->Initialize(true);
        }
    }
    inAnim = chapterLevel ? chapterLevel->NameAnim : std::string();
    SetAnimTrackTime(true);
    showInUI = true;
}

void ChapterItemView::SetAnimTrackTime(bool init) {
    // The old listener carries an earlier lastPassed, so it goes first, even when the checks below
    // end the method.
    events_.Stop();
    auto* levels = Levels();
    if (!skeletonGraphic || !skeletonGraphic->animationState() || !levels || !chapterLevel) return;
    const int lastPassed = levels->GetLastPassedLevelIndex(chapterIndex);
    const std::string prefix = chapterLevel->TypeStringEvent;
    // With lastPassed 3 the pose is taken at the event whose name is the prefix plus "4". If there
    // is no such event, trackTime keeps its former value.
    if (auto found = skeletonGraphic->skeletonData()->FindEventTime(inAnim, prefix + std::to_string(lastPassed + 1)))
        trackTime = *found;
    engine::AnimationState& state = *skeletonGraphic->animationState();
    state.SetTimeScale(1);
    if (IsPassed()) {
        state.SetAnimation(0, inAnim, true);
        skeletonGraphic->timeScale = 1;
        if (!init && HasSound()) RestartChapterSound();
    } else {
        if (auto entry = state.SetAnimation(0, inAnim, false)) entry->SetTrackTime(trackTime);
        // The pose is applied at once because init sets the speed to 0 on the next line.
        skeletonGraphic->ApplyPose();
        skeletonGraphic->timeScale = init ? 0.f : kCreepTimeScale;
        if (auto* sounds = Sounds()) sounds->StopAllSEF();
    }
    engine::Ref<ChapterItemView> self(this);
    events_.Listen(skeletonGraphic.get(), [self, lastPassed](const std::string& name) {
        if (self) self->OnAnimationEvent(name, lastPassed);
    });
}

// Holds an unfinished chapter between two events. With lastPassed 3, event 4 slows the state to
// 0.05 and event 5 stops it. At 9, the last of ten levels, nothing is left to hold at, and
// "end_anim" restarts the sound of a passed chapter instead.
void ChapterItemView::OnAnimationEvent(const std::string& name, int lastPassed) {
    if (!chapterLevel || !skeletonGraphic || !skeletonGraphic->animationState()) return;
    engine::AnimationState& state = *skeletonGraphic->animationState();
    const std::string& prefix = chapterLevel->TypeStringEvent;
    if (lastPassed != 9) {
        if (name == prefix + std::to_string(lastPassed + 1)) state.SetTimeScale(kSlowTimeScale);
        else if (name == prefix + std::to_string(lastPassed + 2)) state.SetTimeScale(0);
        return;
    }
    if (name == "end_anim" && IsPassed() && HasSound()) RestartChapterSound();
}

// Reads chapterLevel without a test, so callers check HasSound() first.
void ChapterItemView::RestartChapterSound() const {
    auto* sounds = Sounds();
    if (!sounds) return;
    sounds->StopAllSEF();
    sounds->StopSF(chapterLevel->stringSoundAnim);
    sounds->PlaySoundName(chapterLevel->stringSoundAnim);
}

void ChapterItemView::Show(bool init) {
    showInUI = true;
    SetAnimTrackTime(init);
}

void ChapterItemView::ShowByOptimize() {
    // Init leaves showInUI true, so this acts only after a Hide or HideByOptimize.
    if (showInUI) return;
    if (optimizeContainer) optimizeContainer->SetActive(true);
    SetAnimTrackTime(false);
    showInUI = true;
}

void ChapterItemView::HideByOptimize() {
    if (!showInUI) return;
    if (optimizeContainer) optimizeContainer->SetActive(false);
    showInUI = false;
    if (IsPassed() && HasSound()) {
        if (auto* sounds = Sounds()) sounds->StopSF(chapterLevel->stringSoundAnim);
    }
}

void ChapterItemView::UpdateUI() {
    for (auto& button : levelsItemView) {
        if (button) button->UpdateUI();
    }
}

bool ChapterItemView::IsPassed() const {
    auto* levels = Levels();
    // Without a level manager the chapter counts as not passed.
    return levels && levels->IsChapterHasPassed(chapterIndex);
}

void ChapterItemView::WriteState(nlohmann::json& out) const {
    out["chapterIndex"] = chapterIndex;
    out["inAnim"] = inAnim;
    out["trackTime"] = trackTime;
    out["showInUI"] = showInUI;
    out["passed"] = IsPassed();
}
