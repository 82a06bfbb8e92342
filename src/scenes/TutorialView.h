#pragma once

namespace engine {
class Transform;
}

namespace scenes {

// The chapter tutorial's pointer and its four anchors: over the board (circling, then a stroke),
// at the clear button and at the hint button.
class TutorialView {
public:
    static void Build(engine::Transform& canvas, engine::Transform& clearButton, engine::Transform& hintButton);
};

}  // namespace scenes
