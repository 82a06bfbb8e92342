#pragma once
#include <memory>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/runtime/EngineServices.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/WinPopup.h"
#include "game/chapter/WinPopupScreen.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameBootstrap.h"
#include "game/core/SectionSettings.h"
#include "scenes/SceneCatalog.h"

// The chapter screen of a first launch on the virtual clock at 60 frames a second, its
// curtain open, laid out for a screen of the given size.
struct ChapterBenchScreen {
    static constexpr double kFrame = 1.0 / 60;
    // How long the win popup's opening is watched (up to its Next button and a little after),
    // and the most frames a win may take to open it.
    static constexpr double kPopupOpeningSeconds = 3.5;
    static constexpr int kWinFrameLimit = 60 * 10;
    std::unique_ptr<engine::World> world;

    explicit ChapterBenchScreen(int width = 1080, int height = 1920) {
        engine::PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
        world = std::make_unique<engine::World>();
        engine::Input::Reset();
        engine::Input::SetScreenSize(width, height);
        engine::EngineServices::Install(*world);
        scenes::RegisterAll();
        GameBootstrap::CreateGameWideObjects();
        world->LoadSceneImmediately(SectionSettings::GamePlayLevelMode);
        for (int i = 0; i < 90; ++i) world->Tick(kFrame);
    }
    GameChapterController& screen() const { return *GameChapterController::instance(); }
    WinPopup* popup() const {
        return dynamic_cast<WinPopup*>(const_cast<engine::Component*>(ComponentSlot<WinPopupScreen>::Owner()));
    }
    bool PopupShown() const { return popup() && popup()->IsShown(); }
};
