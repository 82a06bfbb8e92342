/*
 * Computes a voice's loudness at a given time. LevelAt follows attack, decay and sustain up to the
 * start of the release, then multiplies the level reached there by the release curve.
 */
#include "engine/audio/Envelope.h"

#include <algorithm>

namespace engine {

namespace {
double FallCurve(double progress) {
    double remaining = 1.0 - std::clamp(progress, 0.0, 1.0);
    return remaining * remaining;
}
}  // namespace

double Envelope::RampScale(double duration) const {
    double ramps = std::max(attack, kMinRamp) + std::max(release, kMinRamp);
    // An attack of 0.05 and a release of 0.15 in a 0.1 s sound give 0.1 / 0.2 = 0.5, so they
    // become 0.025 and 0.075.
    return ramps > duration && ramps > 0 ? duration / ramps : 1.0;
}

double Envelope::EffectiveAttack(double duration) const {
    return std::max(attack, kMinRamp) * RampScale(duration);
}

double Envelope::EffectiveRelease(double duration) const {
    return std::max(release, kMinRamp) * RampScale(duration);
}

double Envelope::LevelAt(double t, double duration) const {
    if (t <= 0 || t >= duration) return 0;
    double a = EffectiveAttack(duration);
    double r = EffectiveRelease(duration);
    double releaseStart = duration - r;
    // Even a decay of zero takes a moment to fall to the sustain level: a jump would click.
    double d = sustain < 1.0 ? std::max(decay, kMinRamp) : decay;
    // Time stops here for the earlier stages, so a release that cuts into the decay fades from the
    // level reached.
    double held = std::min(t, releaseStart);
    double level;
    if (held < a) {
        level = held / a;
    } else if (held < a + d) {
        level = sustain + (1.0 - sustain) * FallCurve((held - a) / d);
    } else {
        level = sustain;
    }
    if (t > releaseStart) level *= FallCurve((t - releaseStart) / r);
    return level;
}

}  // namespace engine
