/*
 * Spells a chord symbol as MIDI notes. The root is read first, the rest must match a suffix in the
 * table exactly, and that entry's semitone steps are added to the root; an unknown root or suffix
 * gives no chord.
 */
#include "engine/audio/ChordSymbol.h"

#include <array>
#include <utility>

#include "engine/audio/NoteName.h"

namespace engine {

namespace {
struct Quality {
    std::string_view suffix;
    std::vector<int> intervals;
};

const std::array<Quality, 13>& Qualities() {
    static const std::array<Quality, 13> kQualities = {{
        {"", {0, 4, 7}},
        {"m", {0, 3, 7}},
        {"7", {0, 4, 7, 10}},
        {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},
        {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},
        {"9", {0, 4, 7, 10, 14}},
        {"add9", {0, 4, 7, 14}},
        {"dim", {0, 3, 6}},
        {"aug", {0, 4, 8}},
        {"sus2", {0, 2, 7}},
        {"sus4", {0, 5, 7}},
    }};
    return kQualities;
}
}  // namespace

std::optional<std::vector<int>> ChordSymbol::ToMidi(std::string_view symbol, int octave) {
    size_t used = 0;
    auto root = NoteName::PitchClass(symbol, &used);
    if (!root) return std::nullopt;
    std::string_view suffix = symbol.substr(used);
    for (const Quality& q : Qualities()) {
        if (q.suffix != suffix) continue;
        std::vector<int> notes;
        // For G7 in octave 4 the root is 5 * 12 + 7 = 67, giving 67, 71, 74 and 77.
        int base = (octave + 1) * 12 + *root;
        for (int interval : q.intervals) {
            int midi = base + interval;
            // One note out of MIDI range rejects the whole chord rather than thinning it.
            if (midi < 0 || midi > 127) return std::nullopt;
            notes.push_back(midi);
        }
        return notes;
    }
    return std::nullopt;
}

}  // namespace engine
