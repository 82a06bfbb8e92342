#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "audio_test_support.h"
#include "engine/audio/Envelope.h"
#include "engine/audio/Synthesizer.h"

using namespace engine;
using audio_test::MeasuredFrequency;
using audio_test::Preset;
using audio_test::SteadySine;
using nlohmann::json;

namespace {

constexpr int kRate = 44100;

struct LengthCase {
    double duration;
    double delay;
    double length;
    long long expectedFrames;
};

class SynthClipLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SynthClipLength, IsDurationTimesSampleRate) {
    LengthCase c = GetParam();
    json j = SteadySine(440, c.duration);
    j["voices"] = json::array({json::object(), {{"delay", c.delay}}});
    if (c.length > 0) j["length"] = c.length;
    AudioClip clip = Synthesizer(kRate).Render(Preset(j));
    EXPECT_EQ(clip.frameCount(), c.expectedFrames);
    EXPECT_EQ(clip.sampleRate(), kRate);
    EXPECT_EQ(clip.channels(), 1);
    EXPECT_DOUBLE_EQ(clip.lengthSeconds(), static_cast<double>(c.expectedFrames) / kRate);
}

INSTANTIATE_TEST_SUITE_P(Audio, SynthClipLength,
                         ::testing::Values(LengthCase{0.5, 0, 0, 22050}, LengthCase{1.0, 0, 0, 44100},
                                           LengthCase{0.25, 0.5, 0, 33075},  // the delayed layer ends last
                                           LengthCase{0.25, 0, 1.0,
                                                      44100},  // a fixed length pads with silence
                                           LengthCase{2.0, 0, 0.5, 22050}));  // ... or cuts

TEST(AudioEnvelope, StartsAndEndsAtZeroAndPeaksWhenTheAttackEnds) {
    Envelope e{.attack = 0.1, .decay = 0.2, .sustain = 0.5, .release = 0.3};
    EXPECT_DOUBLE_EQ(e.LevelAt(0, 1.0), 0);
    EXPECT_DOUBLE_EQ(e.LevelAt(1.0, 1.0), 0);
    EXPECT_DOUBLE_EQ(e.LevelAt(0.1, 1.0), 1.0);
    EXPECT_NEAR(e.LevelAt(0.05, 1.0), 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(e.LevelAt(0.6, 1.0), 0.5);  // sustaining
    for (double t = 0.001; t < 1.0; t += 0.001) EXPECT_LE(e.LevelAt(t, 1.0), 1.0 + 1e-12);
    EXPECT_LT(e.LevelAt(0.9, 1.0), e.LevelAt(0.75, 1.0));  // releasing
}

TEST(AudioEnvelope, ShortSoundsShortenBothRampsAndNeverClick) {
    Envelope instant{.attack = 0, .decay = 0, .sustain = 1, .release = 0};
    EXPECT_DOUBLE_EQ(instant.EffectiveAttack(1.0), Envelope::kMinRamp);
    EXPECT_DOUBLE_EQ(instant.EffectiveRelease(1.0), Envelope::kMinRamp);
    Envelope drop{.attack = 0.01, .decay = 0, .sustain = 0.2, .release = 0.01};
    EXPECT_GT(drop.LevelAt(0.01 + 1.0 / 44100, 1.0), 0.95);  // no jump from one sample to the next
    EXPECT_NEAR(drop.LevelAt(0.01 + Envelope::kMinRamp, 1.0), 0.2, 1e-9);
    Envelope slow{.attack = 0.3, .decay = 0, .sustain = 1, .release = 0.1};
    EXPECT_NEAR(slow.EffectiveAttack(0.2), 0.15, 1e-12);
    EXPECT_NEAR(slow.EffectiveRelease(0.2), 0.05, 1e-12);
    EXPECT_NEAR(slow.LevelAt(0.15, 0.2), 1.0, 1e-9);
}

TEST(SynthRender, RenderedEnvelopeIsSilentAtBothEndsAndLoudestAfterTheAttack) {
    json j = {{"waveform", "square"},
              {"frequency", 220},
              {"duration", 0.5},
              {"peak", 0},
              {"envelope", {{"attack", 0.05}, {"decay", 0.2}, {"sustain", 0.3}, {"release", 0.1}}}};
    AudioClip clip = Synthesizer(kRate).Render(Preset(j));
    const auto& s = clip.samples();
    EXPECT_LT(std::fabs(s.front()), 1e-3);
    EXPECT_LT(std::fabs(s.back()), 1e-3);
    // The loudest cycle sits at the end of the attack.
    auto loudest =
        std::max_element(s.begin(), s.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    double loudestAt = static_cast<double>(loudest - s.begin()) / kRate;
    EXPECT_NEAR(loudestAt, 0.05, 1.0 / 220);
}

TEST(SynthRender, NormalisesThePeakWithHeadroomThenAppliesTheVolume) {
    json j = SteadySine(440, 0.3);
    j["voices"] = json::array({{{"volume", 3.0}}, {{"frequency", 660}, {"volume", 2.5}}});
    AudioClip loud = Synthesizer(kRate).Render(Preset(j));
    // Within one step of the clip's 16-bit samples.
    EXPECT_NEAR(loud.Peak(), SynthPreset::kDefaultPeak, AudioClip::kSampleStep);
    j["volume"] = 0.5;
    EXPECT_NEAR(Synthesizer(kRate).Render(Preset(j)).Peak(), SynthPreset::kDefaultPeak * 0.5, AudioClip::kSampleStep);
}

class SynthSinePitch : public ::testing::TestWithParam<double> {};

TEST_P(SynthSinePitch, ZeroCrossingsMatchTheFrequency) {
    double hz = GetParam();
    AudioClip clip = Synthesizer(kRate).Render(Preset(SteadySine(hz, 0.5)));
    EXPECT_NEAR(MeasuredFrequency(clip.samples(), kRate, 0.05, 0.45), hz, hz * 0.002);
}

INSTANTIATE_TEST_SUITE_P(Audio, SynthSinePitch, ::testing::Values(110.0, 440.0, 1000.0, 3520.0));

TEST(SynthRender, NoteNamesSetTheFrequency) {
    json j = SteadySine(0, 0.3);
    j["frequency"] = "A5";
    AudioClip clip = Synthesizer(kRate).Render(Preset(j));
    EXPECT_NEAR(MeasuredFrequency(clip.samples(), kRate, 0.05, 0.25), 880, 2);
}

TEST(SynthRender, ArpeggioStepsChangeThePitch) {
    json j = SteadySine(440, 0.6);
    j["arpeggio"] = {{"steps", {0, 12, 7}}, {"stepTime", 0.2}};
    std::vector<float> s = Synthesizer(kRate).Render(Preset(j)).samples();
    EXPECT_NEAR(MeasuredFrequency(s, kRate, 0.02, 0.19), 440, 2);
    EXPECT_NEAR(MeasuredFrequency(s, kRate, 0.21, 0.39), 880, 3);
    EXPECT_NEAR(MeasuredFrequency(s, kRate, 0.41, 0.58), 440 * std::exp2(7.0 / 12), 3);
}

TEST(SynthRender, LoopedArpeggioStartsOverAndTheLastStepOtherwiseHolds) {
    json j = SteadySine(440, 0.6);
    j["arpeggio"] = {{"steps", {0, 12}}, {"stepTime", 0.2}, {"loop", true}};
    std::vector<float> looped = Synthesizer(kRate).Render(Preset(j)).samples();
    EXPECT_NEAR(MeasuredFrequency(looped, kRate, 0.41, 0.58), 440, 2);
    j["arpeggio"]["loop"] = false;
    std::vector<float> held = Synthesizer(kRate).Render(Preset(j)).samples();
    EXPECT_NEAR(MeasuredFrequency(held, kRate, 0.41, 0.58), 880, 3);
}

TEST(SynthRender, SlidesMovePitchLinearlyOrByOctaves) {
    json linear = SteadySine(400, 1.0);
    linear["slide"] = {{"mode", "linear"}, {"rate", 400}};
    std::vector<float> up = Synthesizer(kRate).Render(Preset(linear)).samples();
    EXPECT_NEAR(MeasuredFrequency(up, kRate, 0.45, 0.55), 600, 6);

    json exponential = SteadySine(1600, 1.0);
    exponential["slide"] = {{"mode", "exponential"}, {"rate", -2}};
    std::vector<float> down = Synthesizer(kRate).Render(Preset(exponential)).samples();
    EXPECT_NEAR(MeasuredFrequency(down, kRate, 0.48, 0.52), 800, 12);

    json accelerating = SteadySine(400, 1.0);
    accelerating["slide"] = {{"mode", "linear"}, {"rate", 0}, {"delta", 800}};  // f = 400 + 400 t^2
    std::vector<float> curve = Synthesizer(kRate).Render(Preset(accelerating)).samples();
    EXPECT_NEAR(MeasuredFrequency(curve, kRate, 0.48, 0.52), 500, 8);
}

TEST(SynthRender, VibratoWobblesAroundTheBasePitch) {
    json j = SteadySine(440, 1.0);
    j["vibrato"] = {{"depth", 1.0}, {"speed", 4}};
    std::vector<float> s = Synthesizer(kRate).Render(Preset(j)).samples();
    // Over whole vibrato cycles the pitch averages out; at the first crest it is a semitone up.
    EXPECT_NEAR(MeasuredFrequency(s, kRate, 0.25, 0.75), 440, 4);
    EXPECT_NEAR(MeasuredFrequency(s, kRate, 0.045, 0.08), 440 * std::exp2(1.0 / 12), 10);
}

TEST(SynthRender, SameSeedSameSamplesOtherSeedOtherNoise) {
    json j = {{"waveform", {{"noise", 0.7}, {"square", 0.3}}}, {"duration", 0.2}, {"seed", 42}};
    Synthesizer synth(kRate);
    EXPECT_EQ(synth.Render(Preset(j)).samples(), synth.Render(Preset(j)).samples());
    json other = j;
    other["seed"] = 43;
    EXPECT_NE(synth.Render(Preset(j)).samples(), synth.Render(Preset(other)).samples());
}

TEST(SynthRender, LowPassDarkensAndHighPassBrightensNoise) {
    json noise = {{"waveform", "noise"}, {"duration", 0.5}};
    json dark = noise, bright = noise;
    dark["filter"] = {{"lowPass", 500}};
    bright["filter"] = {{"highPass", 8000}};
    Synthesizer synth(kRate);
    double plain = MeasuredFrequency(synth.Render(Preset(noise)).samples(), kRate, 0.05, 0.45);
    double low = MeasuredFrequency(synth.Render(Preset(dark)).samples(), kRate, 0.05, 0.45);
    double high = MeasuredFrequency(synth.Render(Preset(bright)).samples(), kRate, 0.05, 0.45);
    EXPECT_LT(low, plain / 4);
    EXPECT_GT(high, plain * 1.2);
}

TEST(SynthRender, TremoloDipsTheLevelAtItsSpeed) {
    json j = SteadySine(1000, 1.0);
    j["tremolo"] = {{"depth", 0.8}, {"speed", 2}};
    j["peak"] = 0;
    std::vector<float> s = Synthesizer(kRate).Render(Preset(j)).samples();
    auto levelAround = [&](double t) {
        float m = 0;
        for (size_t i = static_cast<size_t>((t - 0.005) * kRate);
             i < static_cast<size_t>((t + 0.005) * kRate); ++i)
            m = std::max(m, std::fabs(s[i]));
        return m;
    };
    EXPECT_NEAR(levelAround(0.5), 1.0, 0.02);   // crest of the cycle
    EXPECT_NEAR(levelAround(0.25), 0.2, 0.02);  // trough: 1 - depth
}

TEST(SynthRender, LayeredVoiceStartsAtItsDelay) {
    json j = {{"waveform", "sine"},
              {"duration", 0.2},
              {"voices", json::array({{{"frequency", 500}}, {{"frequency", 2000}, {"delay", 0.3}}})}};
    std::vector<float> s = Synthesizer(kRate).Render(Preset(j)).samples();
    EXPECT_NEAR(MeasuredFrequency(s, kRate, 0.02, 0.18), 500, 3);
    double gap = 0;
    for (size_t i = static_cast<size_t>(0.21 * kRate); i < static_cast<size_t>(0.29 * kRate); ++i)
        gap = std::max<double>(gap, std::fabs(s[i]));
    EXPECT_EQ(gap, 0);
    EXPECT_NEAR(MeasuredFrequency(s, kRate, 0.32, 0.48), 2000, 10);
}

TEST(SynthRender, EchoRepeatsTheSoundAndLengthensTheClipUntilItDiesAway) {
    json j = SteadySine(1000, 0.1);
    j["peak"] = 0;
    j["echo"] = {{"delay", 0.2}, {"mix", 0.5}};
    AudioClip once = Synthesizer(kRate).Render(Preset(j));
    EXPECT_EQ(once.frameCount(), static_cast<long long>(0.3 * kRate));
    auto loudestBetween = [](const std::vector<float>& s, double from, double to) {
        float m = 0;
        for (size_t i = static_cast<size_t>(from * kRate); i < static_cast<size_t>(to * kRate); ++i) {
            m = std::max(m, std::fabs(s[i]));
        }
        return m;
    };
    EXPECT_NEAR(loudestBetween(once.samples(), 0.22, 0.28), 0.5, 0.01);
    EXPECT_EQ(loudestBetween(once.samples(), 0.1, 0.2), 0);

    j["echo"]["feedback"] = 0.5;  // repeats at 0.5, 0.25, ... until 60 dB down: nine of them
    AudioClip ringing = Synthesizer(kRate).Render(Preset(j));
    EXPECT_NEAR(ringing.lengthSeconds(), 0.1 + 9 * 0.2, 1e-9);
    EXPECT_NEAR(loudestBetween(ringing.samples(), 0.42, 0.48), 0.25, 0.01);
}

TEST(SynthRender, NoteIsTransposedFromTheRootAndHeldThenReleased) {
    json j = SteadySine(440, 0.2);
    j["envelope"]["release"] = 0.1;
    std::vector<float> note = Synthesizer(kRate).RenderNote(Preset(j), 660, 0.5);
    EXPECT_EQ(note.size(), static_cast<size_t>(0.6 * kRate));
    EXPECT_NEAR(MeasuredFrequency(note, kRate, 0.05, 0.45), 660, 3);
}

TEST(SynthPresetJson, TopLevelFieldsAreDefaultsForEveryVoice) {
    SynthPreset p =
        Preset({{"frequency", "C5"},
                {"envelope", {{"attack", 0.02}, {"release", 0.3}}},
                {"waveform", "square"},
                {"voices",
                 json::array({json::object(), {{"envelope", {{"release", 0.1}}}, {"waveform", "sine"}}})}});
    ASSERT_EQ(p.voices.size(), 2u);
    EXPECT_NEAR(p.voices[1].frequency, 523.25, 0.01);
    EXPECT_DOUBLE_EQ(p.voices[1].envelope.attack, 0.02);
    EXPECT_DOUBLE_EQ(p.voices[1].envelope.release, 0.1);
    EXPECT_DOUBLE_EQ(p.voices[0].envelope.release, 0.3);
    EXPECT_EQ(p.voices[0].wave.square, 1);
    EXPECT_EQ(p.voices[1].wave.square, 0);  // a voice's own waveform replaces the default
    EXPECT_EQ(p.voices[1].wave.sine, 1);
}

TEST(SynthPresetJson, MistakesAreReportedWithTheFieldName) {
    struct Case {
        json preset;
        const char* mentions;
    };
    const Case cases[] = {
        {{{"atack", 0.1}}, "atack"},
        {{{"envelope", {{"sustian", 1}}}}, "sustian"},
        {{{"waveform", "sawtooth"}}, "sawtooth"},
        {{{"frequency", "H4"}}, "frequency"},
        {{{"duty", 1.5}}, "duty"},
        {{{"voices", json::array()}}, "voices"},
        {{{"slide", {{"mode", "curvy"}}}}, "mode"},
    };
    for (const Case& c : cases) {
        try {
            Preset(c.preset);
            ADD_FAILURE() << "accepted " << c.preset.dump();
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

}  // namespace
