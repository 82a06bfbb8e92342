#pragma once
#include <string_view>
#include <vector>

#include "engine/audio/NoteEvent.h"

namespace engine {

// A track's pattern as parsed from its text form, with its length in beats.
// Throws std::invalid_argument naming the token it could not read.
struct NotePattern {
    std::vector<NoteEvent> events;
    double lengthBeats = 0;

    // Melody: "E5:1 G5:0.5:0.9 r:0.5 C4+E4+G4:2 | 72:1"; token = pitch[:beats[:velocity]],
    // pitch = note name, MIDI number, notes joined by '+', or "r" for a rest; '|' is ignored.
    static NotePattern FromNotes(std::string_view text, double velocity);
    // Chords: "C:4 Am:4 F:2 G7:2"; token = chord[:beats[:velocity]], roots in `octave`; "r" rests.
    static NotePattern FromChords(std::string_view text, int octave, double velocity);
    // Drums: "x...x.x.X...x..." one character per step of `stepBeats`:
    // 'x' hit, 'X' accented hit (full velocity), '.' or '-' rest; spaces and '|' are ignored.
    static NotePattern FromSteps(std::string_view text, double stepBeats, double velocity);
};

}  // namespace engine
