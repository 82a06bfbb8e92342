#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/ui/SnapPager.h"

// The level list's pager: one item per chapter of the journey, arrow buttons either side, and
// it starts on the current level's chapter.
class ChapterModeScroller : public SnapPager {
public:
    engine::Ref<engine::GameObject> leftButton, rightbutton;

    void OnLeftButtonClick();
    void OnRightButtonClick();
    // Back on the current level's chapter, without gliding (the list opens there).
    void JumpToChapter(int chapter);

    std::string TypeName() const override { return "ChapterModeScroller"; }

protected:
    void Configure() override;
    void OnDragIndicators(bool) override {}
    void OnSnapEnded() override { UpdateArrows(); }

private:
    void Step(int by);
    void UpdateArrows();
};
