#pragma once

namespace engine {

// Points in the frame where engine services hook in (input, web requests, tweens, drawing).
enum class FramePhase {
    BeforeUpdate,   // after time advances, before Start/Update: input, web polling, messages
    AfterRoutines,  // after Update and routines: tweens, skeletons
    Render,         // after LateUpdate
    EndOfFrame,     // after destruction and scene activation
};

}  // namespace engine
