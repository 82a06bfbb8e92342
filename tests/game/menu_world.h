#pragma once
#include "core_test_world.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/TextInput.h"
#include "engine/platform/Application.h"
#include "engine/platform/Localization.h"
#include "engine/runtime/EngineServices.h"
#include "engine/ui/Button.h"
#include "game/core/GameBootstrap.h"
#include "game/core/MainMenuController.h"
#include "scenes/SceneCatalog.h"

// A world that opens the game at its main menu the way a launch does, on the virtual clock.
class MenuWorldTest : public GameWorldTest {
protected:
    ~MenuWorldTest() override {
        engine::Input::Reset();
        engine::TextInput::Reset();
        engine::Localization::SetCurrentLanguage("English");
    }

    // Stored progress is written before; a later launch has had its first launch already.
    void Launch(bool laterLaunch = true, double settleSeconds = 1.5, int width = 1080, int height = 1920) {
        if (laterLaunch) engine::PlayerPrefs::SetInt(MainMenuController::FirstOpent, 1);
        else engine::PlayerPrefs::DeleteKey(MainMenuController::FirstOpent);
        engine::Input::Reset();
        engine::Input::SetScreenSize(width, height);
        engine::Application::SetHeadless(true);  // links are logged, never opened
        engine::EngineServices::Install(world());
        scenes::RegisterAll();
        GameBootstrap::CreateGameWideObjects();
        world().LoadSceneImmediately("MainMenu");
        Seconds(settleSeconds);  // the curtain opens
    }

    void Relaunch() {
        Restart();
        Launch();
    }

    static MainMenuController& menu() { return *MainMenuController::instance(); }
    static std::string Scene() { return engine::SceneManager::ActiveSceneName(); }
    static engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find(path); }
    static void Press(const std::string& path) {
        engine::GameObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        object->GetComponent<engine::Button>()->Click();
    }
};
