#include "game/chapter/ChapterModeScroller.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/chapter/LevelManager.h"

void ChapterModeScroller::Configure() {
    // As many items as the journey has chapters, so the pager never rests on one that is missing.
    auto* levels = LevelMode::LevelManager::instance();
    SetSpacing(levels ? static_cast<int>(levels->chapterLevels.size()) : 1);
    const int chapter = levels ? levels->GetCurrentProcessingChapterIndex() : 0;
    itemIndex = nextIndex = std::clamp(chapter, 0, maxItems - 1);
    UpdateArrows();
}

void ChapterModeScroller::JumpToChapter(int chapter) {
    StopSnap();
    itemIndex = nextIndex = std::clamp(chapter, 0, maxItems - 1);
    UpdateArrows();
}

void ChapterModeScroller::OnLeftButtonClick() { Step(-1); }
void ChapterModeScroller::OnRightButtonClick() { Step(1); }

void ChapterModeScroller::Step(int by) {
    itemIndex = nextIndex = std::clamp(itemIndex + by, 0, maxItems - 1);
    SnapTo(itemIndex);
}

void ChapterModeScroller::UpdateArrows() {
    auto show = [](const engine::Ref<engine::GameObject>& button, bool shown) {
        if (button) button->SetActive(shown);
    };
    // Each arrow is shown exactly when there is a chapter on its side: an arrow left as it was at
    // an end could stay hidden for good (two chapters, or a jump from one end to the other).
    show(leftButton, itemIndex > 0);
    show(rightbutton, itemIndex < maxItems - 1);
}
