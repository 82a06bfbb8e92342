/*
 * Maps a pen number to the name of its drawing clip, either for a number passed in or for the pen
 * the current profile holds.
 */
#include "game/drawing/PenDrawingSound.h"

#include "game/economy/PenManager.h"

std::string_view PenDrawingSound::ClipFor(std::int32_t penUse) {
    // Pens 1 and 2 share a clip, as do 3 and 6; a number without a case, such as 5, gets
    // SFX_DRAWING.
    switch (penUse) {
        case 0:
            return "Pen_ballpoint";
        case 1:
        case 2:
            return "Pen_Brush_painter";
        case 3:
        case 6:
            return "Pen_Candy_lipstick";
        case 4:
            return "Pen_Marker";
        case 7:
            return "Pen_RollerBall";
        case 14:
            return "Pen_Rainbow";
        default:
            return "SFX_DRAWING";
    }
}

std::string_view PenDrawingSound::CurrentClip() {
    const PenManager* pens = PenManager::instance();
    return ClipFor(pens && pens->dataOfUser ? pens->dataOfUser->penUse : 0);
}
