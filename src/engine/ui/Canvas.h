#pragma once
#include "engine/core/Component.h"
#include "engine/math/Rect.h"

namespace engine {

// A screen-space canvas laid out for a reference resolution. Its root rectangle covers the
// screen; UI objects under it are positioned in screen pixels (y up) after scaling by the
// canvas scaler rule: the scale blends width and height ratios in log space by `match`.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;  // 0 = match width, 1 = match height
    // Picks the match at each layout so that the whole reference rectangle is on screen: width
    // on screens taller than the reference, height on wider ones. One reference pixel is then
    // the same size on every canvas that keeps it whole.
    bool keepReferenceWhole = false;
    std::string sortingLayer = "UI";
    int sortingOrder = 0;

    static float ScaleFactorFor(Vec2 screen, Vec2 reference, float match);
    static float MatchKeepingReferenceWhole(Vec2 screen, Vec2 reference);
    float scaleFactor() const { return scaleFactor_; }
    // Fits the canvas to a screen of that size; called at start and when the window changes.
    void Layout(int screenWidth, int screenHeight);

    void Awake() override;
    void Update() override;
    void WriteState(nlohmann::json& out) const override;

    // The rectangle an object covers on screen (pixels, y up), from its rect and transforms.
    static Rect ScreenRect(const Transform& t);

private:
    float scaleFactor_ = 1;
    int laidOutWidth_ = 0, laidOutHeight_ = 0;
};

}  // namespace engine
