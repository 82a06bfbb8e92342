#pragma once
#include <vector>

#include "engine/audio/Envelope.h"

namespace engine {

// How much of each basic wave a voice sounds; weights are relative (they are normalised).
struct WaveMix {
    double sine = 0;
    double square = 0;
    double saw = 0;
    double triangle = 0;
    double noise = 0;

    double Total() const { return sine + square + saw + triangle + noise; }
};

enum class SlideMode { Linear, Exponential };

// One oscillator with its envelope and effects; a preset layers one or more voices.
struct SynthVoice {
    WaveMix wave{.sine = 1};
    double duty = 0.5;  // share of the period a square wave is high

    double frequency = 440;  // Hz at the voice's start
    SlideMode slideMode = SlideMode::Linear;
    double slide = 0;       // linear: Hz per second; exponential: octaves per second
    double deltaSlide = 0;  // change of `slide` per second
    double minFrequency = 20;
    double maxFrequency = 20000;

    double vibratoDepth = 0;  // semitones either way
    double vibratoSpeed = 0;  // Hz

    std::vector<double> arpeggio;  // semitone offsets, one per step; empty = none
    double arpeggioStep = 0.1;     // seconds per step
    bool arpeggioLoop = false;     // false: the last step holds to the end

    double lowPass = 0;   // cutoff Hz, 0 = off
    double highPass = 0;  // cutoff Hz, 0 = off
    double resonance = 0.707;
    double filterSweep = 0;  // octaves per second, moves both cutoffs

    double tremoloDepth = 0;  // 0..1 share of the level taken away at the trough
    double tremoloSpeed = 0;  // Hz

    Envelope envelope;
    double volume = 1;
    double delay = 0;          // seconds of silence before the voice starts
    double duration = 0.5;     // seconds from the voice's start to the end of its release
    bool fixedLength = false;  // as a note of a melody, keeps its own duration instead of the note's
};

}  // namespace engine
