/*
 * Makes the placed rectangles, panels, icons, labels, buttons and counters that the scenes combine
 * into screens. Most builders start from Rect, add the components that draw or take input, and
 * return the part the caller still has to fill in or keep. Nothing is stored here: the objects
 * live under the parent passed in, and callers hold the returned pointers. Siblings made later are
 * drawn over earlier ones, so the order of calls decides what covers what.
 */
#include "scenes/SceneWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/economy/FlyViewManager.h"
#include "game/ui/ParticleEffectTemplates.h"

namespace scenes {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;

// With both anchors on one point the size delta is the size itself, and the position counts from
// that point: anchor {0.5, 1} with y -70 lies 70 pixels below the middle of the parent's top edge.
GameObject* SceneWidgets::Rect(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* object = GameObject::Create(name, &parent);
    Transform& t = object->transform();
    t.SetAnchors(anchor, anchor);
    t.SetAnchoredPosition(position);
    t.SetSizeDelta(size);
    return object;
}

GameObject* SceneWidgets::Stretched(const std::string& name, Transform& parent) {
    GameObject* object = Rect(name, parent, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // With the anchors on opposite corners the size delta is added to the parent's size, so the
    // zero size passed above gives an exact cover.
    object->transform().SetAnchors({0, 0}, {1, 1});
    return object;
}

engine::Image* SceneWidgets::Panel(GameObject& object, engine::Color fill, float radius, float outline) {
    auto* image = object.AddComponent<engine::Image>();
    image->type = engine::Image::Type::RoundedPanel;
    image->color = fill;
    image->cornerRadius = radius;
    image->outlineWidth = outline;
    image->outlineColor = Palette::Ink();
    return image;
}

engine::Image* SceneWidgets::Icon(const std::string& sprite, Transform& parent, Vec2 position, float size) {
    GameObject* object = Rect("Icon", parent, {0.5f, 0.5f}, position, {size, size});
    auto* image = object->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->preserveAspect = true;
    // Icons sit on buttons and pills, so presses have to pass through them to what lies behind.
    image->raycastTarget = false;
    return image;
}

void SceneWidgets::FlyInCanvas() {
    GameObject* layer = GameObject::Create("FlyInCanvas");
    auto* canvas = layer->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kFlyInSortingOrder;
    canvas->keepReferenceWhole = true;
    // The layer is laid out before it is handed over, so its rectangle already has the screen's
    // size when FlyOnCanvas receives it.
    canvas->Layout(engine::Input::screenWidth(), engine::Input::screenHeight());
    layer->AddComponent<FlyViewManager>()->FlyOnCanvas(layer->transform());
}

// The label comes back without text; the caller sets it or keeps the pointer for later updates.
engine::Text* SceneWidgets::Label(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                                  float fontSize, engine::Color color) {
    GameObject* object = Rect(name, parent, anchor, position, size);
    auto* text = object->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = color;
    text->bold = true;
    text->bestFit = true;
    text->raycastTarget = false;
    return text;
}

engine::Button* SceneWidgets::RoundButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                                          engine::Color fill, const std::string& icon, std::function<void()> onClick) {
    GameObject* object = Rect(name, parent, anchor, position, {170, 170});
    // A radius of 85 is half of the 170 pixel side, which turns the panel into a circle.
    Panel(*object, fill, 85, 7);
    Icon(icon, object->transform(), {0, 0}, 100);
    auto* button = object->AddComponent<engine::Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

GameObject* SceneWidgets::TopBar(Transform& parent) {
    return Rect("TopBar", parent, {0.5f, 1}, {0, -70}, {1040, 110});
}

engine::Text* SceneWidgets::CounterPill(const std::string& name, Transform& bar, float x, const std::string& icon,
                                        GameObject*& pill) {
    // The pill is handed back through the reference parameter. At 230 wide, the pills at x 130 and
    // 380 span 15 to 245 and 265 to 495, which leaves 20 pixels between them.
    pill = Rect(name, bar, {0, 0.5f}, {x, 0}, {230, 92});
    Panel(*pill, engine::Color::White(), 46, 5);
    Icon(icon, pill->transform(), {-78, 0}, 78);
    return Label("Value", pill->transform(), {0.5f, 0.5f}, {28, 0}, {150, 70}, 48);
}

engine::Button* SceneWidgets::PressableCounter(GameObject& pill, std::function<void()> onClick) {
    GameObject* plus = Rect("Plus", pill.transform(), {1, 0.5f}, {-34, 0}, {56, 56});
    Panel(*plus, Palette::Green(), 28, 4)->raycastTarget = false;
    Label("Text", plus->transform(), {0.5f, 0.5f}, {0, 2}, {44, 50}, 44, engine::Color::White())->text = "+";
    // The area is 130 high against the pill's 92, so it reaches 19 pixels past the pill above and
    // below.
    GameObject* area = Rect("Press", pill.transform(), {0.5f, 0.5f}, {0, 0}, {230, 130});
    // The image is fully transparent and is there only to give the button a surface that takes
    // presses.
    area->AddComponent<engine::Image>()->color = engine::Color::White().WithAlpha(0);
    auto* button = area->AddComponent<engine::Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

engine::Slider* SceneWidgets::ProgressBar(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                                          Vec2 size, engine::Color fill) {
    GameObject* track = Rect(name, parent, anchor, position, size);
    Panel(*track, engine::Color::White(), size.y / 2, 5);
    GameObject* bar = Stretched("Fill", track->transform());
    Panel(*bar, fill, size.y / 2, 0);
    auto* slider = track->AddComponent<engine::Slider>();
    slider->fillRect = bar;
    slider->interactable = false;
    // The bar is emptied without raising a change event, since this is set-up and not progress.
    slider->SetValueWithoutNotify(0);
    return slider;
}

engine::Button* SceneWidgets::PillButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                                         Vec2 size, engine::Color fill, std::function<void()> onClick) {
    GameObject* object = Rect(name, parent, anchor, position, size);
    Panel(*object, fill, size.y / 2, 6);
    auto* button = object->AddComponent<engine::Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

engine::GameObject* SceneWidgets::HiddenEffect(std::string_view list, int number, engine::Transform& parent,
                                               engine::Vec3 position) {
    const auto effects = ParticleEffectTemplates::Load(list);
    // The number counts from zero, so a list of three effects has no number 3 and the result is
    // null; callers must allow for that.
    if (static_cast<int>(effects.size()) <= number) return nullptr;
    engine::GameObject* effect = engine::Instantiate(effects[number], &parent);
    effect->transform().SetLocalPosition(position);
    effect->SetActive(false);
    return effect;
}

}  // namespace scenes
