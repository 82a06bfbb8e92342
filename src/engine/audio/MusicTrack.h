#pragma once
#include <string>

#include "engine/audio/NotePattern.h"
#include "engine/audio/SynthPreset.h"

namespace engine {

// One instrument's part of a music loop; its pattern repeats until the loop is full.
struct MusicTrack {
    std::string name;
    SynthPreset instrument;
    NotePattern pattern;
    double volume = 1;
    double gate = 0.9;  // share of each note's length the key is held (the release follows)
    int transpose = 0;  // semitones added to every note
};

}  // namespace engine
