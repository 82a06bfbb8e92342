#pragma once
#include <string>
#include <string_view>

#include "engine/math/Rect.h"
#include "engine/render/Renderable.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// A label on a canvas in any of the game's seven languages. The font follows the
// characters (Latin, Thai, Japanese fonts); long texts wrap inside the rectangle's width;
// best fit shrinks the size until the text fits the rectangle. Titles may have an outline
// and a shadow. The drawn label is cached and drawn again only when it changes.
class Text : public Graphic, public Renderable {
public:
    std::string text;
    float fontSize = 36;  // reference pixels
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1;
    bool bestFit = false;
    float minFontSize = 12;
    bool bold = false;
    float outlineWidth = 0;  // reference pixels; 0 draws no outline
    Color outlineColor = Color::Black();
    bool shadow = false;
    Vec2 shadowOffset{3, -3};  // reference pixels
    Color shadowColor{0, 0, 0, 0.5f};

    // The size the text needs at its font size, in reference pixels (wrapped in the width when wrapping).
    Vec2 PreferredSize() const;
    // How wide a piece of text is at this label's font size, unwrapped, in reference pixels
    // (where a caret goes after that piece).
    float WidthOf(std::string_view piece) const;
    // The font size used for the last frame (smaller than fontSize when best fit shrank it).
    float shownFontSize() const { return shownFontSize_; }
    // Code points no font of the fallback chain can draw (drawn as boxes).
    static int MissingGlyphs(std::string_view text);

    void Render(DrawContext& context) override;
    void WriteState(nlohmann::json& out) const override;

private:
    static constexpr int kSteadyFramesBeforeRedraw = 3;
    // What the fitted size depends on.
    std::string FitKey(float pixelsPerUnit, const Rect& rect) const;
    float FittedFontSize(float pixelsPerUnit, const Rect& rect);
    TextKey KeyFor(float fontSize, float pixelsPerUnit, const Rect& rect) const;
    const TextKey& ChooseKey(const TextKey& exact, float pixelsPerUnit, float& keyPixelsPerUnit);

    float shownFontSize_ = 0;
    TextKey shownKey_;
    std::string shownEncoded_;
    float shownPpu_ = 0;
    std::string steadyKey_;
    int steadyFrames_ = 0;
    std::string fitKey_;
    float fitSize_ = 0;
};

}  // namespace engine
