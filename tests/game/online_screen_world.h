#pragma once
#include "core_test_world.h"
#include "engine/input/Input.h"
#include "engine/runtime/EngineServices.h"
#include "game/core/GameBootstrap.h"
#include "game/core/SectionSettings.h"
#include "game/online/GameController.h"
#include "game/online/LevelManager.h"
#include "game/online/TimeUp.h"
#include "game/online/UsersController.h"
#include "scenes/SceneCatalog.h"

// A world that opens the Online mode screen the way the game does, on the virtual clock.
class OnlineScreenWorldTest : public GameWorldTest {
protected:
    ~OnlineScreenWorldTest() override { engine::Input::Reset(); }

    // Opened by the test, so that it can store preferences first.
    void OpenOnlineScreen() {
        engine::Input::Reset();
        engine::Input::SetScreenSize(1080, 1920);
        engine::EngineServices::Install(world());
        scenes::RegisterAll();
        GameBootstrap::CreateGameWideObjects();
        world().LoadSceneImmediately(SectionSettings::GamePlay);
        Frame();
    }

    GameController& game() { return *GameController::instance(); }
    LevelManager& words() { return *LevelManager::instance(); }
    UsersController& users() { return *UsersController::instance(); }
    TimeUp& clock() { return *TimeUp::instance(); }
};
