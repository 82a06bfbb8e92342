/*
 * Checks how pointer samples are thinned into board strokes and how stored drawings are turned
 * into world-space strokes, either plainly or as a varied replay driven by a random generator.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "recognizer/BoardTrace.h"

namespace recognizer {
namespace {

TEST(BoardTraceTest, BoardKeepsOnlyPointsThatMovedFarEnough) {
    // Distance counts from the last kept point, not the previous sample: 0.05 is only 0.019 past
    // 0.031 and is dropped, while 0.07 is 0.039 past it and stays.
    const InkStroke samples{{0, 0}, {0.02, 0}, {0.031, 0}, {0.05, 0}, {0.07, 0}};
    const InkStroke kept = BoardTrace::KeepBoardPoints(samples);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[1].x, 0.031);
    EXPECT_EQ(kept[2].x, 0.07);
}

TEST(BoardTraceTest, TapBecomesADot) {
    // The second sample is too close to keep, so a point 0.05 to the right of the first replaces
    // it and the stroke still has two points.
    const InkStroke kept = BoardTrace::KeepBoardPoints({{1, 2}, {1.01, 2}});
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_DOUBLE_EQ(kept[1].x, 1.05);
    EXPECT_EQ(kept[1].y, 2);
}

TEST(BoardTraceTest, ReplayIsDenseWorldSpaceAndRepeatable) {
    const InkStrokes square{{{0, 0}, {255, 0}, {255, 255}, {0, 255}, {0, 0}}};
    TraceVariation variation;
    // Equal seeds must give equal replays, so all variation has to come from the generator passed
    // in.
    std::mt19937_64 first(7), second(7);
    const InkStrokes a = BoardTrace::Replay(square, variation, first);
    const InkStrokes b = BoardTrace::Replay(square, variation, second);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(a[0].size(), b[0].size());
    EXPECT_EQ(a[0].back().x, b[0].back().x);
    EXPECT_GT(a[0].size(), 30u) << "a pointer samples every frame";
    for (size_t i = 1; i < a[0].size(); ++i)
        EXPECT_GT(std::hypot(a[0][i].x - a[0][i - 1].x, a[0][i].y - a[0][i - 1].y), BoardTrace::kMinStep);
}

TEST(BoardTraceTest, PlainTurnsTheCanvasUpsideDownIntoTheWorld) {
    const InkStrokes drawing{{{0, 0}, {255, 255}}};
    const InkStrokes world = BoardTrace::Plain(drawing, 6.0);
    EXPECT_GT(world[0][0].y, world[0][1].y) << "canvas top is world top";
    EXPECT_DOUBLE_EQ(world[0][1].x - world[0][0].x, 6.0);
}

}  // namespace
}  // namespace recognizer
