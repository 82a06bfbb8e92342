/*
 * Converts written pitches to MIDI numbers, and those to frequencies. ToMidi tries a plain number
 * first, then a letter with an optional accidental through PitchClass and the octave after it;
 * text that fits neither gives nullopt.
 */
#include "engine/audio/NoteName.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {

namespace {
// The whole text must be a number, so "4x" fails instead of reading as 4.
std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}
}  // namespace

std::optional<int> NoteName::PitchClass(std::string_view text, size_t* consumed) {
    static constexpr int kNaturals[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.empty()) return std::nullopt;
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kNaturals[letter - 'A'];
    size_t used = 1;
    if (text.size() > 1 && text[1] == '#') {
        ++semitone;
        ++used;
    } else if (text.size() > 1 && text[1] == 'b') {
        --semitone;
        ++used;
    }
    *consumed = used;
    // Adding 12 keeps Cb from going negative: 0 - 1 + 12 = 11, while B# wraps from 12 to 0.
    return (semitone + 12) % 12;
}

std::optional<int> NoteName::ToMidi(std::string_view text) {
    if (auto number = ParseInt(text)) return (*number >= 0 && *number <= 127) ? number : std::nullopt;
    size_t used = 0;
    auto pitch = PitchClass(text, &used);
    if (!pitch) return std::nullopt;
    auto octave = ParseInt(text.substr(used));
    if (!octave) return std::nullopt;
    int midi = (*octave + 1) * 12 + *pitch;
    // Cb and B# belong to the neighbouring octave.
    if (used == 2 && text[1] == 'b' && *pitch == 11) midi -= 12;
    // B#3 would otherwise come out as 48; with the shift it is 60, the same as C4. Likewise Cb4
    // becomes 59, the same as B3.
    if (used == 2 && text[1] == '#' && *pitch == 0) midi += 12;
    if (midi < 0 || midi > 127) return std::nullopt;
    return midi;
}

double NoteName::MidiToFrequency(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

}  // namespace engine
