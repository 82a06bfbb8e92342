/*
 * Builds a SynthPreset from JSON and works out how long it sounds. FromJson checks the top-level
 * keys, reads the values that belong to the whole preset, then gathers the voice fields beside
 * them as defaults: with no "voices" list they make the one voice, otherwise each entry is laid
 * over a copy of them. PresetReader does the checking and conversion, and reports a bad value as a
 * std::runtime_error with the preset's name.
 */
#include "engine/audio/SynthPreset.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <stdexcept>

#include "engine/audio/NoteName.h"

namespace engine {

namespace {

using nlohmann::json;

// Allowed inside a voice and also at the top level, where they become defaults for the voices.
// "volume" is not among them: at the top level it belongs to the whole preset, so voices do not
// inherit it.
const std::initializer_list<const char*> kVoiceKeys = {
    "waveform", "duty",   "frequency", "slide",    "minFrequency", "maxFrequency", "vibrato",
    "arpeggio", "filter", "tremolo",   "envelope", "delay",        "duration",     "fixedLength"};
const std::initializer_list<const char*> kPresetKeys = {"name",   "kind",   "seed", "peak",
                                                        "volume", "length", "echo", "voices"};

// Such keys hold remarks and pass the check for unknown fields.
bool IsNote(const std::string& key) { return key.starts_with("_") || key == "comment"; }

bool Contains(std::initializer_list<const char*> keys, const std::string& key) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

class PresetReader {
public:
    explicit PresetReader(std::string presetName) : presetName_(std::move(presetName)) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("sound preset '" + presetName_ + "': " + what);
    }

    // Takes two lists because the top level accepts the preset keys plus the voice keys, and a
    // voice accepts the voice keys plus "volume".
    void CheckKeys(const json& object, std::initializer_list<const char*> allowed,
                   std::initializer_list<const char*> alsoAllowed, const std::string& where) const {
        if (!object.is_object()) Fail(where + " must be an object");
        for (auto& [key, value] : object.items()) {
            if (!IsNote(key) && !Contains(allowed, key) && !Contains(alsoAllowed, key))
                Fail("unknown field '" + key + "' in " + where);
        }
    }

    // Both ends of the range are allowed. `fallback` is returned without a range check, so a
    // default may lie outside it: the echo delay is 0 when absent but at least 0.001 when given.
    double Number(const json& object, const char* key, double fallback, double low, double high) const {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_number()) Fail(std::string("'") + key + "' must be a number");
        double value = it->get<double>();
        if (value < low || value > high)
            Fail(std::string("'") + key + "' = " + it->dump() + " is outside " + Range(low, high));
        return value;
    }

    bool Flag(const json& object, const char* key, bool fallback) const {
        auto it = object.find(key);
        if (it == object.end()) return fallback;
        if (!it->is_boolean()) Fail(std::string("'") + key + "' must be true or false");
        return it->get<bool>();
    }

    // nullptr means that the group is absent and the caller leaves its settings alone; a group
    // that is there must be an object with known keys. The pointer leads into `object` and is good
    // only while that lives.
    const json* Group(const json& object, const char* key, std::initializer_list<const char*> allowed) const {
        auto it = object.find(key);
        if (it == object.end()) return nullptr;
        CheckKeys(*it, allowed, {}, std::string("'") + key + "'");
        return &*it;
    }

    SynthVoice Voice(const json& v) const {
        SynthVoice voice;
        if (auto it = v.find("waveform"); it != v.end()) voice.wave = Wave(*it);
        voice.duty = Number(v, "duty", voice.duty, 0.01, 0.99);
        if (auto it = v.find("frequency"); it != v.end()) voice.frequency = Frequency(*it);
        voice.minFrequency = Number(v, "minFrequency", voice.minFrequency, 1, 22000);
        // minFrequency has to be read first, as it is the lower limit here.
        voice.maxFrequency = Number(v, "maxFrequency", voice.maxFrequency, voice.minFrequency, 22000);
        if (const json* slide = Group(v, "slide", {"mode", "rate", "delta"})) {
            voice.slideMode = SlideModeOf(*slide);
            voice.slide = Number(*slide, "rate", 0, -1e6, 1e6);
            voice.deltaSlide = Number(*slide, "delta", 0, -1e6, 1e6);
        }
        if (const json* vibrato = Group(v, "vibrato", {"depth", "speed"})) {
            voice.vibratoDepth = Number(*vibrato, "depth", 0, 0, 24);
            voice.vibratoSpeed = Number(*vibrato, "speed", 0, 0, 100);
        }
        if (const json* arp = Group(v, "arpeggio", {"steps", "stepTime", "loop"})) ReadArpeggio(*arp, voice);
        if (const json* filter = Group(v, "filter", {"lowPass", "highPass", "resonance", "sweep"})) {
            voice.lowPass = Number(*filter, "lowPass", 0, 0, 22000);
            voice.highPass = Number(*filter, "highPass", 0, 0, 22000);
            voice.resonance = Number(*filter, "resonance", voice.resonance, 0.1, 20);
            voice.filterSweep = Number(*filter, "sweep", 0, -20, 20);
        }
        if (const json* tremolo = Group(v, "tremolo", {"depth", "speed"})) {
            voice.tremoloDepth = Number(*tremolo, "depth", 0, 0, 1);
            voice.tremoloSpeed = Number(*tremolo, "speed", 0, 0, 100);
        }
        if (const json* env = Group(v, "envelope", {"attack", "decay", "sustain", "release"})) {
            voice.envelope.attack = Number(*env, "attack", voice.envelope.attack, 0, 60);
            voice.envelope.decay = Number(*env, "decay", voice.envelope.decay, 0, 60);
            voice.envelope.sustain = Number(*env, "sustain", voice.envelope.sustain, 0, 1);
            voice.envelope.release = Number(*env, "release", voice.envelope.release, 0, 60);
        }
        voice.volume = Number(v, "volume", voice.volume, 0, 4);
        voice.delay = Number(v, "delay", voice.delay, 0, 60);
        voice.duration = Number(v, "duration", voice.duration, 0.005, 120);
        voice.fixedLength = Flag(v, "fixedLength", voice.fixedLength);
        return voice;
    }

private:
    static std::string Range(double low, double high) {
        return "[" + json(low).dump() + ", " + json(high).dump() + "]";
    }

    // Weights are kept as written, not scaled to a sum of 1. A name alone gives that wave a weight
    // of 1.
    WaveMix Wave(const json& value) const {
        WaveMix mix;
        // Returns a reference into `mix`, so the code below assigns through it. An unknown name
        // does not return, as Fail throws.
        auto weight = [&](const std::string& name) -> double& {
            if (name == "sine") return mix.sine;
            if (name == "square") return mix.square;
            if (name == "saw") return mix.saw;
            if (name == "triangle") return mix.triangle;
            if (name == "noise") return mix.noise;
            Fail("unknown waveform '" + name + "' (sine, square, saw, triangle, noise)");
        };
        if (value.is_string()) {
            weight(value.get<std::string>()) = 1;
        } else if (value.is_object()) {
            for (auto& [name, w] : value.items()) {
                if (!w.is_number() || w.get<double>() < 0)
                    Fail("waveform weight '" + name + "' must be a number >= 0");
                weight(name) = w.get<double>();
            }
        } else {
            Fail("'waveform' must be a name or an object of weights");
        }
        if (mix.Total() <= 0) Fail("'waveform' has no weight");
        return mix;
    }

    double Frequency(const json& value) const {
        if (value.is_number()) {
            double hz = value.get<double>();
            if (hz <= 0 || hz > 22000) Fail("'frequency' must be in (0, 22000] Hz");
            return hz;
        }
        if (value.is_string()) {
            // The JSON type matters: the string "69" is a MIDI number and gives 440 Hz, while the
            // number 69 means 69 Hz.
            if (auto midi = NoteName::ToMidi(value.get<std::string>()))
                return NoteName::MidiToFrequency(*midi);
            Fail("'frequency' " + value.dump() + " is not a note name such as \"A4\"");
        }
        Fail("'frequency' must be Hz or a note name");
    }

    SlideMode SlideModeOf(const json& slide) const {
        auto it = slide.find("mode");
        // A slide without a mode is linear. A mode that is not a string matches neither name and
        // is refused.
        if (it == slide.end() || *it == "linear") return SlideMode::Linear;
        if (*it == "exponential") return SlideMode::Exponential;
        Fail("slide 'mode' must be \"linear\" or \"exponential\"");
    }

    void ReadArpeggio(const json& arp, SynthVoice& voice) const {
        auto steps = arp.find("steps");
        if (steps == arp.end() || !steps->is_array() || steps->empty())
            Fail("arpeggio needs a non-empty 'steps' list");
        for (const json& step : *steps) {
            if (!step.is_number()) Fail("arpeggio steps must be semitone numbers");
            // Fractions are kept, so a step can lie between two semitones.
            voice.arpeggio.push_back(step.get<double>());
        }
        voice.arpeggioStep = Number(arp, "stepTime", voice.arpeggioStep, 0.001, 60);
        voice.arpeggioLoop = Flag(arp, "loop", false);
    }

    std::string presetName_;
};

}  // namespace

// Counts repeats until the echo falls to kSilence, taking the first at level `mix` and each
// further one at `feedback` times the last. With mix 0.3 and feedback 0.5 the quotient is 8.2, so
// there are 1 + 8 = 9 repeats, and a delay of 0.2 s rings for 1.8 s.
double SynthPreset::Echo::RingSeconds() const {
    if (!active()) return 0;
    constexpr double kSilence = 0.001;  // -60 dB
    int repeats = 1;
    // Feedback 0 has no finite logarithm, and a mix at or below kSilence would make the quotient
    // zero or negative; both cases count as one repeat.
    if (feedback > 0 && mix > kSilence)
        repeats += static_cast<int>(std::floor(std::log(kSilence / mix) / std::log(feedback)));
    return repeats * delay;
}

// The latest end counts, not the sum: a voice of 0.5 s and one of 0.4 s delayed by 0.3 s end at
// 0.7 s.
double SynthPreset::EndOf(const std::vector<SynthVoice>& voices) {
    double end = 0;
    for (const SynthVoice& v : voices) end = std::max(end, v.delay + v.duration);
    return end;
}

// A set length replaces the computed time altogether, echo tail included.
double SynthPreset::Duration() const { return length > 0 ? length : EndOf(voices) + echo.RingSeconds(); }

// The first voice listed sets the root, so the order of voices matters; 440 Hz stands in when
// there are none.
double SynthPreset::RootFrequency() const { return voices.empty() ? 440.0 : voices.front().frequency; }

SynthPreset SynthPreset::FromJson(const json& j, const std::string& fallbackName) {
    SynthPreset preset;
    preset.name = fallbackName;
    // Taken before the checks so that their messages can carry the name, hence the tests: `j` is
    // not yet known to be an object.
    if (j.is_object() && j.contains("name") && j["name"].is_string())
        preset.name = j["name"].get<std::string>();
    PresetReader reader(preset.name);
    reader.CheckKeys(j, kPresetKeys, kVoiceKeys, "the preset");

    // A double holds every 32-bit whole number exactly, so a whole seed comes through unchanged.
    preset.seed = static_cast<std::uint32_t>(reader.Number(j, "seed", preset.seed, 0, 4294967295.0));
    preset.peak = reader.Number(j, "peak", preset.peak, 0, 1);
    preset.volume = reader.Number(j, "volume", preset.volume, 0, 1);
    preset.length = reader.Number(j, "length", preset.length, 0, 120);
    if (const json* echo = reader.Group(j, "echo", {"delay", "feedback", "mix"})) {
        preset.echo.delay = reader.Number(*echo, "delay", 0, 0.001, 2);
        preset.echo.feedback = reader.Number(*echo, "feedback", 0, 0, 0.9);
        preset.echo.mix = reader.Number(*echo, "mix", 0.3, 0, 1);
    }

    json defaults = json::object();
    for (auto& [key, value] : j.items()) {
        if (Contains(kVoiceKeys, key)) defaults[key] = value;
    }
    auto voices = j.find("voices");
    if (voices == j.end()) {
        // Without a list the top-level fields describe a single voice, whose own volume keeps its
        // default.
        preset.voices.push_back(reader.Voice(defaults));
        return preset;
    }
    if (!voices->is_array() || voices->empty()) reader.Fail("'voices' must be a non-empty list");
    for (const json& entry : *voices) {
        reader.CheckKeys(entry, kVoiceKeys, {"volume"}, "a voice");
        // A fresh copy for each entry keeps one voice's fields from leaking into the next.
        json merged = defaults;
        // merge_patch goes into nested objects: a default filter with resonance 2 and a voice's
        // filter with lowPass 800 give a filter with both. Outside the waveform, a null in the
        // voice removes the default of that name.
        merged.merge_patch(entry);
        // A voice's own waveform replaces the default mix instead of adding to it.
        if (entry.contains("waveform")) merged["waveform"] = entry["waveform"];
        preset.voices.push_back(reader.Voice(merged));
    }
    return preset;
}

}  // namespace engine
