#pragma once

class PenItem;

// The shared list of bot drawings (ListAutoDrawBasic fills this role through
// ComponentSlot<BotDrawingPens>): every drawing takes the pen's stroke template and effect and
// starts drawing again.
class BotDrawingPens {
public:
    virtual ~BotDrawingPens() = default;
    virtual void ApplyPenToEveryDrawing(const PenItem& pen) = 0;
};
