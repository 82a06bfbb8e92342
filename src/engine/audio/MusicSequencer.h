#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/Synthesizer.h"

namespace engine {

// Plays a score into one clip that loops without a seam: each track's pattern repeats to
// fill the loop, and note tails that ring past the loop's end are mixed into its start,
// so that the end flows into the beginning exactly as the middle flows on.
class MusicSequencer {
public:
    explicit MusicSequencer(Synthesizer synthesizer = Synthesizer()) : synth_(synthesizer) {}

    // LoopSeconds() x sample rate frames, peak-normalised to the score's peak x volume.
    AudioClip Render(const MusicScore& score) const;
    // The same loop as float samples, FrameCount(score) of them.
    std::vector<float> RenderSamples(const MusicScore& score) const;
    std::int64_t FrameCount(const MusicScore& score) const;

private:
    void MixTrack(const MusicScore& score, const MusicTrack& track, std::vector<float>& loop) const;

    Synthesizer synth_;
};

}  // namespace engine
