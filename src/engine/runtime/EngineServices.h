#pragma once

namespace engine {

class World;

// Hooks the engine's per-frame services into a world: input first, then web requests.
class EngineServices {
public:
    static void Install(World& world);
};

}  // namespace engine
