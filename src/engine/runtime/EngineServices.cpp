#include "engine/runtime/EngineServices.h"

#include <chrono>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/WebClient.h"

namespace engine {

namespace {
constexpr auto kVirtualFrameWebWait = std::chrono::milliseconds(2000);

void FinishPendingRequests() {
    WebClient& client = WebClient::Shared();
    auto deadline = std::chrono::steady_clock::now() + kVirtualFrameWebWait;
    while (client.PendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        client.WaitForActivity(std::chrono::milliseconds(20));
        client.Poll();
    }
}
}  // namespace

void EngineServices::Install(World& world, bool virtualClock) {
    world.AddFrameHook(FramePhase::BeforeUpdate, [] { Input::BeginFrame(); });
    if (virtualClock) world.AddFrameHook(FramePhase::BeforeUpdate, [] { FinishPendingRequests(); });
    world.AddFrameHook(FramePhase::BeforeUpdate, [] { WebClient::Shared().Poll(); });
    world.AddFrameHook(FramePhase::BeforeUpdate, [] { PlayerPrefs::RetryHeldWrites(); });
}

}  // namespace engine
