/*
 * Parses the three text forms of a pattern into events placed in beats. Notes and chords share
 * FromTokens, which handles lengths, velocities and rests and hands the pitch field to a reader
 * given by the caller; steps are read one character at a time. In each form lengthBeats doubles as
 * the running position: an event starts at its current value and the event's length is then added,
 * so events come out in time order.
 */
#include "engine/audio/NotePattern.h"

#include <cctype>
#include <charconv>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/audio/ChordSymbol.h"
#include "engine/audio/NoteName.h"

namespace engine {

namespace {

using PitchReader = std::function<std::optional<std::vector<int>>(std::string_view)>;

// Empty fields are kept, so "C4::0.5" yields an empty length that is refused rather than skipped,
// and there is at least one part in the result. The views point into `text`.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        parts.push_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// A bar line separates tokens just as a space does: "C4|E4" is two notes.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (std::isspace(static_cast<unsigned char>(text[i])) || text[i] == '|')) ++i;
        size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) && text[i] != '|') ++i;
        if (i > start) tokens.push_back(text.substr(start, i - start));
    }
    return tokens;
}

std::optional<double> ParseNumber(std::string_view text) {
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// The music reader catches this exception type to add the names of the music and the track.
[[noreturn]] void BadToken(std::string_view token, const std::string& why) {
    throw std::invalid_argument("cannot read '" + std::string(token) + "': " + why);
}

NotePattern FromTokens(std::string_view text, double velocity, const PitchReader& readPitch) {
    NotePattern pattern;
    for (std::string_view token : Tokens(text)) {
        std::vector<std::string_view> fields = Split(token, ':');
        if (fields.size() > 3) BadToken(token, "expected pitch[:beats[:velocity]]");
        NoteEvent event;
        event.startBeat = pattern.lengthBeats;
        event.velocity = velocity;
        if (fields.size() > 1) {
            auto beats = ParseNumber(fields[1]);
            if (!beats || *beats <= 0) BadToken(token, "length in beats must be a positive number");
            event.beats = *beats;
        }
        if (fields.size() > 2) {
            auto v = ParseNumber(fields[2]);
            if (!v || *v < 0 || *v > 1) BadToken(token, "velocity must be between 0 and 1");
            event.velocity = *v;
        }
        pattern.lengthBeats += event.beats;
        // A rest has already moved the position and leaves no event: "E5:1 r:0.5 G5" puts E5 at 0
        // and G5 at 1.5, and the pattern is 2.5 beats long.
        if (fields[0] == "r") continue;
        auto pitches = readPitch(fields[0]);
        if (!pitches) BadToken(token, "unknown pitch");
        event.midi = std::move(*pitches);
        pattern.events.push_back(std::move(event));
    }
    return pattern;
}

}  // namespace

NotePattern NotePattern::FromNotes(std::string_view text, double velocity) {
    return FromTokens(text, velocity, [](std::string_view pitch) -> std::optional<std::vector<int>> {
        std::vector<int> notes;
        for (std::string_view name : Split(pitch, '+')) {
            auto midi = NoteName::ToMidi(name);
            // One unreadable name rejects the whole token, and so does an empty one, as in "C4+".
            if (!midi) return std::nullopt;
            notes.push_back(*midi);
        }
        return notes;
    });
}

NotePattern NotePattern::FromChords(std::string_view text, int octave, double velocity) {
    return FromTokens(text, velocity,
                      [octave](std::string_view symbol) { return ChordSymbol::ToMidi(symbol, octave); });
}

NotePattern NotePattern::FromSteps(std::string_view text, double stepBeats, double velocity) {
    NotePattern pattern;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) || c == '|') continue;
        if (c == 'x' || c == 'X') {
            // The empty pitch list is what marks a drum hit for the sequencer. An accent replaces
            // the given velocity by 1.0.
            pattern.events.push_back(
                NoteEvent{pattern.lengthBeats, stepBeats, {}, c == 'X' ? 1.0 : velocity});
        } else if (c != '.' && c != '-') {
            throw std::invalid_argument(std::string("unknown step '") + c + "' (x, X, . or -)");
        }
        // Hits and rests both advance: "x.X." with steps of 0.25 has hits at 0 and 0.5 and lasts 1
        // beat.
        pattern.lengthBeats += stepBeats;
    }
    return pattern;
}

}  // namespace engine
