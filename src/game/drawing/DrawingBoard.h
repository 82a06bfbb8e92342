#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

class LineCreator;

// The drawing board as the play scenes place it: the board object with its stroke parent and
// the four markers of the drawing area over the lower half of the screen.
class DrawingBoard {
public:
    // Builds "DrawBoard" under the parent (the scene root when none) and returns its board.
    static LineCreator* Build(engine::Transform* parent = nullptr);
    // A thin black stroke, for a board whose pen has given no stroke template.
    static std::shared_ptr<const engine::Template> PlainStroke();
    // Adds the stroke component to every stroke made from a pen's template.
    static void DressPenStrokes();
};

// For the scene assembler.
inline LineCreator* BuildDrawingBoard(engine::Transform* parent) { return DrawingBoard::Build(parent); }
