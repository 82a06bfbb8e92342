#pragma once
#include "core_test_world.h"
#include "engine/input/Input.h"
#include "engine/runtime/EngineServices.h"
#include "game/core/GameBootstrap.h"
#include "game/core/SectionSettings.h"
#include "scenes/SceneCatalog.h"

// A world that opens the chapter screen the way the game does, on the virtual clock.
class ChapterScreenWorldTest : public GameWorldTest {
protected:
    ~ChapterScreenWorldTest() override { engine::Input::Reset(); }

    // Opened by the fixture after construction, so that a test can store progress first.
    void OpenChapterScreen(int width = 1080, int height = 1920) {
        engine::Input::Reset();
        engine::Input::SetScreenSize(width, height);
        engine::EngineServices::Install(world());
        scenes::RegisterAll();
        GameBootstrap::CreateGameWideObjects();
        world().LoadSceneImmediately(SectionSettings::GamePlayLevelMode);
        Seconds(1.5);  // the curtain opens
    }
};
