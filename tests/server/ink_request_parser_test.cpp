/*
 * Feeds JSON request texts straight to the parser, with no server running, and checks either the
 * strokes it hands back or the status and message with which it refuses them. Limits are given at
 * construction, so a test can lower one and reach it with a handful of points.
 */
#include <gtest/gtest.h>

#include "server/InkRequestParser.h"

namespace server {
namespace {

TEST(InkRequestParser, ReadsTheBoardsRequest) {
    const ParsedInkRequest parsed = InkRequestParser().Parse(
        R"({"input_type":0,"requests":[{"language":"quickdraw","writing_guide":{"width":720,"height":640},)"
        R"("ink":[[[50,60],[40,-45],[0,16]],[[7],[8],[48]]]}]})");
    ASSERT_TRUE(parsed) << parsed.error;
    EXPECT_EQ(parsed.request.language, "quickdraw");
    EXPECT_EQ(parsed.request.writingGuide.width, 720);
    EXPECT_EQ(parsed.request.writingGuide.height, 640);
    ASSERT_EQ(parsed.request.ink.size(), 2u);
    ASSERT_EQ(parsed.request.ink[0].size(), 2u);
    EXPECT_EQ(parsed.request.ink[0][1].x, 60);
    EXPECT_EQ(parsed.request.ink[0][1].y, -45);
    EXPECT_EQ(parsed.request.ink[0][1].time, 16);
    EXPECT_EQ(parsed.request.ink[1][0].time, 48);
}

TEST(InkRequestParser, NamesTheStrokeAtFault) {
    const ParsedInkRequest parsed =
        InkRequestParser().Parse(R"({"requests":[{"ink":[[[1],[2],[3]],[[1,2],[2],[3]]]}]})");
    EXPECT_EQ(parsed.status, 400);
    // Strokes count from 0: the second has two x values but one y and one time.
    EXPECT_EQ(parsed.error, "stroke 1: x, y and time lists differ in length");
}

TEST(InkRequestParser, CountsPointsOverTheWholeInk) {
    RequestLimits limits;
    limits.maxPoints = 3;
    const InkRequestParser parser(limits);
    EXPECT_TRUE(parser.Parse(R"({"requests":[{"ink":[[[1,2],[1,2],[0,16]],[[3],[3],[32]]]}]})"));
    // The ink above holds 2 + 1 = 3 points and just fits. This one holds 2 + 2 = 4, though neither
    // stroke alone passes 3.
    const ParsedInkRequest over = parser.Parse(R"({"requests":[{"ink":[[[1,2],[1,2],[0,16]],[[3,4],[3,4],[32,48]]]}]})");
    EXPECT_EQ(over.status, 413);
}

TEST(InkRequestParser, BracketsInsideStringsDoNotCountAsNesting) {
    RequestLimits limits;
    // Six is exactly the real nesting here, down to a stroke's x list, so a single bracket counted
    // from the string would be refused.
    limits.maxDepth = 6;
    const ParsedInkRequest parsed =
        InkRequestParser(limits).Parse(R"({"requests":[{"language":"[[[[[[[[\"{{{{","ink":[[[1],[2],[3]]]}]})");
    EXPECT_TRUE(parsed) << parsed.error;
}

}  // namespace
}  // namespace server
