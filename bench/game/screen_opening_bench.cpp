// Every screen and panel a player opens against the frame budget: the busiest frame (update +
// software render) from the press that opens it until it has come to rest, at 1080x1920 and
// 540x960. One table of openings; each runs on a fresh scene, so the pictures it shows are
// drawn the first time, as in the game. The figure is the benchmark's time (manual time), the
// busiest frame; docs/performance.md lists the budgets (<= 8 ms and <= 3 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "FrameTiming.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/render/Renderer.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/MenuLevelMode.h"
#include "game/chapter/ResultGameMode.h"
#include "game/core/DataGamePlay.h"
#include "game/core/GameHandler.h"
#include "game/core/MainMenuController.h"
#include "game/core/SectionSettings.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/PanelRandomGift.h"
#include "game/economy/PenManager.h"
#include "game/online/AutoDraw.h"
#include "game/online/FlagResources.h"
#include "game/online/PanelUnlockOnline.h"
#include "game/online/Users.h"
#include "game/settings/PanelRate.h"

namespace {

struct Opening {
    const char* name;
    const char* scene;
    void (*prepare)();  // what the scene finds when it opens
    double settleSeconds;  // the scene on screen before the press (its curtain open)
    void (*open)(engine::World& world);  // the press
    double watchSeconds;  // until the opening has come to rest
};

// The last frames before the press are drawn, so that the screen under a panel is on hand.
constexpr int kDrawnSettleFrames = 10;

MainMenuController& Menu() { return *MainMenuController::instance(); }
GameChapterController& Chapter() { return *GameChapterController::instance(); }
DataOfUser& Profile() { return *PenManager::instance()->dataOfUser; }

void Nothing() {}
void Press(engine::World&) {}

// Chapter 2 reached: Online mode is open and the menu's chapter button opens the introduction.
void OnlineOpen() { SectionSettings::LastWinLevel(9); }

// A finished Online game handed over as the play screen does: the player second of four.
void OnlineResult() {
    OnlineOpen();
    GameHandler::instance()->currentState = GameState::OnlineMode;
    const auto flags = FlagResources::Load();
    const std::vector<std::pair<const char*, int>> entries = {{"Me", 4}, {"Mai", 6}, {"Lucas", 3}, {"Yuki", 1}};
    DataGamePlay& result = *DataGamePlay::instance();
    result.SaveDataGamePlay();
    for (size_t i = 0; i < entries.size(); ++i) {
        auto entry = std::make_shared<Users>();
        entry->nameUser = entries[i].first;
        entry->score = entries[i].second;
        entry->isPlayer = i == 0;
        if (flags && i < flags->listFlag.size()) entry->flag = flags->listFlag[i];
        result.listDataGP.push_back(entry);
    }
}

// The result's pay fills the experience bar: the level-up gift opens once it is full.
void OnlineResultWithLevelUp() {
    OnlineResult();
    Profile().exp = 480;
}

// The third Online game: the surprise box opens once the earnings have landed.
void OnlineResultWithSurpriseBox() {
    OnlineResult();
    Profile().playCountGift = 2;
}

// The bosses stop drawing: only the clock moves on the Online screen.
void StopTheBosses(engine::World& world) {
    for (AutoDraw* boss : world.FindObjectsOfType<AutoDraw>()) {
        boss->StopAllRoutines();
        boss->SetEnabled(false);
    }
}

void OpenRandomGift(engine::World& world) {
    ResultGameMode* result = world.FindObjectOfType<ResultGameMode>(true);
    engine::Instantiate(PanelRandomGift::MakeTemplate(), &result->parentCreatePanel->transform());
}

const std::vector<Opening> kOpenings = {
    {"MenuSettings", "MainMenu", Nothing, 1.5, [](engine::World&) { Menu().Setting(); }, 1.5},
    {"MenuLeaderboard", "MainMenu", Nothing, 1.5, [](engine::World&) { Menu().GetHightScore(); }, 1.5},
    {"MenuMoreHints", "MainMenu", Nothing, 1.5, [](engine::World&) { Menu().OnHintCounterClick(); }, 1.5},
    {"MenuHintShop", "MainMenu", Nothing, 1.5, [](engine::World&) { Menu().OnHintButtonClick(); }, 1.5},
    {"MenuPenPanel", "MainMenu", Nothing, 1.5, [](engine::World&) { Menu().ChangePen(); }, 2},
    {"MenuRatePrompt", "MainMenu", Nothing, 1.5, [](engine::World&) { Menu().panelRate->OnOpen(); }, 1.5},
    {"MenuOnlineUnlocked", "MainMenu", Nothing, 1.5, [](engine::World&) { Menu().panelUnlockOnline->OnOpen(); }, 1.5},
    {"MenuLoadingScreen", "MainMenu", OnlineOpen, 1.5, [](engine::World&) { Menu().Play(); }, 2.5},
    {"MenuChapterIntroduction", "MainMenu", OnlineOpen, 1.5, [](engine::World&) { Menu().PlaySceneChapter(); }, 4},
    {"ChapterLevelList", "GamePlayLevelMode", Nothing, 1.5,
     [](engine::World&) { MenuLevelMode::instance()->OnListLevelButtonClick(); }, 2},
    {"ChapterHintShop", "GamePlayLevelMode", Nothing, 1.5, [](engine::World&) { Chapter().OnHintButtonClick(); }, 1.5},
    {"ChapterPenPanel", "GamePlayLevelMode", Nothing, 1.5, [](engine::World&) { Chapter().OnChangePenButtonClick(); }, 2},
    {"ChapterHint", "GamePlayLevelMode", Nothing, 1.5, [](engine::World&) { Chapter().Hint(); }, 1.5},
    {"ChapterRandomGift", "GamePlayLevelMode", Nothing, 1.5, OpenRandomGift, 2},
    {"OnlineIdle", "GamePlay", Nothing, 10, StopTheBosses, 2},
    {"GameOver", "GameOver", OnlineResult, 0, Press, 3.5},
    // The earnings land after about 2.8 s, the full bar 1.5 s later.
    {"GameOverSurpriseBox", "GameOver", OnlineResultWithSurpriseBox, 2, Press, 3},
    {"GameOverLevelUp", "GameOver", OnlineResultWithLevelUp, 3.5, Press, 2.5},
};

struct OpeningFrames {
    std::vector<double> seconds;     // wall time
    std::vector<double> cpuSeconds;  // the main thread's CPU time
    std::vector<int> drawCalls;
};

// A fresh scene settles, the press opens the screen, and every frame after it is timed.
OpeningFrames Watch(const Opening& opening, int width, int height) {
    const int settleFrames = int(opening.settleSeconds / bench::kFrameSeconds + 0.5);
    const int undrawn = std::max(settleFrames - kDrawnSettleFrames, 0);
    BenchScene scene(opening.scene, undrawn, width, height, opening.prepare);
    auto renderer = engine::Renderer::CreateSoftware(width, height);
    for (int i = undrawn; i < settleFrames; ++i) bench::TimedFrame(*scene.world, *renderer);
    opening.open(*scene.world);
    OpeningFrames frames;
    for (double t = 0; t < opening.watchSeconds; t += bench::kFrameSeconds) {
        double cpu = 0;
        frames.seconds.push_back(bench::TimedFrame(*scene.world, *renderer, &cpu));
        frames.cpuSeconds.push_back(cpu);
        frames.drawCalls.push_back(renderer->stats().drawCalls);
    }
    return frames;
}

// The figure is the busiest frame's wall time; on a loaded machine the busiest frame's CPU
// time (counter busiestCpuMs) says more.
void BM_ScreenOpeningBusiestFrame(benchmark::State& state, const Opening& opening) {
    std::vector<double> busiestCpu;
    double mean = 0, busiestAt = 0, drawCalls = 0;
    for (auto _ : state) {
        const OpeningFrames frames = Watch(opening, int(state.range(0)), int(state.range(1)));
        const auto busiest = std::max_element(frames.seconds.begin(), frames.seconds.end());
        state.SetIterationTime(*busiest);
        mean += bench::Mean(frames.seconds);
        busiestCpu.push_back(bench::Largest(frames.cpuSeconds));
        const auto busiestByCpu = std::max_element(frames.cpuSeconds.begin(), frames.cpuSeconds.end());
        busiestAt = double(busiestByCpu - frames.cpuSeconds.begin());
        drawCalls = frames.drawCalls[size_t(busiestAt)];
    }
    const auto iterations = double(state.iterations());
    state.counters["meanFrameMs"] = 1000 * mean / iterations;
    state.counters["busiestCpuMs"] = 1000 * bench::Median(busiestCpu);
    // The last run's busiest frame by CPU time: its number after the press and its draw calls.
    state.counters["busiestFrame"] = busiestAt;
    state.counters["drawCalls"] = drawCalls;
    bench::SetSizeLabel(state);
}

// Three openings each (CI's smoke run, DOODLE_BENCH_SMOKE set: one).
const bool kRegistered = [] {
    const int runs = std::getenv("DOODLE_BENCH_SMOKE") ? 1 : 3;
    for (const Opening& opening : kOpenings) {
        benchmark::RegisterBenchmark((std::string("BM_ScreenOpeningBusiestFrame/") + opening.name).c_str(),
                                     BM_ScreenOpeningBusiestFrame, opening)
            ->Args({1080, 1920})
            ->Args({540, 960})
            ->Iterations(runs)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
