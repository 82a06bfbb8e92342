// The game's start and its memory, each measured in a child process of its own (forked from
// this small process, so that what the parent holds stays out of the figures): start-up to the
// first frame with content, and peak memory over a chapter with every frame drawn. The figures
// are the benchmark's time (manual time) and the counter peakMB; docs/performance.md lists the
// budgets.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>

#include "../game/ChapterBenchScreen.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioDevice.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Resources.h"
#include "engine/render/Renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// What a child reports: the wall seconds it measured itself, and its peak resident memory.
struct ChildResult {
    double seconds = -1;
    double peakMegabytes = 0;
};

// Runs body() in a child process; body returns the seconds it measured.
template <class Body>
ChildResult InChild(Body body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        const double seconds = body();
        const ssize_t written = write(pipeEnds[1], &seconds, sizeof seconds);
        _exit(written == sizeof seconds ? 0 : 1);
    }
    close(pipeEnds[1]);
    ChildResult result;
    if (pid < 0 || read(pipeEnds[0], &result.seconds, sizeof result.seconds) != sizeof result.seconds) result.seconds = -1;
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    if (pid > 0) wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result.seconds = -1;
    result.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return result;
}

// A frame shows content once its pixels are not all one colour.
bool HasContent(const engine::Renderer& renderer) {
    const engine::PixelImage pixels = renderer.ReadPixels();
    return std::any_of(pixels.argb.begin(), pixels.argb.end(), [&](uint32_t p) { return p != pixels.argb.front(); });
}

// The game's start in process, as the app does it, up to the first frame with content; the
// music that frame starts is rendered too, as the sound card would ask for it.
double StartToFirstContent() {
    const auto start = Clock::now();
    engine::PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
    engine::Input::Reset();
    engine::Input::SetScreenSize(540, 960);
    std::optional<engine::AudioSystem> audio;
    engine::World world;
    engine::EngineServices::Install(world, /*virtualClock=*/true);
    audio.emplace(world, engine::AudioOutput::Headless, engine::Resources::DataRoot() / "Sound");
    scenes::RegisterAll();
    GameBootstrap::CreateGameWideObjects();
    world.LoadSceneImmediately("MainMenu");
    auto renderer = engine::Renderer::CreateSoftware(540, 960);
    for (int frame = 0; frame < 600; ++frame) {
        world.Tick(ChapterBenchScreen::kFrame);
        renderer->RenderFrame(world);
        if (HasContent(*renderer)) break;
    }
    if (auto* device = dynamic_cast<engine::HeadlessAudioDevice*>(engine::AudioDevice::Current())) {
        for (const auto& playback : device->playbacks()) benchmark::DoNotOptimize(playback.clip->samples().size());
    }
    return SecondsSince(start);
}

// Budget: <= 250 ms.
void BM_StartToFirstContentFrame(benchmark::State& state) {
    for (auto _ : state) {
        const ChildResult child = InChild(StartToFirstContent);
        if (child.seconds < 0) return state.SkipWithError("the start-up child failed");
        state.SetIterationTime(child.seconds);
        state.counters["peakMB"] = child.peakMegabytes;
    }
}
BENCHMARK(BM_StartToFirstContentFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

// A first chapter played level by level: each level is won, the popup's Next is pressed, any
// panel after it is declined with the back key; every frame is drawn (and with the argument
// 1, a screenshot is written every second of game time).
double PlayChapterDrawingEveryFrame(bool screenshots) {
    const auto start = Clock::now();
    ChapterBenchScreen chapter;
    auto renderer = engine::Renderer::CreateSoftware(1080, 1920);
    const auto shot = std::filesystem::temp_directory_path() / ("doodle-bench-" + std::to_string(getpid()) + ".png");
    int frame = 0;
    auto run = [&](double seconds) {
        for (double t = 0; t < seconds; t += ChapterBenchScreen::kFrame, ++frame) {
            chapter.world->Tick(ChapterBenchScreen::kFrame);
            renderer->RenderFrame(*chapter.world);
            if (screenshots && frame % 60 == 0) renderer->WritePng(shot);
        }
    };
    for (int level = 0; level < 10; ++level) {
        chapter.screen().SetDoneCheck();
        for (int i = 0; i < ChapterBenchScreen::kWinFrameLimit && !chapter.PopupShown(); ++i) run(ChapterBenchScreen::kFrame);
        run(ChapterBenchScreen::kPopupOpeningSeconds);
        if (WinPopup* popup = chapter.popup(); popup && popup->IsShown()) popup->OnNextButtonClick();
        run(4);
        for (int panel = 0; panel < 3; ++panel) {
            engine::Input::QueueKey(engine::KeyCode::Escape);
            run(2);
        }
    }
    std::filesystem::remove(shot);
    return SecondsSince(start);
}

// Budget: <= 150 MB, screenshots or not.
void BM_ChapterPeakMemory(benchmark::State& state) {
    const bool screenshots = state.range(0) != 0;
    for (auto _ : state) {
        const ChildResult child = InChild([screenshots] { return PlayChapterDrawingEveryFrame(screenshots); });
        if (child.seconds < 0) return state.SkipWithError("the chapter child failed");
        state.SetIterationTime(child.seconds);
        state.counters["peakMB"] = child.peakMegabytes;
    }
    state.SetLabel(screenshots ? "every frame drawn, a screenshot a second" : "every frame drawn");
}
BENCHMARK(BM_ChapterPeakMemory)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
