#pragma once
#include <vector>

namespace engine {

// One entry of a track's pattern, positioned in beats from the pattern's start.
struct NoteEvent {
    double startBeat = 0;
    double beats = 1;
    std::vector<int> midi;  // the notes sounded together; empty = a drum hit at the preset's own pitch
    double velocity = 0.8;  // 0..1 loudness of this entry
};

}  // namespace engine
