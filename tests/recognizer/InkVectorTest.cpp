#include <gtest/gtest.h>

#include <cmath>

#include "recognizer/InkVector.h"

namespace recognizer {
namespace {

// A stroke that bends away from its chord by `bend` world units halfway.
InkStroke Bent(double y, double bend) { return {{0.0, y}, {50.0, y + bend}, {100.0, y}}; }

TEST(InkVectorTest, ToleranceFollowsTheStrokeCount) {
    const struct {
        size_t strokes;
        double tolerance;
    } cases[] = {{1, 2.0}, {5, 2.0}, {6, 4.0}, {10, 4.0}, {11, 5.0}, {15, 5.0}, {16, 6.0}, {40, 6.0}};
    for (const auto& c : cases) EXPECT_EQ(InkVector::ToleranceFor(c.strokes), c.tolerance) << c.strokes << " strokes";
}

TEST(InkVectorTest, MoreStrokesSimplifyHarder) {
    // The drawing is 100 x 100 world units, so drawing units equal 2.55 world units;
    // a bend of 1.2 world units is 3 drawing units: above tolerance 2, below 4.
    InkStrokes drawing{{{0.0, 0.0}, {100.0, 100.0}}};
    for (int i = 0; i < 4; ++i) drawing.push_back(Bent(20.0 * i, 1.2));
    EXPECT_EQ(InkVector::FromStrokes(drawing).size(), 3u * (2 + 4 * 3)) << "five strokes keep the bends";
    drawing.push_back(Bent(90.0, 1.2));
    EXPECT_EQ(InkVector::FromStrokes(drawing).size(), 3u * (2 + 5 * 2)) << "six strokes drop them";
}

TEST(InkVectorTest, WideDrawingIsScaledToFitAndTurnedDownward) {
    // 100 wide and 50 high: f = 2.55; the top-left point (0, 50) becomes (0, 254 - 127).
    const InkStrokes drawing{{{0.0, 50.0}, {100.0, 0.0}}};
    const InkStrokes scaled = InkVector::Normalise(drawing);
    ASSERT_EQ(scaled.size(), 1u);
    EXPECT_EQ(scaled[0][0].x, 0.0);
    EXPECT_EQ(scaled[0][0].y, 127.0);
    EXPECT_EQ(scaled[0][1].x, 255.0);
    EXPECT_EQ(scaled[0][1].y, 254.0);
    const std::vector<double> expected{255.0 / 255, 127.0 / 255, 1.0, 255.0 / 255, 254.0 / 255, 1.0};
    EXPECT_EQ(InkVector::FromStrokes(drawing), expected);
}

TEST(InkVectorTest, TwoStrokesGiveDifferenceTriplesAndAnAbsoluteLastPoint) {
    // Square drawing 0..10: f = 25.5. Points in drawing units:
    // (0, 254-0)=(0,254), (255, 254), then (0, 254-255)=(0,-1), (255, -1).
    const InkStrokes drawing{{{0.0, 0.0}, {10.0, 0.0}}, {{0.0, 10.0}, {10.0, 10.0}}};
    const std::vector<double> v = InkVector::FromStrokes(drawing);
    ASSERT_EQ(v.size(), 12u);
    const std::vector<double> expected{
        255.0 / 255 - 0.0,   254.0 / 255 - 254.0 / 255, 1.0,  // within stroke 1, its end follows
        0.0 - 255.0 / 255,   -1.0 / 255 - 254.0 / 255,  0.0,  // jump to the start of stroke 2
        255.0 / 255 - 0.0,   -1.0 / 255 - -1.0 / 255,   1.0,  // within stroke 2
        255.0 / 255,         -1.0 / 255,                1.0,  // the last point itself
    };
    for (size_t i = 0; i < v.size(); ++i) EXPECT_DOUBLE_EQ(v[i], expected[i]) << "number " << i;
}

TEST(InkVectorTest, DecodingGivesBackTheSimplifiedStrokes) {
    const InkStrokes drawing{{{0.0, 0.0}, {3.0, 7.0}, {9.0, 2.0}}, {{4.0, 4.0}, {4.5, 4.0}}, {{1.0, 9.0}, {8.0, 8.0}}};
    const InkStrokes decoded = InkVector::ToStrokes(InkVector::FromStrokes(drawing));
    const InkStrokes scaled = InkVector::Normalise(drawing);
    ASSERT_EQ(decoded.size(), scaled.size());
    for (size_t s = 0; s < decoded.size(); ++s) {
        ASSERT_EQ(decoded[s].size(), scaled[s].size()) << "stroke " << s;
        for (size_t i = 0; i < decoded[s].size(); ++i) {
            EXPECT_NEAR(decoded[s][i].x, scaled[s][i].x, 1e-9);
            EXPECT_NEAR(decoded[s][i].y, scaled[s][i].y, 1e-9);
        }
    }
}

TEST(InkVectorTest, DegenerateDrawingsGiveFiniteVectors) {
    EXPECT_TRUE(InkVector::FromStrokes({}).empty());
    const InkStrokes spot{{{3.0, 4.0}, {3.0, 4.0}}};
    const InkStrokes upright{{{3.0, 0.0}, {3.0, 9.0}}};
    for (const InkStrokes& drawing : {spot, upright})
        for (double value : InkVector::FromStrokes(drawing)) EXPECT_TRUE(std::isfinite(value));
    EXPECT_TRUE(InkVector::ToStrokes({0.5, 0.5}).empty()) << "fewer than three numbers hold no point";
}

}  // namespace
}  // namespace recognizer
