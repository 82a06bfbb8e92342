#pragma once

#include <vector>

#include "recognizer/InkPoint.h"

namespace recognizer {

// How a drawing is painted into the network's input image.
struct RasterStyle {
    int size = 32;           // image side in pixels
    double padding = 1.5;    // empty border in pixels
    double penRadius = 0.7;  // half the stroke width in pixels
};

// Paints strokes into a two-channel square image (channel-major): channel 0 is
// the ink, channel 1 the ink shaded by drawing order (first lines brightest),
// so that the network sees how the doodle was drawn. The drawing is centred
// and scaled to fit with its aspect ratio kept.
class InkRasterizer {
public:
    static constexpr int kChannels = 2;

    explicit InkRasterizer(RasterStyle style) : style_(style) {}

    std::vector<float> Render(const InkStrokes& strokes) const;
    void RenderInto(const InkStrokes& strokes, float* image) const;

    const RasterStyle& Style() const { return style_; }

private:
    void PaintSegment(InkPoint a, InkPoint b, float order, float* image) const;

    RasterStyle style_;
};

}  // namespace recognizer
