#include "game/ui/TransitionOverlays.h"

#include <cmath>
#include <string>

#include "engine/ui/Image.h"
#include "game/ui/FadeScene5.h"

namespace {

// Each half reaches this far past the middle, so that the solid cloth of the two halves meets
// above and below its scalloped hem on screens of any height.
constexpr float kHemOverlap = 120;
// Covers reach this far past the screen's edges, so that no edge row of pixels shows through.
constexpr float kBleed = 8;

engine::GameObject* Picture(const std::string& name, engine::Transform& parent, const char* sprite) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    object->AddComponent<engine::Image>()->sprite = sprite;
    return object;
}

// A rectangle of the canvas's size with point anchors in the middle, so that moving its pivot
// does not stretch it.
engine::GameObject* ScreenPanel(const std::string& name, engine::Transform& canvas, engine::Vec2 pivot) {
    engine::GameObject* panel = Picture(name, canvas, "UI/Transitions/wipe_panel");
    const engine::Vec2 size = canvas.rect().size() + engine::Vec2{2 * kBleed, 2 * kBleed};
    engine::Transform& t = panel->transform();
    t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    t.SetSizeDelta(size);
    t.SetPivot(pivot);
    t.SetAnchoredPosition(engine::Vec2::Scale(pivot - engine::Vec2{0.5f, 0.5f}, size));
    return panel;
}

void Covering(engine::GameObject& object, bool covered, bool allAxes = false) {
    const float s = covered ? 1.f : 0.f;
    object.transform().SetLocalScale({allAxes ? s : 1.f, s, 1});
}

}  // namespace

void TransitionOverlays::AddHalves(FadeTwoHalves& fade, bool covered) {
    engine::Transform& root = fade.transform();
    root.SetAnchors({0, 0}, {1, 1});
    root.SetSizeDelta({0, 0});
    engine::GameObject* top = Picture("Top", root, "UI/Transitions/curtain_top");
    top->transform().SetAnchors({0, 0.5f}, {1, 1});
    top->transform().SetPivot({0.5f, 1});
    top->transform().SetSizeDelta({2 * kBleed, kHemOverlap + kBleed});
    top->transform().SetAnchoredPosition({0, kBleed});
    engine::GameObject* bottom = Picture("Bottom", root, "UI/Transitions/curtain_bottom");
    bottom->transform().SetAnchors({0, 0}, {1, 0.5f});
    bottom->transform().SetPivot({0.5f, 0});
    bottom->transform().SetSizeDelta({2 * kBleed, kHemOverlap + kBleed});
    bottom->transform().SetAnchoredPosition({0, -kBleed});
    Covering(*top, covered);
    Covering(*bottom, covered);
    fade.obj1 = top;
    fade.obj2 = bottom;
    if (auto* curtain = dynamic_cast<FadeScene5*>(&fade)) curtain->isAnimation = covered;
}

FadeScene1* TransitionOverlays::FoldingPanel(engine::Transform& canvas, bool covered) {
    engine::GameObject* panel = ScreenPanel("FoldingPanel", canvas, {0.5f, 1});
    Covering(*panel, covered);
    return panel->AddComponent<FadeScene1>();
}

FadeScene6* TransitionOverlays::RoundCover(engine::Transform& canvas, bool covered) {
    engine::GameObject* root = engine::GameObject::Create("RoundCover", &canvas);
    root->transform().SetAnchors({0, 0}, {1, 1});
    root->transform().SetSizeDelta({0, 0});
    engine::GameObject* disc = Picture("Disc", root->transform(), "UI/Transitions/round_cover");
    const engine::Vec2 size = canvas.rect().size();
    const float diameter = std::hypot(size.x, size.y) * 1.02f;
    disc->transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    disc->transform().SetSizeDelta({diameter, diameter});
    Covering(*disc, covered, true);
    auto* fade = root->AddComponent<FadeScene6>();
    fade->obj1 = disc;
    return fade;
}

FadeScreen7* TransitionOverlays::SideWipe(engine::Transform& canvas, bool covered) {
    engine::GameObject* panel = ScreenPanel("SideWipe", canvas, {0.5f, 0});
    Covering(*panel, covered);
    auto* fade = panel->AddComponent<FadeScreen7>();
    fade->animation = covered;
    return fade;
}
