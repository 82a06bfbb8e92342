#pragma once

#include <cstdint>

#include "DoodleDataset.h"
#include "recognizer/BoardTrace.h"
#include "recognizer/InkRasterizer.h"

namespace trainer {

// Turns a doodle into the network's input image by the game's own path:
// board strokes in world coordinates -> input vector -> decoded points ->
// raster. Every variant is a pure function of the doodle and a seed.
class SampleMaker {
public:
    // `strokeDropChance`: share of replayed drawings of three or more strokes
    // that lose one stroke.
    explicit SampleMaker(recognizer::RasterStyle style, recognizer::TraceVariation variation = {},
                         double strokeDropChance = 0.0)
        : rasterizer_(style), variation_(variation), strokeDropChance_(strokeDropChance) {}

    // The drawing as given (no pointer replay).
    void Plain(const Doodle& doodle, float* image) const;
    // Replayed as a player's pointer; with `prefixChance`, only its first strokes.
    void Replayed(const Doodle& doodle, uint64_t seed, double prefixChance, bool mirror, float* image) const;
    // The first `strokes` strokes, plain.
    void PlainPrefix(const Doodle& doodle, size_t strokes, float* image) const;

    size_t ImageSize() const;

private:
    void FromBoard(const recognizer::InkStrokes& world, float* image) const;

    recognizer::InkRasterizer rasterizer_;
    recognizer::TraceVariation variation_;
    double strokeDropChance_;
};

}  // namespace trainer
