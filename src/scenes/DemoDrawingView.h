#pragma once
#include <string>

#include "engine/math/Vec2.h"

namespace engine {
class Transform;
}  // namespace engine
class AutoDrawBasic;
class ListAutoDrawBasic;
class PenItem;

namespace scenes {

// The canvases of the demonstration drawer: sample drawings replayed stroke by stroke in a
// pen's ink, on a square of reference pixels.
class DemoDrawingView {
public:
    // A drawer on a `side` x `side` square centred at `position`, drawing in `pen` (none: the
    // pen in use) with its ink and sparks at `inkScale` times their size on the board, and its
    // drawing sound when asked.
    static AutoDrawBasic* Canvas(const std::string& name, engine::Transform& parent, engine::Vec2 position, float side,
                                 float inkScale, bool withPenSound = false, const PenItem* pen = nullptr);
    // The scene's list of drawers that follow the chosen pen, with the table that names their
    // words (made once per scene).
    static ListAutoDrawBasic* ChosenPenDrawers();
};

}  // namespace scenes
