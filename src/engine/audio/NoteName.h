#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Musical pitch names: "C4" is MIDI 60, "A4" is MIDI 69 at 440 Hz; sharps '#', flats 'b'.
class NoteName {
public:
    // MIDI number of a name such as "F#3", "Bb5", "C-1", or of a plain number such as "60".
    static std::optional<int> ToMidi(std::string_view text);
    // Semitone of a pitch class at the start of text ("C" = 0, "F#" = 6), with its length.
    static std::optional<int> PitchClass(std::string_view text, size_t* consumed);
    static double MidiToFrequency(double midi);
};

}  // namespace engine
