#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/DrawContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {

float AlignX(TextAnchor a) { return float(int(a) % 3) / 2; }
// 0 top, 0.5 middle, 1 bottom.
float AlignY(TextAnchor a) { return float(int(a) / 3) / 2; }

int PixelSize(float fontSize, float ppu) { return std::max(1, int(std::lround(fontSize * ppu))); }

// A picture made in the label's colour is drawn with only the label's opacity left to apply.
Color Opacity(Color wanted) { return Color::White().WithAlpha(wanted.a); }

// A picture drawn pixel for pixel lands on whole pixels so that glyphs stay sharp.
bool IsUpright(const Affine2D& m) { return std::fabs(m.b) < 1e-4f && std::fabs(m.c) < 1e-4f && m.a > 0 && m.d < 0; }

}  // namespace

int Text::MissingGlyphs(std::string_view value) { return TextLayout::CountMissingGlyphs(value); }

Vec2 Text::PreferredSize() const {
    Rect rect = transform().rect();
    TextLayout layout = TextLayout::Build({text, PixelSize(fontSize, 1), bold, wrap ? int(rect.width) : 0, lineSpacing});
    return {float(layout.width), float(layout.height)};
}

float Text::WidthOf(std::string_view piece) const {
    if (piece.empty()) return 0;
    return float(TextLayout::Build({piece, PixelSize(fontSize, 1), bold, 0, lineSpacing}).width);
}

std::string Text::FitKey(float ppu, const Rect& rect) const {
    return text + '\x1f' + std::to_string(fontSize) + '/' + std::to_string(rect.width) + '/' +
           std::to_string(rect.height) + '/' + std::to_string(ppu) + (bold ? "b" : "r");
}

float Text::FittedFontSize(float ppu, const Rect& rect) {
    if (!bestFit) return fontSize;
    std::string key = FitKey(ppu, rect);
    if (key == fitKey_) return fitSize_;
    float size = fontSize;
    int wrapPx = wrap ? int(rect.width * ppu) : 0;
    while (size > minFontSize) {
        TextLayout layout = TextLayout::Build({text, PixelSize(size, ppu), bold, wrapPx, lineSpacing});
        if (layout.width <= rect.width * ppu + 0.5f && layout.height <= rect.height * ppu + 0.5f) break;
        size = std::max(minFontSize, size * 0.92f);
    }
    fitKey_ = std::move(key);
    fitSize_ = size;
    return size;
}

TextKey Text::KeyFor(float size, float ppu, const Rect& rect) const {
    TextKey key;
    key.text = text;
    key.pixelSize = PixelSize(size, ppu);
    key.bold = bold;
    key.wrapWidth = wrap ? std::max(1, int(rect.width * ppu)) : 0;
    key.alignX = AlignX(alignment);
    key.lineSpacing = lineSpacing;
    key.outline = int(std::lround(outlineWidth * ppu));
    // A shadow is the glyphs' picture tinted another colour: the glyphs stay white then.
    if (!shadow) key.glyphRgb = DrawContext::ToRgb(color);
    if (key.outline > 0) key.outlineRgb = DrawContext::ToRgb(outlineColor);
    return key;
}

// While a label's scale changes from frame to frame (a pop-in, a pulsing button), its last
// picture is drawn scaled; it is drawn anew at the new size once the size holds.
const TextKey& Text::ChooseKey(const TextKey& exact, float ppu, float& keyPpu) {
    std::string encoded = exact.Encoded();
    if (encoded == steadyKey_) ++steadyFrames_;
    else {
        steadyKey_ = encoded;
        steadyFrames_ = 1;
    }
    bool onlyResized = shownPpu_ > 0 && exact.text == shownKey_.text && exact.bold == shownKey_.bold &&
                       exact.alignX == shownKey_.alignX && exact.lineSpacing == shownKey_.lineSpacing &&
                       exact.glyphRgb == shownKey_.glyphRgb && exact.outlineRgb == shownKey_.outlineRgb &&
                       encoded != shownEncoded_;
    if (onlyResized && steadyFrames_ < kSteadyFramesBeforeRedraw) {
        keyPpu = shownPpu_;
        return shownKey_;
    }
    shownKey_ = exact;
    shownEncoded_ = std::move(encoded);
    shownPpu_ = ppu;
    keyPpu = ppu;
    return shownKey_;
}

void Text::Render(DrawContext& context) {
    if (text.empty()) return;
    Color c = EffectiveColor();
    Rect rect = transform().rect();
    Affine2D m = context.ObjectToPixels(transform());
    float ppu = DrawContext::PixelsPerUnit(m);
    if (ppu <= 0) return;
    if (context.prefetching()) {
        // Drawn on the raster workers while the frame that shows it is gathered. A size not
        // fitted yet would be fitted here, on the main thread: left to the frame that shows it.
        const bool sized = !bestFit || FitKey(ppu, rect) == fitKey_;
        if (sized && (c.a > 0 || context.askingForFaded())) {
            context.renderer().textCache().Prefetch(KeyFor(bestFit ? fitSize_ : fontSize, ppu, rect));
        }
        return;
    }
    float groupAlpha = CanvasGroup::GroupAlpha(gameObject());
    shownFontSize_ = FittedFontSize(ppu, rect);
    float keyPpu = ppu;
    const TextKey& key = ChooseKey(KeyFor(shownFontSize_, ppu, rect), ppu, keyPpu);
    const TextTextures& drawn = context.renderer().textCache().Get(key);
    if (!drawn.glyphs) return;

    // The picture's top-left corner in local units, the glyph box aligned in the rectangle.
    float w = drawn.width / keyPpu, h = drawn.height / keyPpu, pad = drawn.padding / keyPpu;
    float left = rect.x + (rect.width - (w - 2 * pad)) * AlignX(alignment) - pad;
    float top = rect.y + rect.height - (rect.height - (h - 2 * pad)) * AlignY(alignment) + pad;
    Rect box{left, top - h, w, h};
    bool pixelForPixel = IsUpright(m) && keyPpu == ppu;
    auto draw = [&](TextureRef texture, Vec2 offset, Color color) {
        if (!texture || color.a <= 0) return;
        Rect placed{box.x + offset.x, box.y + offset.y, box.width, box.height};
        if (pixelForPixel) {
            Vec2 corner = m.Apply({placed.x, placed.y + placed.height});
            corner = {std::round(corner.x), std::round(corner.y)};
            float pw = float(drawn.width), ph = float(drawn.height);
            context.DrawQuadPixels(texture, {corner, corner + Vec2{pw, 0}, corner + Vec2{pw, ph}, corner + Vec2{0, ph}},
                                   {0, 0, 1, 1}, color);
        } else {
            context.DrawQuad(texture, m, placed, {0, 0, 1, 1}, color);
        }
    };
    if (shadow) draw(drawn.glyphs, shadowOffset, shadowColor.WithAlpha(shadowColor.a * c.a));
    draw(drawn.outline, {}, Opacity(outlineColor.WithAlpha(outlineColor.a * groupAlpha)));
    draw(drawn.glyphs, {}, shadow ? c : Opacity(c));
}

void Text::WriteState(nlohmann::json& out) const {
    Graphic::WriteState(out);
    out["text"] = text;
    out["fontSize"] = fontSize;
}

}  // namespace engine
