#pragma once
#include <map>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/Synthesizer.h"

namespace engine {

// Plays a score into one clip that loops without a seam: each track's pattern repeats to
// fill the loop, and note tails that ring past the loop's end are mixed into its start,
// so that the end flows into the beginning exactly as the middle flows on. A score's distinct
// notes are rendered side by side on a few threads before they are mixed in order (the same
// samples as one after the other): the menu's music is most of what the game's start waits for.
class MusicSequencer {
public:
    static constexpr unsigned kNoteThreads = 4;

    explicit MusicSequencer(Synthesizer synthesizer = Synthesizer()) : synth_(synthesizer) {}

    // LoopSeconds() x sample rate frames, peak-normalised to the score's peak x volume.
    AudioClip Render(const MusicScore& score) const;
    // The same loop as float samples, FrameCount(score) of them.
    std::vector<float> RenderSamples(const MusicScore& score) const;
    std::int64_t FrameCount(const MusicScore& score) const;

private:
    // One track's sounds by (pitch, held frames); the drum hit, pitchless, under pitch -1.
    using TrackNotes = std::map<std::pair<int, long long>, std::vector<float>>;
    // Calls sound(start frame, gain, pitch or -1, held frames) for every sound of the track, in order.
    template <class Sound>
    void ForEachSound(const MusicScore& score, const MusicTrack& track, Sound sound) const;
    // Every track's distinct sounds, rendered on up to kNoteThreads threads.
    std::vector<TrackNotes> RenderNotes(const MusicScore& score) const;
    void MixTrack(const MusicScore& score, const MusicTrack& track, const TrackNotes& notes,
                  std::vector<float>& loop) const;

    Synthesizer synth_;
};

}  // namespace engine
