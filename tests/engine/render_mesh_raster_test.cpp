#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/PenStyle.h"
#include "engine/ui/Image.h"
#include "render_test_support.h"

using namespace engine;
using engine::testing::RenderFixture;

namespace {

// Ink kept in a picture with straight colour and blended again may move a channel by this much
// where it is faint (its colour was rounded at a low alpha); the look test allows 6.
constexpr int kRounding = 4;

// Lines that stay the same are copied from pictures of them on the software renderer; every
// frame must look as drawn triangle by triangle (the plain way).
class RenderMeshRaster : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        plain_ = Renderer::CreateSoftware(kWidth, kHeight);
        plain_->UseFrameShortcuts(false);
        // Ink over a coloured card, as on a pen panel.
        Image* card = UiObject("Card", 0, 0, kWidth, kHeight)->AddComponent<Image>();
        card->color = Color(0.95f, 0.9f, 0.75f);
    }

    LineRenderer* Line(const PenStyle& style, Color color) {
        LineRenderer* line = GameObject::Create("Line", &canvasObject_->transform())->AddComponent<LineRenderer>();
        line->SetWidth(14);
        line->color = color;
        line->SetStyle(std::make_shared<const PenStyle>(style));
        return line;
    }
    static void Wave(LineRenderer& line, int from, int to) {
        for (int x = from; x <= to; x += 5) line.AddPoint({float(x), 150 + 40 * std::sin(x / 17.f)});
    }

    // Both renderers draw the frame; the largest difference of a channel between them.
    int DrawBoth() {
        Draw();
        plain_->RenderFrame(*world_);
        const PixelImage copied = renderer_->ReadPixels(), plain = plain_->ReadPixels();
        int largest = 0;
        for (size_t i = 0; i < copied.argb.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8) {
                const int a = int(copied.argb[i] >> shift & 0xFF), b = int(plain.argb[i] >> shift & 0xFF);
                largest = std::max(largest, std::abs(a - b));
            }
        }
        return largest;
    }

    std::unique_ptr<Renderer> plain_;
};

TEST_F(RenderMeshRaster, ALineTheSameInTwoFramesIsCopiedAndLooksAsDrawn) {
    PenLayer glow;  // translucent and overlapping itself where the wave turns
    glow.width = 2.5f;
    glow.alpha = 0.4f;
    glow.softness = 0.8f;
    glow.blend = BlendMode::Additive;
    PenLayer core;
    core.softness = 0.3f;
    PenStyle style;
    style.layers = {glow, core};
    Wave(*Line(style, Color(0.2f, 0.4f, 1, 0.6f)), 10, 190);
    EXPECT_LE(DrawBoth(), kRounding);
    EXPECT_EQ(renderer_->stats().meshCopies, 0) << "the first frame draws the line's triangles";
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_LE(DrawBoth(), kRounding) << "frame " << frame;
        EXPECT_EQ(renderer_->stats().meshCopies, 2) << "both layers from their pictures, frame " << frame;
    }
}

TEST_F(RenderMeshRaster, AGrowingLineIsDrawnAnewAndCopiedOnceItStops) {
    LineRenderer* line = Line(PenStyle::Solid(), Color(0.1f, 0.1f, 0.3f));
    Wave(*line, 10, 100);
    DrawBoth();
    DrawBoth();
    ASSERT_EQ(renderer_->stats().meshCopies, 1);
    line->AddPoint({110, 60});
    EXPECT_LE(DrawBoth(), kRounding) << "the new segment shows at once";
    EXPECT_EQ(renderer_->stats().meshCopies, 0);
    EXPECT_LT(Pixel(110, 60).r, 100) << "the new point is inked";
    EXPECT_LE(DrawBoth(), kRounding);
    EXPECT_EQ(renderer_->stats().meshCopies, 1);
    line->gameObject().SetActive(false);
    EXPECT_LE(DrawBoth(), 0) << "a line gone leaves no picture behind";
}

// Every pen of the game, its twinkling and changing ones drawn anew each frame.
TEST_F(RenderMeshRaster, EveryPenLooksAsDrawnTriangleByTriangle) {
    for (const auto& entry : std::filesystem::directory_iterator("data/Pens/styles")) {
        const std::string resource = "Pens/styles/" + entry.path().stem().string();
        LineRenderer* line = Line(*PenStyle::Load(resource), Color(0.8f, 0.2f, 0.5f, 0.8f));
        Wave(*line, 10, 190);
        for (int frame = 0; frame < 3; ++frame) EXPECT_LE(DrawBoth(), kRounding) << resource << ", frame " << frame;
        line->gameObject().SetActive(false);
    }
}

}  // namespace
