/*
 * Turns parsed JSON into a checked MusicScore, or stops at a broken rule with a std::runtime_error
 * that names the music. FromJson reads the tempo and size of the loop first, then the named
 * instruments, then the tracks, because a track may refer to an instrument and its pattern is
 * measured against the loop. ScoreReader holds what these steps share: the music's name for
 * messages, the preset lookup and the instruments read so far. Pattern text goes on to
 * NotePattern, whose errors are passed on with the track's name added.
 */
#include "engine/audio/MusicScore.h"

#include <map>
#include <stdexcept>

namespace engine {

namespace {

using nlohmann::json;

class ScoreReader {
public:
    ScoreReader(std::string musicName, const MusicScore::PresetLookup& lookup)
        : musicName_(std::move(musicName)), lookup_(lookup) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("music '" + musicName_ + "': " + what);
    }

    // Rejects misspelt fields, which would otherwise leave a default in place unnoticed. Keys
    // starting with '_' and the key "comment" pass, so the file can carry remarks.
    void CheckKeys(const json& object, std::initializer_list<const char*> allowed,
                   const std::string& where) const {
        if (!object.is_object()) Fail(where + " must be an object");
        for (auto& [key, value] : object.items()) {
            if (key.starts_with("_") || key == "comment") continue;
            bool known = false;
            for (const char* k : allowed) known = known || key == k;
            if (!known) Fail("unknown field '" + key + "' in " + where);
        }
    }

    // The range includes both ends and applies only to values in the file: a missing key returns
    // `fallback` unchecked.
    double Number(const json& object, const char* key, double fallback, double low, double high,
                  const std::string& where) const {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        // The type test comes first, since get<double>() throws the JSON library's own error on a
        // string or a list.
        if (!it->is_number() || it->get<double>() < low || it->get<double>() > high) {
            Fail(where + ": '" + key + "' must be a number from " + json(low).dump() + " to " +
                 json(high).dump());
        }
        return it->get<double>();
    }

    // Must run before Track, which looks aliases up in instruments_. An alias can name a library
    // preset or hold an inline one, but cannot point to another alias, as Instrument asks the
    // lookup alone.
    void ReadInstruments(const json& score) {
        auto it = score.find("instruments");
        if (it == score.end()) return;
        if (!it->is_object()) Fail("'instruments' must map names to presets");
        for (auto& [alias, value] : it->items())
            instruments_[alias] = Instrument(value, "instrument '" + alias + "'");
    }

    MusicTrack Track(const json& t, size_t index) const {
        // Counted from 1 for the reader of the message: index 0 is "track 1", which also names a
        // track that has no name.
        std::string where = "track " + std::to_string(index + 1);
        CheckKeys(t,
                  {"name", "instrument", "volume", "gate", "transpose", "velocity", "notes", "chords",
                   "octave", "steps", "stepBeats"},
                  where);
        MusicTrack track;
        track.name = t.value("name", where);
        where = "track '" + track.name + "'";
        auto instrument = t.find("instrument");
        if (instrument == t.end()) Fail(where + " has no 'instrument'");
        // The music's own instruments win over library presets of the same name.
        track.instrument = instrument->is_string() && instruments_.count(instrument->get<std::string>())
                               ? instruments_.at(instrument->get<std::string>())
                               : Instrument(*instrument, where);
        track.volume = Number(t, "volume", track.volume, 0, 4, where);
        track.gate = Number(t, "gate", track.gate, 0.05, 4, where);
        // The cast drops a fraction toward zero, so 1.5 becomes 1 semitone.
        track.transpose = static_cast<int>(Number(t, "transpose", 0, -48, 48, where));
        double velocity = Number(t, "velocity", 0.8, 0, 1, where);

        int forms = static_cast<int>(t.contains("notes")) + t.contains("chords") + t.contains("steps");
        if (forms != 1) Fail(where + " needs exactly one of 'notes', 'chords' or 'steps'");
        // Catches NotePattern's complaint about a token, which lacks the music and the track.
        // Text() fails with a std::runtime_error, which passes this handler unchanged.
        try {
            if (t.contains("notes")) {
                track.pattern = NotePattern::FromNotes(Text(t["notes"], where), velocity);
            } else if (t.contains("chords")) {
                int octave = static_cast<int>(Number(t, "octave", 4, -1, 8, where));
                track.pattern = NotePattern::FromChords(Text(t["chords"], where), octave, velocity);
            } else {
                double step = Number(t, "stepBeats", 0.25, 0.01, 16, where);
                track.pattern = NotePattern::FromSteps(Text(t["steps"], where), step, velocity);
            }
        } catch (const std::invalid_argument& e) {
            Fail(where + ": " + e.what());
        }
        return track;
    }

private:
    // Returns a copy, so the score does not depend on the library's preset afterwards.
    SynthPreset Instrument(const json& value, const std::string& where) const {
        if (value.is_object()) {
            try {
                return SynthPreset::FromJson(value, musicName_ + "/" + where);
            } catch (const std::runtime_error& e) {
                Fail(e.what());
            }
        }
        if (!value.is_string()) Fail(where + ": an instrument is a preset name or a preset object");
        // An empty lookup counts as a library without presets; calling it would throw
        // std::bad_function_call.
        const SynthPreset* preset = lookup_ ? lookup_(value.get<std::string>()) : nullptr;
        if (!preset) Fail(where + ": no sound preset named '" + value.get<std::string>() + "'");
        return *preset;
    }

    // A pattern is one string, or a list of strings (one per bar, say) read one after another.
    std::string Text(const json& value, const std::string& where) const {
        if (value.is_string()) return value.get<std::string>();
        std::string joined;
        if (value.is_array()) {
            for (const json& line : value) {
                if (!line.is_string()) Fail(where + ": pattern lines must be strings");
                // The space keeps the last token of one line apart from the first of the next:
                // "C4" and "E4" must not become "C4E4".
                joined += line.get<std::string>() + " ";
            }
            return joined;
        }
        Fail(where + ": a pattern is a string or a list of strings");
    }

    std::string musicName_;
    const MusicScore::PresetLookup& lookup_;
    std::map<std::string, SynthPreset> instruments_;
};

}  // namespace

MusicScore MusicScore::FromJson(const json& j, const std::string& fallbackName, const PresetLookup& lookup) {
    MusicScore score;
    // Settled before the checks, since the reader puts the name in its messages.
    score.name = j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>()
                                                                              : fallbackName;
    ScoreReader reader(score.name, lookup);
    reader.CheckKeys(
        j, {"name", "kind", "tempo", "beatsPerBar", "bars", "peak", "volume", "instruments", "tracks"},
        "the music");
    score.tempo = reader.Number(j, "tempo", score.tempo, 20, 400, "the music");
    score.beatsPerBar =
        static_cast<int>(reader.Number(j, "beatsPerBar", score.beatsPerBar, 1, 32, "the music"));
    score.bars = static_cast<int>(reader.Number(j, "bars", score.bars, 1, 512, "the music"));
    score.peak = reader.Number(j, "peak", score.peak, 0.05, 1, "the music");
    score.volume = reader.Number(j, "volume", score.volume, 0, 1, "the music");
    reader.ReadInstruments(j);

    auto tracks = j.find("tracks");
    if (tracks == j.end() || !tracks->is_array() || tracks->empty())
        reader.Fail("'tracks' must be a non-empty list");
    for (size_t i = 0; i < tracks->size(); ++i) {
        MusicTrack track = reader.Track((*tracks)[i], i);
        // The sequencer repeats a shorter pattern, but a longer one would lose its end. With 4
        // bars of 4 beats the limit is 16; the 1e-9 forgives rounding from adding up fractional
        // lengths.
        if (track.pattern.lengthBeats > score.LoopBeats() + 1e-9) {
            reader.Fail("track '" + track.name + "' is " + json(track.pattern.lengthBeats).dump() +
                        " beats, longer than the loop's " + json(score.LoopBeats()).dump());
        }
        score.tracks.push_back(std::move(track));
    }
    return score;
}

}  // namespace engine
