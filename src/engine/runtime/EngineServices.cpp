#include "engine/runtime/EngineServices.h"

#include <chrono>
#include <memory>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebClient.h"

namespace engine {

namespace {
constexpr auto kVirtualFrameWebWait = std::chrono::milliseconds(2000);

// Web time limits follow the game's clock, so a request that is never answered fails after
// the same number of frames however fast the frames run.
void FollowGameClock(World& world) {
    auto gameMilliseconds = std::make_shared<std::chrono::milliseconds>(0);
    world.AddFrameHook(FramePhase::BeforeUpdate, [&world, gameMilliseconds] {
        *gameMilliseconds = std::chrono::milliseconds(static_cast<long long>(world.unscaledTime() * 1000));
    });
    WebClient::Shared().SetClock([gameMilliseconds] { return *gameMilliseconds; });
}
}  // namespace

void EngineServices::Install(World& world, bool virtualClock) {
    world.AddFrameHook(FramePhase::BeforeUpdate, [] { Input::BeginFrame(); });
    if (virtualClock) {
        FollowGameClock(world);
        world.AddFrameHook(FramePhase::BeforeUpdate,
                           [] { WebClient::Shared().FinishNewRequests(kVirtualFrameWebWait); });
    } else {
        WebClient::Shared().SetClock({});
    }
    world.AddFrameHook(FramePhase::BeforeUpdate, [] { WebClient::Shared().Poll(); });
    world.AddFrameHook(FramePhase::BeforeUpdate, [] { PlayerPrefs::RetryHeldWrites(); });
}

}  // namespace engine
