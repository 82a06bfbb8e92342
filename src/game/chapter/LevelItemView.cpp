/*
 * Drives one level button. Init copies a level in, and UpdateUI replaces that copy with the
 * manager's record before it redraws the number, animation and tick. A click on an open level goes
 * to the static Play, which switches the sound and hands the level to GameChapterController.
 */
#include "game/chapter/LevelItemView.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/LevelManager.h"
#include "game/sound/SoundController.h"

void LevelItemView::Init(const Level& shown) {
    level = shown;
    UpdateUI();
}

void LevelItemView::UpdateUI() {
    if (auto* levels = LevelMode::LevelManager::instance()) {
        // When the manager knows no level with this id, the copy given to Init stays in use.
        if (const Level* current = levels->GetLevel(level.id)) level = *current;
    }
    // Ids count from 0 and labels from 1, so id 9 shows as 10.
    if (levelIdText) levelIdText->text = std::to_string(level.id + 1);
    if (skeletonGraphic && skeletonGraphic->animationState()) {
        skeletonGraphic->animationState()->SetAnimation(0, IsOpen() ? unlockAnim : lockAnim, false);
    }
    if (tickObj) tickObj->SetActive(level.passed);
}

void LevelItemView::OnLevelButtonClick() {
    if (IsOpen()) Play(level);
}

void LevelItemView::Play(const Level& chosen) {
    auto* controller = GameChapterController::instance();
    if (!controller) return;
    if (auto* sounds = SoundController::instance()) {
        sounds->PlayIngameMusic();
        auto* levels = LevelMode::LevelManager::instance();
        // A chapter is ten levels, so id 23 looks up chapter 2.
        const ChapterLevels* chapter = levels ? levels->GetchapterLevel(chosen.id / 10) : nullptr;
        if (chapter && !chapter->stringSoundAnim.empty()) {
            sounds->StopAllSEF();
            sounds->StopSF(chapter->stringSoundAnim);
        }
    }
    controller->OnNextToLevel(chosen);
}

void LevelItemView::WriteState(nlohmann::json& out) const {
    out["level"] = level.id;
    out["passed"] = level.passed;
    out["open"] = IsOpen();
}
