#pragma once
#include "BenchScene.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/WinPopup.h"
#include "game/chapter/WinPopupScreen.h"
#include "game/core/ComponentSlot.h"
#include "game/core/SectionSettings.h"

// The chapter screen opened directly, on the virtual clock at 60 frames a second, its
// curtain open, laid out for a screen of the given size.
struct ChapterBenchScreen : BenchScene {
    static constexpr double kFrame = 1.0 / 60;
    // How long the win popup's opening is watched (up to its Next button and a little after),
    // and the most frames a win may take to open it.
    static constexpr double kPopupOpeningSeconds = 3.5;
    static constexpr int kWinFrameLimit = 60 * 10;

    explicit ChapterBenchScreen(int width = 1080, int height = 1920)
        : BenchScene(SectionSettings::GamePlayLevelMode, 90, width, height) {}
    GameChapterController& screen() const { return *GameChapterController::instance(); }
    WinPopup* popup() const {
        return dynamic_cast<WinPopup*>(const_cast<engine::Component*>(ComponentSlot<WinPopupScreen>::Owner()));
    }
    bool PopupShown() const { return popup() && popup()->IsShown(); }
};
