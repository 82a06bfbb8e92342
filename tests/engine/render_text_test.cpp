/*
 * Checks text from layout to pixels: glyph coverage for each language, wrapping, alignment,
 * outlines, and how often the renderer has to make a new picture of a label. Tests place labels on
 * the fixture's canvas, draw a frame and measure the lit or coloured pixels, or call the layout
 * directly when only widths matter. The cache tests depend on the exact number of frames drawn,
 * since their hit and miss counts follow from it. The last test compares pictures made ahead on
 * workers with those made on the frame itself.
 */
#include <algorithm>
#include <string>

#include "engine/render/FontLibrary.h"
#include "engine/render/RenderPrefetch.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Text.h"
#include "render_test_support.h"

using namespace engine;
using engine::testing::RenderFixture;

namespace {

struct LanguageLine {
    const char* language;
    const char* text;
    int expectedFace;  // the face that draws the line's letters
};

// The order matters: the test of labels asked for ahead takes entries 4 to 6 (Spanish, Thai and
// Japanese) by index.
const LanguageLine kLines[] = {
    {"English", "Draw a computer mouse!", FontLibrary::Latin},
    {"Vietnamese", "Hãy vẽ con chuột máy tính, nhanh lên! Tiếng Việt", FontLibrary::Latin},
    {"Portuguese", "Desenhe um avião e um coração", FontLibrary::Latin},
    {"Russian", "Нарисуйте компьютерную мышь", FontLibrary::Latin},
    {"Spanish", "¡Dibuja un ratón de ordenador, señor!", FontLibrary::Latin},
    {"Thai", "วาดเมาส์คอมพิวเตอร์ที่นี่", FontLibrary::Thai},
    {"Japanese", "パソコンのマウスを描いてください", FontLibrary::Japanese},
};

class RenderText : public RenderFixture {
protected:
    // A fatal failure here keeps the test body from running, so a machine without the fonts
    // reports the missing packages instead of a string of pixel mismatches.
    void SetUp() override {
        RenderFixture::SetUp();
        ASSERT_TRUE(FontLibrary::Instance().MissingFaces().empty())
            << "fonts missing: install the Debian packages fonts-noto-core and fonts-noto-cjk";
    }

    Text* Label(const std::string& value, float x, float y, float w, float h, float size = 24) {
        Text* text = UiObject("Label", x, y, w, h)->AddComponent<Text>();
        text->text = value;
        text->fontSize = size;
        text->color = Color::White();
        return text;
    }

    // A blue "O" with a red outline.
    Text* OutlinedLetter(float outlineWidth) {
        Text* text = Label("O", 50, 50, 100, 100, 60);
        text->color = Color(0, 0, 1);
        text->outlineWidth = outlineWidth;
        text->outlineColor = Color(1, 0, 0);
        return text;
    }

    // Leftmost and rightmost lit columns in a band of rows.
    std::pair<int, int> LitColumns(int y0, int y1) const {
        // Start values for an empty band: with nothing lit the result is {200, -1}, first greater
        // than last.
        int first = kWidth, last = -1;
        for (int x = 0; x < kWidth; ++x) {
            if (LitPixels(x, y0, x + 1, y1) > 0) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
        return {first, last};
    }
};

class RenderTextLanguage : public RenderText, public ::testing::WithParamInterface<LanguageLine> {};

TEST_P(RenderTextLanguage, EveryCharacterHasAGlyphAndTheLineIsDrawn) {
    const LanguageLine& line = GetParam();
    EXPECT_EQ(Text::MissingGlyphs(line.text), 0) << line.language;
    // The fourth value is the width to wrap at, 120 in the wrapping test; with 0 the text has to
    // stay on a single line.
    TextLayout layout = TextLayout::Build({line.text, 24, false, 0, 1});
    EXPECT_EQ(layout.missingGlyphs, 0);
    ASSERT_EQ(layout.lines.size(), 1u);
    // One run with the expected face is enough, so a line may mix in runs drawn from another face.
    bool usesFace = std::any_of(layout.lines[0].runs.begin(), layout.lines[0].runs.end(),
                                [&](const TextRun& r) { return r.face == line.expectedFace; });
    EXPECT_TRUE(usesFace) << line.language;

    Label(line.text, 0, 100, kWidth, 60, 14)->wrap = false;
    Draw();
    EXPECT_GT(LitPixels(0, 100, kWidth, 160), 150) << line.language;
    // Rows 95 to 99 are not checked, which leaves a little room for strokes that hang below the
    // label's rectangle.
    EXPECT_EQ(LitPixels(0, 0, kWidth, 95), 0);
}

// The language becomes the end of the test's name, so each entry needs a different one made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(RenderLanguages, RenderTextLanguage, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.language); });

TEST_F(RenderText, MarksStackOnTheirLetterWithoutTakingRoom) {
    struct Case {
        const char* base;
        const char* marked;
    };
    // Thai vowel and tone marks above a consonant; Vietnamese stacked accents, composed and not.
    for (Case c : {Case{"ท", "ที่"}, Case{"e", "ệ"}, Case{"e", "e\u0302\u0323"}, Case{"a", "ấ"}}) {
        int plain = TextLayout::Build({c.base, 32, false, 0, 1}).width;
        int marked = TextLayout::Build({c.marked, 32, false, 0, 1}).width;
        // A mark that took room of its own would widen the text by more than the one pixel allowed
        // for rounding.
        EXPECT_NEAR(marked, plain, 1) << c.marked;
        EXPECT_EQ(TextLayout::CountMissingGlyphs(c.marked), 0) << c.marked;
    }
}

TEST_F(RenderText, LongTextsWrapInsideTheRectangleWidth) {
    for (const char* value : {"Draw the missing object to finish the picture", "パソコンのマウスを描いてください。上手ですね",
                              "วาดเมาส์คอมพิวเตอร์ที่นี่ให้เสร็จเร็วๆ"}) {
        TextLayout layout = TextLayout::Build({value, 20, false, 120, 1});
        EXPECT_GT(layout.lines.size(), 1u) << value;
        for (const TextLine& line : layout.lines) EXPECT_LE(line.width, 120) << value;
    }
    Label("Draw the missing object to finish the picture", 40, 50, 120, 200, 20);
    Draw();
    // The rectangle starts at column 40 and is 120 wide, so ink has to lie between 40 and 160; the
    // band of rows 50 to 250 is the rectangle's full height.
    auto [first, last] = LitColumns(50, 250);
    EXPECT_GE(first, 40);
    EXPECT_LE(last, 160);
}

TEST_F(RenderText, AlignmentPlacesTheLineInTheRectangle) {
    Text* text = Label("Hello", 20, 100, 160, 40);
    text->alignment = TextAnchor::MiddleLeft;
    Draw();
    auto [leftFirst, leftLast] = LitColumns(100, 140);
    text->alignment = TextAnchor::MiddleRight;
    Draw();
    auto [rightFirst, rightLast] = LitColumns(100, 140);
    // The rectangle covers columns 20 to 179; the tolerance of 3 takes in the blank space a glyph
    // has beside its strokes.
    EXPECT_NEAR(leftFirst, 21, 3);
    EXPECT_NEAR(rightLast, 179, 3);
    // Equal ink widths show that the line was moved as a whole, not laid out differently or cut at
    // an edge.
    EXPECT_NEAR(leftLast - leftFirst, rightLast - rightFirst, 1);
}

TEST_F(RenderText, UnchangedTextIsDrawnFromTheCache) {
    Text* text = Label("Coins: 100", 0, 0, 200, 50);
    TextCache& cache = renderer_->textCache();
    cache.ResetCounters();
    Draw();
    EXPECT_EQ(cache.misses(), 1u);
    Draw();
    text->color = Color::White().WithAlpha(0.5f);  // a fade only changes the picture's opacity
    Draw();
    EXPECT_EQ(cache.misses(), 1u);
    // Three frames so far make one miss and two hits: the second frame and the faded one both
    // reuse the first picture.
    EXPECT_EQ(cache.hits(), 2u);
    // The picture is made in the label's colour (copied untinted, it blits several times
    // faster): a new colour is a picture of its own, made once and shown at once.
    text->color = Color(1, 0, 0);
    Draw();
    EXPECT_EQ(cache.misses(), 2u);
    int red = 0;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 200; ++x) red += Pixel(x, y).r > 200 && Pixel(x, y).g < 50;
    }
    EXPECT_GT(red, 20);
    Draw();
    EXPECT_EQ(cache.misses(), 2u);
    text->text = "Coins: 101";
    Draw();
    EXPECT_EQ(cache.misses(), 3u);
}

TEST_F(RenderText, BestFitShrinksTextUntilItFits) {
    Text* text = Label("A rather long title for a small box", 0, 0, 100, 30, 40);
    text->bestFit = true;
    text->minFontSize = 6;
    Draw();
    EXPECT_LT(text->shownFontSize(), 40);
    EXPECT_GE(text->shownFontSize(), 6);
    // The box is 30 high, so ink from row 31 up would mean that the text was not shrunk enough.
    EXPECT_EQ(LitPixels(0, 31, kWidth, kHeight), 0);
}

TEST_F(RenderText, OutlineAndShadowSurroundTheGlyphs) {
    OutlinedLetter(3);
    Draw();
    int red = 0, blue = 0;
    for (int y = 50; y < 150; ++y) {
        for (int x = 50; x < 150; ++x) {
            engine::testing::Rgba p = Pixel(x, y);
            // Blended pixels, where the outline meets the letter or the background, can fail both
            // tests, so the two counts hold nearly pure colours.
            if (p.r > 200 && p.b < 50) ++red;
            if (p.b > 200 && p.r < 50) ++blue;
        }
    }
    EXPECT_GT(red, 100);
    EXPECT_GT(blue, 100);
}

// The outline is a ring of even width: a title's outline shifted off its letters reads as the
// title drawn twice.
TEST_F(RenderText, OutlineRingsTheGlyphsEvenly) {
    OutlinedLetter(4);
    Draw();
    struct Box {
        // The limits start inside out, so the first point added sets all four sides.
        int left = kWidth, right = -1, bottom = kHeight, top = -1;
        void Add(int x, int y) {
            left = std::min(left, x), right = std::max(right, x);
            bottom = std::min(bottom, y), top = std::max(top, y);
        }
    } ink, fill;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            engine::testing::Rgba p = Pixel(x, y);
            // Ink is outline and letter together, fill is the blue letter alone; the gap between
            // the two boxes on a side is the outline's width there.
            if (p.r > 128 || p.b > 128) ink.Add(x, y);
            if (p.b > 128 && p.r < 128) fill.Add(x, y);
        }
    }
    // Without any blue pixel the fill box would keep its start values and the margins below would
    // mean nothing.
    ASSERT_GE(fill.right, 0);
    // An even outline of 4 gives margins of 4 and 4; the same outline shifted by 2 pixels would
    // give 2 and 6 and fail.
    EXPECT_NEAR(fill.left - ink.left, ink.right - fill.right, 1);
    EXPECT_NEAR(fill.bottom - ink.bottom, ink.top - fill.top, 1);
    EXPECT_GE(fill.bottom - ink.bottom, 3);
}

TEST_F(RenderText, StateShowsTheText) {
    Text* text = Label("Level 3", 0, 0, 100, 30);
    nlohmann::json state;
    text->WriteState(state);
    EXPECT_EQ(state["text"], "Level 3");
}

}  // namespace

namespace {

TEST_F(RenderText, ScalingLabelReusesItsPictureUntilTheSizeHolds) {
    Text* text = Label("Play", 50, 100, 100, 40);
    TextCache& cache = renderer_->textCache();
    Draw();
    // The first picture, made at scale 1, is already in the cache and no longer counted, so any
    // miss from here on comes from the scaling.
    cache.ResetCounters();
    for (float scale : {1.05f, 1.1f, 1.15f, 1.2f}) {  // a pop-in animation
        text->transform().SetLocalScale({scale, scale, 1});
        Draw();
    }
    // While the scale differs from frame to frame, the picture at hand is stretched; making one
    // per frame would give four misses here.
    EXPECT_EQ(cache.misses(), 0u);
    EXPECT_GT(LitPixels(0, 0, kWidth, kHeight), 50);
    for (int i = 0; i < 3; ++i) Draw();  // the size holds: drawn once more, sharp
    // Three frames at 1.2 cost a single new picture: it is made once the size has held and then
    // reused.
    EXPECT_EQ(cache.misses(), 1u);
}

}  // namespace

namespace {

// Labels asked for ahead (a panel as it opens) are drawn on the raster workers while hidden; the
// frame that shows them takes their pictures: the same pixels as labels drawn on that frame.
TEST_F(RenderText, LabelsAskedForAheadAreDrawnOnTheWorkersAndShowTheSame) {
    GameObject* panel = UiObject("Panel", 0, 0, kWidth, kHeight);
    for (int i = 0; i < 3; ++i) {
        Text* text = Label(kLines[4 + i].text, 10, 20 + 90 * float(i), 180, 80, 20);
        // The panel fills the canvas from its bottom-left corner, so the label's position means
        // the same place under its new parent.
        text->transform().SetParent(&panel->transform(), false);
        text->wrap = true;
    }
    Text* title = OutlinedLetter(3);
    title->transform().SetParent(&panel->transform(), false);
    panel->SetActive(false);
    RenderPrefetch::Request(*panel);
    TextCache& cache = renderer_->textCache();
    Draw();
    EXPECT_EQ(renderer_->pendingRasters(), 5u) << "three labels, the title's glyphs and its outline";
    // Pictures made ahead wait outside the cache until a visible label takes them.
    EXPECT_EQ(cache.size(), 0u);
    panel->SetActive(true);
    Draw();
    EXPECT_EQ(renderer_->pendingRasters(), 0u) << "the first frame took the pictures made ahead";
    const PixelImage ahead = renderer_->ReadPixels();
    // A second renderer that has drawn nothing yet has to make the same labels during its own
    // frame, from the same unchanged world.
    auto onTheFrame = Renderer::CreateSoftware(kWidth, kHeight);
    onTheFrame->RenderFrame(*world_);
    const PixelImage drawnThere = onTheFrame->ReadPixels();
    // Two blank pictures would also be equal, so the comparison below counts only if text is
    // really there.
    EXPECT_GT(LitPixels(0, 0, kWidth, kHeight), 500);
    EXPECT_TRUE(ahead.argb == drawnThere.argb);
}

}  // namespace
