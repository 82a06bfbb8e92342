/*
 * Renders a score into one loop of samples in two passes over the same notes. RenderNotes collects
 * each track's distinct sounds and renders them on several threads; MixTrack then walks the track
 * again and adds those sounds to the loop at their places. Both go through ForEachSound, so the
 * keys the second pass looks up are the ones the first stored. RenderSamples runs the passes and
 * scales the result to the score's level.
 */
#include "engine/audio/MusicSequencer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/audio/NoteName.h"

namespace engine {

namespace {
constexpr double kBeatEpsilon = 1e-9;

// Wraps more than once if the sound outlasts the loop. In a loop of 10 frames, a 5-frame sound
// starting at 8 lands on 8, 9, 0, 1 and 2. The loop must not be empty, which FrameCount's minimum
// of 1 ensures.
void MixWrapped(const std::vector<float>& sound, double gain, size_t start, std::vector<float>& loop) {
    size_t size = loop.size();
    for (size_t i = 0; i < sound.size(); ++i) loop[(start + i) % size] += static_cast<float>(sound[i] * gain);
}
}  // namespace

template <class Sound>
void MusicSequencer::ForEachSound(const MusicScore& score, const MusicTrack& track, Sound sound) const {
    const NotePattern& pattern = track.pattern;
    // A pattern of no length would never advance the repeat loop below.
    if (pattern.lengthBeats <= 0 || pattern.events.empty()) return;
    double secondsPerBeat = 60.0 / score.tempo;
    int rate = synth_.sampleRate();
    // Repeated adding gathers rounding errors; without the margin, an offset a hair below the
    // loop's end would start one repeat too many.
    for (double offset = 0; offset < score.LoopBeats() - kBeatEpsilon; offset += pattern.lengthBeats) {
        for (const NoteEvent& event : pattern.events) {
            double beat = offset + event.startBeat;
            // Stopping here relies on the events being in order of startBeat, as NotePattern
            // builds them.
            if (beat >= score.LoopBeats() - kBeatEpsilon) break;
            auto start = static_cast<size_t>(std::llround(beat * secondsPerBeat * rate));
            double gain = track.volume * event.velocity;
            if (event.midi.empty()) {
                sound(start, gain, -1, 0LL);
                continue;
            }
            long long holdFrames = std::llround(event.beats * track.gate * secondsPerBeat * rate);
            // Clamping also keeps a transposed note from reaching -1, the mark of a drum hit.
            for (int midi : event.midi) sound(start, gain, std::clamp(midi + track.transpose, 0, 127), holdFrames);
        }
    }
}

std::vector<MusicSequencer::TrackNotes> MusicSequencer::RenderNotes(const MusicScore& score) const {
    // The same note held for the same time sounds the same every time: each is rendered once.
    std::vector<TrackNotes> notes(score.tracks.size());
    struct Job {
        const SynthPreset* instrument;
        int pitch;
        long long holdFrames;
        std::vector<float>* out;
    };
    std::vector<Job> jobs;
    for (size_t t = 0; t < score.tracks.size(); ++t) {
        const MusicTrack& track = score.tracks[t];
        ForEachSound(score, track, [&](size_t, double, int pitch, long long holdFrames) {
            // Map values keep their address as entries are added, and `notes` already has its full
            // size, so a job can hold a pointer to its result.
            auto [it, added] = notes[t].try_emplace({pitch, holdFrames});
            if (added) jobs.push_back({&track.instrument, pitch, holdFrames, &it->second});
        });
    }
    // The longest first, so that no thread is left with a long note at the end.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.holdFrames > b.holdFrames; });
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter gives each index to one thread, and each job has its own output
        // vector, so no lock is needed.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            const Job& job = jobs[i];
            *job.out = job.pitch < 0 ? synth_.RenderHit(*job.instrument)
                                     : synth_.RenderNote(*job.instrument, NoteName::MidiToFrequency(job.pitch),
                                                         static_cast<double>(job.holdFrames) / synth_.sampleRate());
        }
    };
    {
        // This thread renders too, beside the helpers.
        std::vector<std::jthread> helpers;
        // One job or none starts no helper. The jthreads join at the end of this block, before
        // `notes` is returned.
        for (size_t i = 1; i < std::min<size_t>(kNoteThreads, jobs.size()); ++i) helpers.emplace_back(work);
        work();
    }
    return notes;
}

void MusicSequencer::MixTrack(const MusicScore& score, const MusicTrack& track, const TrackNotes& notes,
                              std::vector<float>& loop) const {
    ForEachSound(score, track, [&](size_t start, double gain, int pitch, long long holdFrames) {
        MixWrapped(notes.at({pitch, holdFrames}), gain, start, loop);
    });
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
    const std::vector<TrackNotes> notes = RenderNotes(score);
    for (size_t t = 0; t < score.tracks.size(); ++t) MixTrack(score, score.tracks[t], notes[t], loop);
    float loudest = 0;
    for (float s : loop) loudest = std::max(loudest, std::fabs(s));
    // A silent loop has no peak to divide by. Otherwise a loudest sample of 1.6 with peak 0.8 and
    // volume 0.5 gives a gain of 0.25, so track volumes set the balance between tracks, not the
    // final level.
    if (loudest > 0) {
        double gain = score.peak * score.volume / loudest;
        for (float& s : loop) s = static_cast<float>(s * gain);
    }
    return loop;
}

}  // namespace engine
