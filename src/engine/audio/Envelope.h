#pragma once

namespace engine {

// Attack-decay-sustain-release loudness curve of one voice, in seconds and 0..1 levels.
// The release ends exactly at the end of the sound, so every voice starts and ends at zero.
struct Envelope {
    // Shortest ramp at either end: anything faster is heard as a click.
    static constexpr double kMinRamp = 0.002;

    double attack = 0.005;
    double decay = 0.05;
    double sustain = 0.7;
    double release = 0.05;

    // Level at time t of a sound lasting `duration` seconds. Attack rises linearly to 1,
    // decay and release fall on a quadratic curve, which sounds like a natural fade.
    double LevelAt(double t, double duration) const;
    // The attack and release actually used, shortened together when the sound is too short for both.
    double EffectiveAttack(double duration) const;
    double EffectiveRelease(double duration) const;

private:
    double RampScale(double duration) const;
};

}  // namespace engine
