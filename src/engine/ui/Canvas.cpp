/*
 * Fits a canvas to the screen by sizing its root in reference units and scaling it up to pixels.
 * Awake lays it out once, and Update does so again when the screen size differs from the one last
 * laid out.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace engine {

// Blending logarithms treats doubling and halving evenly. For a 2160x1920 screen, a 1080x1920
// reference and match 0.5, the logs are 1 and 0, and the scale is 2^0.5, about 1.41.
float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    return std::exp2(logWidth + (logHeight - logWidth) * std::clamp(match, 0.f, 1.f));
}

// Compares the aspect ratios by cross-multiplying, which avoids a division. For 1080x2400 against
// 1080x1920, 2592000 > 2073600, so width is matched.
float Canvas::MatchKeepingReferenceWhole(Vec2 screen, Vec2 reference) {
    return screen.y * reference.x > reference.y * screen.x ? 0.f : 1.f;
}

void Canvas::Layout(int width, int height) {
    laidOutWidth_ = width;
    laidOutHeight_ = height;
    if (keepReferenceWhole) {
        matchWidthOrHeight = MatchKeepingReferenceWhole({float(width), float(height)}, referenceResolution);
    }
    scaleFactor_ = ScaleFactorFor({float(width), float(height)}, referenceResolution, matchWidthOrHeight);
    Transform& t = transform();
    t.SetParent(nullptr, false);
    t.SetPivot({0.5f, 0.5f});
    // Size times scale gives the screen again: at 2160x3840 and factor 2, the root is 1080x1920
    // units.
    t.SetRootRectSize({width / scaleFactor_, height / scaleFactor_});
    t.SetLocalPosition({width / 2.f, height / 2.f, 0});
    t.SetLocalScale({scaleFactor_, scaleFactor_, 1});
    gameObject().SetLayer("UI");
}

void Canvas::Awake() { Layout(Input::screenWidth(), Input::screenHeight()); }

void Canvas::Update() {
    if (Input::screenWidth() != laidOutWidth_ || Input::screenHeight() != laidOutHeight_) {
        Layout(Input::screenWidth(), Input::screenHeight());
    }
}

void Canvas::WriteState(nlohmann::json& out) const { out["scaleFactor"] = scaleFactor_; }

Rect Canvas::ScreenRect(const Transform& t) {
    Rect local = t.rect();
    Affine2D m = t.LocalToWorldMatrix();
    Vec2 corners[4] = {m.Apply(local.min()), m.Apply({local.x + local.width, local.y}),
                       m.Apply(local.max()), m.Apply({local.x, local.y + local.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    // All four corners count, because rotation can make any of them the outermost.
    for (Vec2 c : corners) {
        minX = std::min(minX, c.x); maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y); maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
