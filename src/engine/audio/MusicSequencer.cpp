#include "engine/audio/MusicSequencer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "engine/audio/NoteName.h"

namespace engine {

namespace {
constexpr double kBeatEpsilon = 1e-9;

void MixWrapped(const std::vector<float>& sound, double gain, size_t start, std::vector<float>& loop) {
    size_t size = loop.size();
    for (size_t i = 0; i < sound.size(); ++i) loop[(start + i) % size] += static_cast<float>(sound[i] * gain);
}
}  // namespace

void MusicSequencer::MixTrack(const MusicScore& score, const MusicTrack& track,
                              std::vector<float>& loop) const {
    const NotePattern& pattern = track.pattern;
    if (pattern.lengthBeats <= 0 || pattern.events.empty()) return;
    double secondsPerBeat = 60.0 / score.tempo;
    int rate = synth_.sampleRate();
    // The same note held for the same time sounds the same every time: render it once.
    std::map<std::pair<int, long long>, std::vector<float>> notes;
    std::vector<float> hit;

    for (double offset = 0; offset < score.LoopBeats() - kBeatEpsilon; offset += pattern.lengthBeats) {
        for (const NoteEvent& event : pattern.events) {
            double beat = offset + event.startBeat;
            if (beat >= score.LoopBeats() - kBeatEpsilon) break;
            auto start = static_cast<size_t>(std::llround(beat * secondsPerBeat * rate));
            double gain = track.volume * event.velocity;
            if (event.midi.empty()) {
                if (hit.empty()) hit = synth_.RenderHit(track.instrument);
                MixWrapped(hit, gain, start, loop);
                continue;
            }
            long long holdFrames = std::llround(event.beats * track.gate * secondsPerBeat * rate);
            for (int midi : event.midi) {
                int pitch = std::clamp(midi + track.transpose, 0, 127);
                auto [it, added] = notes.try_emplace({pitch, holdFrames});
                if (added) {
                    it->second = synth_.RenderNote(track.instrument, NoteName::MidiToFrequency(pitch),
                                                   static_cast<double>(holdFrames) / rate);
                }
                MixWrapped(it->second, gain, start, loop);
            }
        }
    }
}

AudioClip MusicSequencer::Render(const MusicScore& score) const {
    return AudioClip(score.name, RenderSamples(score), synth_.sampleRate());
}

std::int64_t MusicSequencer::FrameCount(const MusicScore& score) const {
    return std::max<std::int64_t>(std::llround(score.LoopSeconds() * synth_.sampleRate()), 1);
}

std::vector<float> MusicSequencer::RenderSamples(const MusicScore& score) const {
    // Every track mixes straight into the one loop, in track order: no buffer per track.
    std::vector<float> loop(static_cast<size_t>(FrameCount(score)));
    for (const MusicTrack& track : score.tracks) MixTrack(score, track, loop);
    float loudest = 0;
    for (float s : loop) loudest = std::max(loudest, std::fabs(s));
    if (loudest > 0) {
        double gain = score.peak * score.volume / loudest;
        for (float& s : loop) s = static_cast<float>(s * gain);
    }
    return loop;
}

}  // namespace engine
