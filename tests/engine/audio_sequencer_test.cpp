/*
 * Tests the path from a JSON score to a looped clip: note names, chord symbols and step patterns
 * become timed events, a score binds them to instruments, and the sequencer mixes the rendered
 * notes into a loop. The sequencer tests judge the samples by measured pitch, silence and level at
 * times worked out from the tempo. Score and pattern tests check the parsed data directly. Score
 * and Pluck supply the shared parsing and instrument, so a change to Pluck's envelope moves the
 * time windows used below.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>

#include "audio_test_support.h"
#include "engine/audio/ChordSymbol.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/MusicSequencer.h"
#include "engine/audio/NoteName.h"
#include "engine/audio/NotePattern.h"

using namespace engine;
using audio_test::MeasuredFrequency;
using audio_test::SteadySine;
using nlohmann::json;

namespace {

constexpr int kRate = 44100;

MusicScore Score(const json& j, const std::map<std::string, SynthPreset>& library = {}) {
    // The callback resolves instrument names. It returns null for an unknown name, which the
    // parser must turn into an error; with the default empty library every lookup ends that way.
    return MusicScore::FromJson(j, "test", [&](const std::string& name) -> const SynthPreset* {
        auto it = library.find(name);
        return it == library.end() ? nullptr : &it->second;
    });
}

// A steady sine with a short release: a note has died away 0.05 s after it ends, which the rest
// and pitch windows below count on.
json Pluck() {
    return {{"waveform", "sine"},
            {"frequency", "A4"},
            {"duration", 1.0},
            {"envelope", {{"attack", 0.005}, {"decay", 0.1}, {"sustain", 0.8}, {"release", 0.05}}}};
}

struct LoopCase {
    double tempo;
    int beatsPerBar;
    int bars;
};

class MusicLoopLength : public ::testing::TestWithParam<LoopCase> {};

// The length comes from the score's header and not from its notes: 3 beats × 4 bars at 90 a minute
// is 12 × 60 / 90 = 8 s, or 352800 frames, although the pattern has a single one-beat note.
TEST_P(MusicLoopLength, IsBarsTimesBeatsTimesSecondsPerBeat) {
    LoopCase c = GetParam();
    json j = {{"tempo", c.tempo},
              {"beatsPerBar", c.beatsPerBar},
              {"bars", c.bars},
              {"instruments", {{"p", Pluck()}}},
              {"tracks", json::array({{{"instrument", "p"}, {"notes", "A4:1"}}})}};
    AudioClip loop = MusicSequencer(Synthesizer(kRate)).Render(Score(j));
    double seconds = c.bars * c.beatsPerBar * 60.0 / c.tempo;
    EXPECT_EQ(loop.frameCount(), std::llround(seconds * kRate));
    // Rounding to whole frames can move the length by half a frame at most.
    EXPECT_NEAR(loop.lengthSeconds(), seconds, 0.5 / kRate);
}

INSTANTIATE_TEST_SUITE_P(Audio, MusicLoopLength,
                         ::testing::Values(LoopCase{120, 4, 2}, LoopCase{90, 3, 4}, LoopCase{112, 4, 4},
                                           LoopCase{140, 7, 1}));

TEST(MusicSequencer, NotesSoundAtTheirPitchAndTimeAndRestsAreSilent) {
    json j = {
        {"tempo", 120},
        {"bars", 1},
        {"instruments", {{"p", Pluck()}}},
        {"tracks", json::array({{{"instrument", "p"}, {"gate", 1.0}, {"notes", "A4:1 r:1 E5:1 60:1"}}})}};
    std::vector<float> s = MusicSequencer(Synthesizer(kRate)).Render(Score(j)).samples();
    // A beat lasts 0.5 s at this tempo. The window leaves out the first and last 0.05 s of the
    // beat, away from the attack and the neighbouring note.
    EXPECT_NEAR(MeasuredFrequency(s, kRate, 0.05, 0.45), 440, 2);
    float rest = 0;
    // The rest spans 0.5 to 1.0 s. Starting at 0.6 leaves room for the first note's 0.05 s
    // release, after which the samples must be exactly zero.
    for (size_t i = static_cast<size_t>(0.6 * kRate); i < static_cast<size_t>(0.99 * kRate); ++i)
        rest = std::max(rest, std::fabs(s[i]));
    EXPECT_EQ(rest, 0);
    // E5 is MIDI note 76 and starts on the third beat, at 1.0 s.
    EXPECT_NEAR(MeasuredFrequency(s, kRate, 1.05, 1.45), NoteName::MidiToFrequency(76), 3);
    EXPECT_NEAR(MeasuredFrequency(s, kRate, 1.55, 1.95), NoteName::MidiToFrequency(60), 2);
}

// More distinct notes than the threads that render them, over two tracks: each sounds where
// and as it was written.
TEST(MusicSequencer, ManyDistinctNotesOnTwoTracksEachSoundAtTheirPitchAndTime) {
    json j = {{"tempo", 120},
              {"bars", 2},
              {"instruments", {{"p", Pluck()}}},
              {"tracks", json::array({{{"instrument", "p"}, {"gate", 1.0}, {"notes", "60:1 r:1 64:1 r:1 67:1 r:1 71:1 r:1"}},
                                      {{"instrument", "p"}, {"gate", 1.0}, {"notes", "r:1 62:1 r:1 65:1 r:1 69:1 r:1 72:1"}}})}};
    std::vector<float> s = MusicSequencer(Synthesizer(kRate)).Render(Score(j)).samples();
    // The tracks take turns, each resting while the other sounds, so the expected pitches
    // alternate between them: 60 from the first, 62 from the second, and so on.
    const int pitches[8] = {60, 62, 64, 65, 67, 69, 71, 72};
    for (int beat = 0; beat < 8; ++beat) {
        const double at = beat * 0.5;
        EXPECT_NEAR(MeasuredFrequency(s, kRate, at + 0.05, at + 0.45), NoteName::MidiToFrequency(pitches[beat]), 3)
            << "beat " << beat;
    }
}

TEST(MusicSequencer, TailsRingingPastTheEndWrapIntoTheStartSoTheLoopHasNoSeam) {
    json pad = Pluck();
    // Longer than Pluck's own release, so the tail reaches well past the loop's end. The note
    // starts on the fourth beat, at 1.5 s, and is held to 2.0 s, where the loop closes.
    pad["envelope"]["release"] = 0.4;
    json j = {{"tempo", 120},
              {"bars", 1},
              {"instruments", {{"pad", pad}}},
              {"tracks", json::array({{{"instrument", "pad"}, {"gate", 1.0}, {"notes", "r:3 A4:1"}}})}};
    std::vector<float> s = MusicSequencer(Synthesizer(kRate)).Render(Score(j)).samples();
    // Beat 4 is held to the loop's end; its release sounds over the first 0.4 s of the loop.
    EXPECT_NEAR(MeasuredFrequency(s, kRate, 0.0, 0.2), 440, 3);
    // Neighbouring samples of a 440 Hz sine differ by at most 2π × 440 / 44100, about 0.063 of its
    // amplitude, so a cut-off tail would show as a larger jump.
    EXPECT_LT(std::fabs(s.back() - s.front()), 0.05);
    float startLevel = 0;
    // 400 samples are about 9 ms, or four periods at 440 Hz, enough to contain the wave's crests.
    for (size_t i = 0; i < 400; ++i) startLevel = std::max(startLevel, std::fabs(s[i]));
    EXPECT_GT(startLevel, 0.2);
}

TEST(MusicSequencer, PatternsRepeatToFillTheLoopAndDrumHitsKeepTheirPitch) {
    // The preset's own 1000 Hz has to survive, because a step hit names no note to retune it to.
    json kick = {{"waveform", "sine"}, {"frequency", 1000}, {"duration", 0.1}};
    // Four steps of half a beat make a 2-beat pattern in a 4-beat loop, so it plays twice. At 60
    // beats a minute a beat is one second, and the hits fall at 0 and 2 s.
    json j = {{"tempo", 60},
              {"bars", 2},
              {"beatsPerBar", 2},
              {"instruments", {{"kick", kick}}},
              {"tracks", json::array({{{"instrument", "kick"}, {"steps", "x..."}, {"stepBeats", 0.5}}})}};
    std::vector<float> s = MusicSequencer(Synthesizer(kRate)).Render(Score(j)).samples();
    for (double beat : {0.0, 2.0}) {
        EXPECT_NEAR(MeasuredFrequency(s, kRate, beat + 0.01, beat + 0.09), 1000, 15) << "hit at " << beat;
        float between = 0;
        // The hit lasts 0.1 s, so from 0.2 s after it until just before the next one there must be
        // exact silence.
        for (size_t i = static_cast<size_t>((beat + 0.2) * kRate);
             i < static_cast<size_t>((beat + 1.9) * kRate); ++i) {
            between = std::max(between, std::fabs(s[i]));
        }
        EXPECT_EQ(between, 0);
    }
}

TEST(MusicSequencer, LoopIsNormalisedToItsPeakAndVolume) {
    json j = {{"tempo", 120},
              {"bars", 1},
              {"peak", 0.7},
              {"volume", 0.5},
              {"instruments", {{"p", Pluck()}}},
              {"tracks", json::array({{{"instrument", "p"}, {"chords", "C:2 G7:2"}, {"volume", 3}}})}};
    // The peak is 0.7 × 0.5 = 0.35. The track's volume of 3 and the stacked chord notes don't
    // raise it, because the finished mix is scaled to the target. The tolerance is one sample
    // step.
    EXPECT_NEAR(MusicSequencer(Synthesizer(kRate)).Render(Score(j)).Peak(), 0.35, AudioClip::kSampleStep);
}

TEST(MusicScore, InstrumentsComeFromTheLibraryOrInline) {
    std::map<std::string, SynthPreset> library{{"bell", audio_test::Preset(SteadySine(880, 0.5))}};
    // Three ways to name an instrument: "lead" is an alias in the score that points to the
    // library's bell, "bell" goes straight to the library, and the last track carries its preset
    // inline. The root frequencies tell them apart, 880 for the bell and 440 for Pluck.
    json j = {{"instruments", {{"lead", "bell"}}},
              {"tracks", json::array({{{"instrument", "lead"}, {"notes", "A4"}},
                                      {{"instrument", "bell"}, {"notes", "A4"}},
                                      {{"instrument", Pluck()}, {"notes", "A4"}}})}};
    MusicScore score = Score(j, library);
    ASSERT_EQ(score.tracks.size(), 3u);
    EXPECT_DOUBLE_EQ(score.tracks[0].instrument.RootFrequency(), 880);
    EXPECT_DOUBLE_EQ(score.tracks[1].instrument.RootFrequency(), 880);
    EXPECT_DOUBLE_EQ(score.tracks[2].instrument.RootFrequency(), 440);
}

TEST(MusicScore, MistakesAreReportedWithWhatIsWrong) {
    struct Case {
        json tracks;
        const char* mentions;
    };
    json p = Pluck();
    // Each entry pairs faulty tracks with a piece of text the error must contain, so the message
    // leads an author to the mistake. In the one-bar score "A4:20" asks for 20 beats where 4 fit.
    const Case cases[] = {
        {json::array({{{"instrument", "nothing"}, {"notes", "A4"}}}), "nothing"},
        {json::array({{{"instrument", p}, {"notes", "A4:20"}}}), "longer than the loop"},
        {json::array({{{"instrument", p}, {"notes", "Q4:1"}}}), "Q4"},
        {json::array({{{"instrument", p}, {"notes", "A4"}, {"steps", "x"}}}), "exactly one"},
        {json::array({{{"instrument", p}, {"chords", "Cmaj13:4"}}}), "Cmaj13"},
        {json::array({{{"instrument", p}, {"steps", "x.o."}}}), "'o'"},
        {json::array({{{"instrument", p}, {"notes", "A4"}, {"volumes", 1}}}), "volumes"},
    };
    for (const Case& c : cases) {
        json score = {{"bars", 1}, {"tracks", c.tracks}};
        try {
            Score(score);
            // Not fatal, so the remaining cases still run. An exception of another type isn't
            // caught here and fails the test.
            ADD_FAILURE() << "accepted " << c.tracks.dump();
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(NotePattern, ReadsPitchesLengthsVelocitiesChordsAndRests) {
    NotePattern p = NotePattern::FromNotes("C4 | E4:0.5:0.3 r:1.5 C4+E4+G4:2 72:0.25", 0.8);
    // 1 + 0.5 + 1.5 + 2 + 0.25 = 5.25 beats: a note without a length takes one beat, and the bar
    // line takes no time.
    EXPECT_DOUBLE_EQ(p.lengthBeats, 5.25);
    ASSERT_EQ(p.events.size(), 4u);
    EXPECT_EQ(p.events[0].midi, std::vector<int>{60});
    EXPECT_DOUBLE_EQ(p.events[0].velocity, 0.8);
    EXPECT_DOUBLE_EQ(p.events[1].startBeat, 1);
    EXPECT_DOUBLE_EQ(p.events[1].velocity, 0.3);
    // The rest makes no event but still moves time on: 1 + 0.5 + 1.5 = 3.
    EXPECT_DOUBLE_EQ(p.events[2].startBeat, 3);
    EXPECT_EQ(p.events[2].midi, (std::vector<int>{60, 64, 67}));
    EXPECT_EQ(p.events[3].midi, std::vector<int>{72});
}

TEST(NotePattern, StepsMakeHitsWithAccents) {
    NotePattern p = NotePattern::FromSteps("x.X- | ..x.", 0.25, 0.6);
    // Eight steps of 0.25 make 2 beats; bar lines and spaces aren't counted. The hits are steps 0,
    // 2 and 6, so they start at 0, 0.5 and 1.5.
    EXPECT_DOUBLE_EQ(p.lengthBeats, 2);
    ASSERT_EQ(p.events.size(), 3u);
    EXPECT_DOUBLE_EQ(p.events[1].startBeat, 0.5);
    // A capital X is an accent at full velocity; a small x takes the velocity passed in.
    EXPECT_DOUBLE_EQ(p.events[1].velocity, 1.0);
    EXPECT_DOUBLE_EQ(p.events[2].startBeat, 1.5);
    EXPECT_DOUBLE_EQ(p.events[2].velocity, 0.6);
    // No pitches means the instrument plays at its own frequency, which drums rely on.
    EXPECT_TRUE(p.events[0].midi.empty());
}

TEST(NoteName, NamesAndNumbersMapToMidi) {
    // Accidentals can cross an octave: Cb4 is 59, just below C4, and B#3 is 60, the same as C4. A
    // plain number is taken as the MIDI note itself.
    const std::pair<const char*, int> cases[] = {{"C4", 60},  {"A4", 69}, {"F#3", 54},
                                                 {"Bb5", 82}, {"C-1", 0}, {"Cb4", 59},
                                                 {"B#3", 60}, {"60", 60}, {"g2", 43}};
    for (auto [name, midi] : cases) EXPECT_EQ(NoteName::ToMidi(name), midi) << name;
    // A name needs a letter from A to G and an octave, with nothing after it. MIDI notes end at
    // 127, so 128 and C99 are out of range.
    for (const char* bad : {"", "H4", "C", "C#", "128", "C99", "A4x"})
        EXPECT_FALSE(NoteName::ToMidi(bad)) << bad;
    EXPECT_DOUBLE_EQ(NoteName::MidiToFrequency(69), 440);
    // Nine semitones below A4: 440 × 2^(-9/12) is about 261.626 Hz.
    EXPECT_NEAR(NoteName::MidiToFrequency(60), 261.626, 1e-3);
}

TEST(ChordSymbol, QualitiesGiveTheirIntervals) {
    // The number is the octave of the root, and the other notes climb from there, into the next
    // octave if need be: Am in octave 3 starts at 57 and continues with 60 and 64.
    EXPECT_EQ(ChordSymbol::ToMidi("C", 4), (std::vector<int>{60, 64, 67}));
    EXPECT_EQ(ChordSymbol::ToMidi("Am", 3), (std::vector<int>{57, 60, 64}));
    EXPECT_EQ(ChordSymbol::ToMidi("G7", 3), (std::vector<int>{55, 59, 62, 65}));
    EXPECT_EQ(ChordSymbol::ToMidi("Fmaj7", 4), (std::vector<int>{65, 69, 72, 76}));
    // The third gives way to a fourth: 58 + 5 = 63 and 58 + 7 = 65.
    EXPECT_EQ(ChordSymbol::ToMidi("Bbsus4", 3), (std::vector<int>{58, 63, 65}));
    // An unknown quality or root gives no chord at all instead of falling back to a plain triad.
    EXPECT_FALSE(ChordSymbol::ToMidi("Cmaj13", 4));
    EXPECT_FALSE(ChordSymbol::ToMidi("X", 4));
}

}  // namespace
