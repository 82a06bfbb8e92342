// What a playing promotion video costs a frame: one frame of the game's clock with the player
// showing the next picture of a clip (decoded and converted to ARGB), and the clip's opening.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Resources.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"

namespace {

std::filesystem::path Clip() { return engine::Resources::SourceDataDir() / "Promotions" / "3.mp4"; }

void BM_VideoFrameWhilePlaying(benchmark::State& state) {
    engine::World world;
    auto* player = engine::GameObject::Create("Player")->AddComponent<engine::VideoPlayer>();
    player->url = Clip();
    player->targetTexture = "VideoBench";
    player->Play();
    // A picture is due every fourth frame at 60 frames a second: each iteration is one frame in which one is.
    for (auto _ : state) world.Tick(1.0 / 15);
    state.SetLabel("320x400 H.264, one picture a frame");
}
BENCHMARK(BM_VideoFrameWhilePlaying)->Unit(benchmark::kMicrosecond);

void BM_VideoOpenAndFirstPicture(benchmark::State& state) {
    engine::PixelImage picture;
    double seconds = 0;
    for (auto _ : state) {
        engine::VideoDecoder decoder;
        decoder.Open(Clip());
        benchmark::DoNotOptimize(decoder.Next(picture, seconds));
    }
}
BENCHMARK(BM_VideoOpenAndFirstPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
