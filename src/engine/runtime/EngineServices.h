#pragma once

namespace engine {

class World;

// Hooks the engine's per-frame services into a world: input first, then web requests.
class EngineServices {
public:
    // On the virtual clock (headless) a frame takes no real time, so a web request would never
    // finish between two frames: there each frame first lets the requests sent since the last
    // frame finish, for a bounded real time, so that a run against a local service replays the
    // same way; the requests' time limits then run on the game's clock.
    static void Install(World& world, bool virtualClock = false);
};

}  // namespace engine
