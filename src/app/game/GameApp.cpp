/*
 * Brings the game up in a fixed order and runs it to its end. The data directory is claimed first,
 * and only then are the log, preferences, random seed and settings opened on it. Both modes then
 * build a world, install the engine services, attach audio, register the scenes, create the
 * game-wide objects and load the main menu. They differ in what drives the frames: a script of
 * commands on a virtual clock, or a window's own loop. The result of either becomes the process's
 * exit status.
 */
#include "GameApp.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <optional>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/headless/HeadlessDriver.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/platform/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/EngineServices.h"
#include "engine/window/GameWindow.h"
#include "game/core/GameBootstrap.h"
#include "game/drawing/RecognizerSettings.h"
#include "game/services/ServicesSettings.h"
#include "scenes/SceneCatalog.h"

int GameApp::Run() {
    if (options_.headless) {
        engine::Application::SetHeadless(true);
        engine::Log::SetConsoleOutput(false);
    }
    if (!PrepareData()) return kDataDirectoryInUse;
    return options_.headless ? RunHeadless() : RunWindow();
}

bool GameApp::PrepareData() {
    if (!options_.dataDir.empty()) engine::DataDirectory::SetPath(options_.dataDir);
    const std::filesystem::path folder = engine::DataDirectory::Path();
    // The lock is taken before the log or the preferences are opened, so a second game never
    // writes into a folder in use. Being a member, it is held as long as the GameApp lives.
    dataLock_ = engine::DataDirectoryLock::Take(folder);
    if (!dataLock_) {
        std::cerr << "Doodle Atlas is already running with the data directory " << folder.string()
                  << " (or it cannot be locked); close that game first, or start this one with another --data-dir"
                  << std::endl;
        return false;
    }
    engine::Log::WriteToFile(engine::DataDirectory::Path() / "game.log");
    engine::PlayerPrefs::UseStore(engine::PreferenceStore::OpenInDataDirectory());
    // Without --seed the clock supplies one; it is logged below, so a run can be repeated by
    // passing that number back.
    auto seed = options_.seed.value_or(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    engine::Random::Seed(seed);
    RecognizerSettings::Configure(options_.recognizer, options_.recognizerUrl);
    ServicesSettings::UseFile(options_.servicesSettings);
    engine::Log::Info("data in {}, game data from {}, seed {}", engine::DataDirectory::Path().string(),
                      engine::Resources::DataRoot().string(), seed);
    return true;
}

int GameApp::RunHeadless() {
    engine::HeadlessDriver::Settings settings;
    // Testing the width is enough, because option parsing sets width and height together or leaves
    // both at 0.
    if (options_.width > 0) { settings.width = options_.width; settings.height = options_.height; }
    settings.fps = options_.fps;
    engine::Input::Reset();
    engine::Input::SetScreenSize(settings.width, settings.height);

    std::optional<engine::AudioSystem> audio;  // outlives the world, whose objects play on it
    engine::World world;
    world.SetTargetFrameRate(settings.fps);
    engine::EngineServices::Install(world, /*virtualClock=*/true);
    // The audio system needs the world to be constructed, yet must be destroyed after it. The
    // empty optional declared above the world satisfies both, so keep that declaration order.
    audio.emplace(world, engine::AudioOutput::Headless, engine::Resources::DataRoot() / "Sound");
    scenes::RegisterAll();
    GameBootstrap::CreateGameWideObjects();
    world.LoadSceneImmediately("MainMenu");

    engine::HeadlessDriver driver(world, settings);
    std::unique_ptr<engine::Renderer> renderer;
    // The software renderer is made at the first screenshot and kept for later ones, so a script
    // that takes none never pays for it. The callback holds references to locals of this function,
    // which are alive throughout driver.Run.
    driver.SetScreenshotWriter([&](const std::string& file) {
        if (!renderer) renderer = engine::Renderer::CreateSoftware(settings.width, settings.height);
        if (!renderer) return false;
        renderer->RenderFrame(world);
        return renderer->WritePng(file);
    });
    int status = 0;
    // A script named "-" reads the commands from standard input; replies go to standard output and
    // errors to standard error in both cases.
    if (options_.script == "-") {
        status = driver.Run(std::cin, std::cout, std::cerr);
    } else {
        std::ifstream file(options_.script);
        if (!file) {
            std::cerr << "cannot read script " << options_.script << std::endl;
            return 2;
        }
        status = driver.Run(file, std::cout, std::cerr);
    }
    world.Quit();
    return status;
}

int GameApp::RunWindow() {
    engine::GameWindow::Options windowOptions;
    if (options_.width > 0) { windowOptions.width = options_.width; windowOptions.height = options_.height; }
    auto window = engine::GameWindow::Open(windowOptions);
    if (!window) {
        std::cerr << "no window could be opened (is there a display?); see " << engine::DataDirectory::Path() / "game.log"
                  << std::endl;
        return 1;
    }
    std::optional<engine::AudioSystem> audio;  // outlives the world, whose objects play on it
    engine::World world;
    world.SetTargetFrameRate(options_.fps);
    engine::EngineServices::Install(world);
    audio.emplace(world, engine::AudioOutput::Speakers, engine::Resources::DataRoot() / "Sound");
    // Pausing the world silences the sound with it. The listener refers to the optional itself,
    // which outlives the world that holds the listener.
    world.AddPauseListener([&audio](bool paused) { audio->SetPaused(paused); });
    scenes::RegisterAll();
    window->PumpEvents(world);
    GameBootstrap::CreateGameWideObjects();
    world.LoadSceneImmediately("MainMenu");
    // Returns only when the window's loop has ended; the world is then told to quit while the
    // audio and the window still exist.
    window->Run(world);
    world.Quit();
    return 0;
}
