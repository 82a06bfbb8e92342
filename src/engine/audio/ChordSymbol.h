#pragma once
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

// Chord names as musicians write them: "C", "Am", "G7", "Fmaj7", "Dm7", "Bdim", "Esus4".
class ChordSymbol {
public:
    // MIDI notes of the chord with its root in the given octave ("C" in octave 4 = 60, 64, 67).
    static std::optional<std::vector<int>> ToMidi(std::string_view symbol, int octave);
};

}  // namespace engine
