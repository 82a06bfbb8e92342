#pragma once
#include <functional>

#include "core_test_world.h"
#include "engine/input/Input.h"
#include "engine/runtime/EngineServices.h"
#include "game/core/GameBootstrap.h"
#include "game/core/SectionSettings.h"
#include "game/services/ShowAds.h"
#include "scenes/SceneCatalog.h"

// A world that opens the chapter screen the way the game does, on the virtual clock.
class ChapterScreenWorldTest : public GameWorldTest {
protected:
    ~ChapterScreenWorldTest() override { engine::Input::Reset(); }

    // Opened by the fixture after construction, so that a test can store progress first.
    // `beforeGameWide` may make a game-wide object of its own first (ads with other settings).
    void OpenChapterScreen(int width = 1080, int height = 1920, const std::function<void()>& beforeGameWide = {}) {
        engine::Input::Reset();
        engine::Input::SetScreenSize(width, height);
        engine::EngineServices::Install(world());
        scenes::RegisterAll();
        if (beforeGameWide) beforeGameWide();
        GameBootstrap::CreateGameWideObjects();
        world().LoadSceneImmediately(SectionSettings::GamePlayLevelMode);
        Seconds(1.5);  // the curtain opens
    }

    // Frames with every report of the ad provider's thread delivered, as the game gets them.
    void AdSeconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            ShowAds::Instance()->provider().callbacks().WaitUntilIdle();
            Frame();
        }
    }
};
