/*
 * Draws lines with LineRenderer and samples the screen to check their thickness, caps, joints,
 * dashes, parallel layers, gradients and fading. A test sets a line's width, colour and style
 * through Line, adds its points, calls Draw and reads back single pixels or counts of lit ones.
 * Two tests go another way: one counts triangles without drawing, and one makes its line outside
 * the canvas so that the camera places it. The last test loads the pen styles stored on disk, so
 * it depends on the working directory.
 */
#include <filesystem>

#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/PenStyle.h"
#include "engine/platform/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "render_test_support.h"

using namespace engine;
using engine::testing::RenderFixture;

namespace {

// Lines on the canvas's space: one unit is one screen pixel.
class RenderLine : public RenderFixture {
protected:
    LineRenderer* Line(float width, Color color = Color::White(), PenStyle style = PenStyle::Solid()) {
        LineRenderer* line = GameObject::Create("Line", &canvasObject_->transform())->AddComponent<LineRenderer>();
        line->SetWidth(width);
        line->color = color;
        line->SetStyle(std::make_shared<const PenStyle>(std::move(style)));
        return line;
    }
    // Lit rows in one column.
    int LitHeight(int x) const { return LitPixels(x, 0, x + 1, kHeight, 100); }

    static PenStyle OneLayer(PenLayer layer) {
        PenStyle style;
        style.layers = {layer};
        return style;
    }
};

TEST_F(RenderLine, StrokeIsAsThickAsItsWidthInPixels) {
    for (float width : {4.f, 12.f, 30.f}) {
        LineRenderer* line = Line(width);
        line->AddPoint({20, 150});
        line->AddPoint({100, 150});
        line->AddPoint({180, 150});
        Draw();
        // Columns 60 and 140 are the middles of the two segments, clear of the joint at 100 and of
        // the end caps.
        EXPECT_NEAR(LitHeight(60), width, 1.5f) << width;
        EXPECT_NEAR(LitHeight(140), width, 1.5f) << width;
        // Hidden so that the next, differently wide line is measured alone on the same row.
        line->gameObject().SetActive(false);
    }
}

TEST_F(RenderLine, WidthCurveShapesTheLineAlongItsLength) {
    LineRenderer* line = Line(20);
    line->widthCurve.keys = {{0, 0.25f}, {1, 1}};
    for (int x = 20; x <= 180; x += 20) line->AddPoint({float(x), 150});
    Draw();
    // The curve runs over the whole length, x 20 to 180. At x 30 the line is 10/160 along, which
    // gives 20 * 0.297, about 6 pixels; at x 170 it is about 19.
    EXPECT_NEAR(LitHeight(30), 20 * (0.25f + 0.75f * 10 / 160), 2);
    EXPECT_NEAR(LitHeight(170), 20 * (0.25f + 0.75f * 150 / 160), 2);
}

TEST_F(RenderLine, EndsAreRoundCaps) {
    LineRenderer* line = Line(20);
    line->AddPoint({60, 150});
    line->AddPoint({140, 150});
    Draw();
    EXPECT_GT(Pixel(148, 150).r, 200);  // within the cap's radius past the end
    // The cap's radius is 10 around (140, 150). This pixel is 8 across and 8 up, about 11.3 away,
    // while (148, 150) is only 8 away.
    EXPECT_LT(Pixel(148, 158).r, 40);   // outside the circle at the cap's corner
    EXPECT_GT(Pixel(52, 150).r, 200);
    EXPECT_LT(Pixel(152, 150).r, 40);
}

TEST_F(RenderLine, SinglePointIsADot) {
    LineRenderer* line = Line(20);
    line->AddPoint({100, 100});
    Draw();
    EXPECT_GT(Pixel(100, 100).r, 200);
    // The area of a disc of radius 10, about 314 pixels.
    EXPECT_NEAR(LitPixels(80, 80, 120, 120, 100), 3.14159f * 100, 40);
}

TEST_F(RenderLine, TranslucentInkDoesNotDarkenWhereSegmentsMeet) {
    LineRenderer* line = Line(16, Color(1, 1, 1, 0.5f));
    // Steps of 3 alternate odd and even x, so y switches between 150 and 151 and there is a joint
    // every few pixels. Ink laid twice at half opacity would reach about 191 instead of 128.
    for (int x = 20; x <= 180; x += 3) line->AddPoint({float(x), 150.f + (x % 2)});
    Draw();
    for (int x = 30; x < 170; x += 7) EXPECT_NEAR(Pixel(x, 150).r, 128, 6) << x;
}

TEST_F(RenderLine, CanvasGroupsFadeLinesOnTheirCanvas) {
    // The group sits on the canvas object, not on the line, so the fade has to reach the line from
    // its parent.
    canvasObject_->AddComponent<CanvasGroup>()->alpha = 0.5f;
    LineRenderer* line = Line(16);
    line->AddPoint({20, 150});
    line->AddPoint({180, 150});
    Draw();
    EXPECT_NEAR(Pixel(100, 150).r, 128, 3);
}

TEST_F(RenderLine, EachPointAddsOnlyItsOwnSegment) {
    LineRenderer* line = Line(10);
    line->AddPoint({0, 0});
    line->AddPoint({10, 0});
    size_t trianglesBefore = line->triangleCount();
    std::vector<size_t> growth;
    for (int i = 2; i < 40; ++i) {
        size_t before = line->triangleCount();
        // Two points are already in place, so each call adds one segment. From the fourth point
        // on, y swings between 0 and 4, turning the line by about 44 degrees at a point.
        line->AddPoint({i * 10.f, (i % 2) * 4.f});
        growth.push_back(line->triangleCount() - before);
    }
    for (size_t g : growth) EXPECT_LE(g, 4u);  // a quad, plus a round joint at a sharp turn
    EXPECT_GT(line->triangleCount(), trianglesBefore);
    // The loop ended at i = 39, which is x 390 and y 4.
    EXPECT_FALSE(line->AddPoint({390, 4}));  // the same point again is dropped
}

TEST_F(RenderLine, DashesLeaveGaps) {
    PenLayer dashed;
    dashed.dashLength = 2;  // 20 pixels on, 20 off, for a width of 10
    dashed.gapLength = 2;
    LineRenderer* line = Line(10, Color::White(), OneLayer(dashed));
    line->AddPoint({10, 150});
    line->AddPoint({190, 150});
    Draw();
    // On from 10 to 30, off to 50, on to 70; each dash has round ends of half the width.
    EXPECT_GT(Pixel(20, 150).r, 200);
    // Even with round ends reaching 5 pixels into the gap from both sides, x 40 stays 5 pixels
    // clear of ink.
    EXPECT_LT(Pixel(40, 150).r, 40);
    EXPECT_GT(Pixel(60, 150).r, 200);
    EXPECT_LT(Pixel(80, 150).r, 40);
}

TEST_F(RenderLine, OffsetLayersDrawTwoParallelLines) {
    PenLayer left, right;
    left.width = right.width = 0.3f;
    // Offsets and widths are shares of the line's width: 0.5 of 20 puts a layer's middle 10 pixels
    // from the path, and 0.3 makes it 6 pixels thick. Row 150 between them stays dark.
    left.offset = 0.5f;
    right.offset = -0.5f;
    PenStyle style;
    style.layers = {left, right};
    LineRenderer* line = Line(20, Color::White(), style);
    line->AddPoint({20, 150});
    line->AddPoint({180, 150});
    Draw();
    EXPECT_GT(Pixel(100, 160).r, 200);
    EXPECT_GT(Pixel(100, 140).r, 200);
    EXPECT_LT(Pixel(100, 150).r, 40);
}

TEST_F(RenderLine, GradientRunsFromStartToEnd) {
    PenLayer layer;
    layer.colorMode = PenLayer::ColorMode::Gradient;
    layer.gradient.keys = {{0, Color(1, 0, 0)}, {1, Color(0, 0, 1)}};
    LineRenderer* line = Line(10, Color::White(), OneLayer(layer));
    for (int x = 20; x <= 180; x += 10) line->AddPoint({float(x), 150});
    Draw();
    // x 25 is 5/160 along the line, so red is still about 247 and blue about 8.
    EXPECT_GT(Pixel(25, 150).r, 200);
    EXPECT_LT(Pixel(25, 150).b, 60);
    EXPECT_GT(Pixel(175, 150).b, 200);
    EXPECT_LT(Pixel(175, 150).r, 60);
}

TEST_F(RenderLine, WorldLinesGoThroughTheCamera) {
    LineRenderer* line = GameObject::Create("WorldLine")->AddComponent<LineRenderer>();
    line->SetWidth(0.1f);  // 10 pixels at 100 pixels per unit
    line->color = Color::White();
    line->AddPoint({-0.5f, 0});
    line->AddPoint({0.5f, 0});
    Draw();
    EXPECT_NEAR(LitHeight(kWidth / 2), 10, 1.5f);
    EXPECT_GT(Pixel(kWidth / 2, kHeight / 2).r, 200);
}

TEST_F(RenderLine, EveryStyleRecordReadsBackAsWritten) {
    auto folder = std::filesystem::path("data/Pens/styles");
    int count = 0;
    // Each entry in the folder is loaded as a style, so anything else put there would be read as
    // one too.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string resource = "Pens/styles/" + entry.path().stem().string();
        auto style = PenStyle::Load(resource);
        EXPECT_EQ(style->name, entry.path().stem().string());
        EXPECT_FALSE(style->layers.empty());
        EXPECT_EQ(PenStyle::FromJson(style->ToJson()).ToJson(), style->ToJson()) << resource;
        LineRenderer* line = Line(12, Color(0.2f, 0.6f, 1), *style);
        for (int x = 20; x <= 180; x += 4) line->AddPoint({float(x), 150 + 20 * std::sin(x / 20.f)});
        Draw();
        // The wave stays between y 130 and 170, inside the rows counted. A solid line would light
        // well over 1900 pixels, so 300 leaves room for styles with gaps or thin layers.
        EXPECT_GT(LitPixels(0, 100, kWidth, 200, 40), 300) << resource;
        line->gameObject().SetActive(false);
        ++count;
    }
    EXPECT_GE(count, 15);
}

}  // namespace
