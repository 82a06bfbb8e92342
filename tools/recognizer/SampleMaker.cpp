/*
 * Renders a doodle into a float buffer owned by the caller, which must have room for ImageSize()
 * floats. Plain and PlainPrefix lay the strokes out directly, while Replayed first removes some
 * and varies the rest from a seeded generator; all three end in FromBoard.
 */
#include "SampleMaker.h"

#include <random>

#include "recognizer/InkVector.h"

namespace trainer {

size_t SampleMaker::ImageSize() const {
    const auto side = static_cast<size_t>(rasterizer_.Style().size);
    return recognizer::InkRasterizer::kChannels * side * side;
}

void SampleMaker::FromBoard(const recognizer::InkStrokes& world, float* image) const {
    const auto vector = recognizer::InkVector::FromStrokes(world);
    rasterizer_.RenderInto(recognizer::InkVector::ToStrokes(vector), image);
}

void SampleMaker::Plain(const Doodle& doodle, float* image) const {
    FromBoard(recognizer::BoardTrace::Plain(doodle.strokes), image);
}

void SampleMaker::PlainPrefix(const Doodle& doodle, size_t strokes, float* image) const {
    // Clamping the count keeps the end iterator valid: five strokes asked of a doodle with three
    // give all three.
    const recognizer::InkStrokes prefix(doodle.strokes.begin(),
                                        doodle.strokes.begin() + std::min(strokes, doodle.strokes.size()));
    FromBoard(recognizer::BoardTrace::Plain(prefix), image);
}

void SampleMaker::Replayed(const Doodle& doodle, uint64_t seed, double prefixChance, bool mirror, float* image) const {
    std::mt19937_64 random(seed);
    recognizer::InkStrokes strokes = doodle.strokes;
    // A cut keeps between 1 and size - 1 strokes, so something is always left and something always
    // missing; a single stroke is never cut. A drawing cut here skips the stroke drop below.
    if (strokes.size() >= 2 && std::uniform_real_distribution<double>(0.0, 1.0)(random) < prefixChance) {
        const size_t keep = std::uniform_int_distribution<size_t>(1, strokes.size() - 1)(random);
        strokes.resize(keep);
    } else if (strokes.size() >= 3 &&
               std::uniform_real_distribution<double>(0.0, 1.0)(random) < strokeDropChance_) {
        // Players skip details: a cat without one whisker is still a cat.
        strokes.erase(strokes.begin() +
                      std::uniform_int_distribution<long>(0, long(strokes.size()) - 1)(random));
    }
    // The mirror flag of the call replaces the stored one, on a copy because the method is const.
    recognizer::TraceVariation variation = variation_;
    variation.mirror = mirror;
    FromBoard(recognizer::BoardTrace::Replay(strokes, variation, random), image);
}

}  // namespace trainer
