#include <gtest/gtest.h>

#include "recognizer/RamerDouglasPeucker.h"

namespace recognizer {
namespace {

TEST(RamerDouglasPeuckerTest, KeepsCornersAndDropsPointsNearTheChord) {
    const InkStroke path{{0, 0}, {5, 0.5}, {10, 0}, {10, 10}, {10.4, 15}, {10, 20}};
    const InkStroke kept = RamerDouglasPeucker::Simplify(path, 2.0);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0].x, 0);
    EXPECT_EQ(kept[1].x, 10);
    EXPECT_EQ(kept[1].y, 0);
    EXPECT_EQ(kept[2].y, 20);
}

TEST(RamerDouglasPeuckerTest, ShortAndClosedStrokes) {
    const InkStroke two{{0, 0}, {1, 1}};
    EXPECT_EQ(RamerDouglasPeucker::Simplify(two, 2.0).size(), 2u);
    // A closed loop: the chord is a single point, distances are measured to it.
    const InkStroke loop{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    EXPECT_GE(RamerDouglasPeucker::Simplify(loop, 2.0).size(), 4u);
}

}  // namespace
}  // namespace recognizer
