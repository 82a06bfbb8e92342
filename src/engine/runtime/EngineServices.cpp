#include "engine/runtime/EngineServices.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/WebClient.h"

namespace engine {

void EngineServices::Install(World& world) {
    world.AddFrameHook(FramePhase::BeforeUpdate, [] { Input::BeginFrame(); });
    world.AddFrameHook(FramePhase::BeforeUpdate, [] { WebClient::Shared().Poll(); });
}

}  // namespace engine
