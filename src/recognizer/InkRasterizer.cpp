/*
 * Draws strokes as antialiased line segments into two planes of one float buffer. A first pass
 * over the points finds the bounding box and counts the segments; a second maps each point into
 * the image and paints segment by segment, with a brightness that falls with drawing order.
 * PaintSegment merges into what is already there, so the buffer has to be cleared before the first
 * segment.
 */
#include "recognizer/InkRasterizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace recognizer {

std::vector<float> InkRasterizer::Render(const InkStrokes& strokes) const {
    std::vector<float> image(static_cast<size_t>(kChannels) * style_.size * style_.size, 0.0f);
    RenderInto(strokes, image.data());
    return image;
}

// `image` needs room for kChannels * size * size floats. Rows grow with y; neither axis is
// flipped.
void InkRasterizer::RenderInto(const InkStrokes& strokes, float* image) const {
    const size_t pixels = static_cast<size_t>(style_.size) * style_.size;
    std::fill(image, image + kChannels * pixels, 0.0f);
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    size_t segments = 0;
    for (const InkStroke& stroke : strokes) {
        for (const InkPoint& p : stroke) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        // Has to count exactly what the loop below paints, a lone point as one segment, so that
        // `order` stays above 0.
        segments += stroke.empty() ? 0 : std::max<size_t>(stroke.size() - 1, 1);
    }
    // Without points the box is still infinite, so leave the image blank before computing with it.
    if (segments == 0) return;
    // With the default style 28 pixels are usable. A 100 x 50 drawing gets scale 0.28 and offsets
    // 1.5 and 8.5; a single spot gets scale 0 and lands in the centre at 15.5.
    const double usable = style_.size - 1 - 2.0 * style_.padding;
    const double extent = std::max(maxX - minX, maxY - minY);
    const double scale = extent > 0.0 ? usable / extent : 0.0;
    const double offsetX = (style_.size - 1 - scale * (maxX - minX)) / 2.0;
    const double offsetY = (style_.size - 1 - scale * (maxY - minY)) / 2.0;
    auto place = [&](const InkPoint& p) {
        return InkPoint{offsetX + scale * (p.x - minX), offsetY + scale * (p.y - minY)};
    };
    size_t painted = 0;
    for (const InkStroke& stroke : strokes) {
        if (stroke.empty()) continue;
        if (stroke.size() == 1) {
            const float order = 1.0f - static_cast<float>(painted++) / static_cast<float>(segments);
            PaintSegment(place(stroke[0]), place(stroke[0]), order, image);
            continue;
        }
        for (size_t i = 0; i + 1 < stroke.size(); ++i) {
            // Four segments get 1, 0.75, 0.5 and 0.25.
            const float order = 1.0f - static_cast<float>(painted++) / static_cast<float>(segments);
            PaintSegment(place(stroke[i]), place(stroke[i + 1]), order, image);
        }
    }
}

void InkRasterizer::PaintSegment(InkPoint a, InkPoint b, float order, float* image) const {
    // Coverage fades over one pixel around the pen's edge: with radius 0.7 it is 1 up to distance
    // 0.2, 0.5 at 0.7 and 0 from 1.2 on.
    const double reach = style_.penRadius + 0.5;
    const int size = style_.size;
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)));
    const int x1 = std::min(size - 1, static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)));
    const int y1 = std::min(size - 1, static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)));
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    float* ink = image;
    float* shade = image + static_cast<size_t>(size) * size;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            // Nearest point of the segment to the pixel centre, as a fraction from a to b; the
            // clamp rounds off the ends. A lone point has length 0 and uses t = 0, which paints a
            // dot.
            double t = lengthSquared > 0.0 ? ((x - a.x) * dx + (y - a.y) * dy) / lengthSquared : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double distance = std::hypot(x - (a.x + t * dx), y - (a.y + t * dy));
            const float coverage = static_cast<float>(std::clamp(reach - distance, 0.0, 1.0));
            if (coverage <= 0.0f) continue;
            const size_t at = static_cast<size_t>(y) * size + x;
            // The maximum instead of a sum keeps joints and crossings from exceeding 1, and a
            // later, dimmer line from darkening an earlier one.
            ink[at] = std::max(ink[at], coverage);
            shade[at] = std::max(shade[at], coverage * order);
        }
    }
}

}  // namespace recognizer
