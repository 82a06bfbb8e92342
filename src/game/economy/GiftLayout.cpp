/*
 * Builds the pieces of a reward panel as child objects of a given transform. Except for
 * FullScreen, which stretches its rectangles, the builders go through Node, which places a child
 * around its parent's middle, and then add one component and set its look. TermLabel translates
 * and hands over to Label, while TermButton puts a button and a TermLabel on a Card. Nothing is
 * remembered between calls: the returned pointer lets the caller adjust the piece further.
 */
#include "game/economy/GiftLayout.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void GiftLayout::FullScreen(engine::GameObject& root) {
    engine::Transform& t = root.transform();
    // Anchors in opposite corners with a zero size delta make the rectangle equal to the parent's,
    // so it follows the canvas at whatever size that has.
    t.SetAnchors({0, 0}, {1, 1});
    t.SetSizeDelta({0, 0});
    engine::GameObject* dim = engine::GameObject::Create("Dim", &t);
    dim->transform().SetAnchors({0, 0}, {1, 1});
    dim->transform().SetSizeDelta({0, 0});
    // With an alpha of 0.84, about 16 percent of the screen behind still shows through.
    dim->AddComponent<engine::Image>()->color = {0.1f, 0.07f, 0.15f, 0.84f};
}

engine::GameObject* GiftLayout::Node(const std::string& name, engine::Transform& parent, engine::Vec2 position,
                                     engine::Vec2 size) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    // Both anchors sit on the same point, so the size delta is the size itself and position {0, 0}
    // is the parent's exact middle.
    object->transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    object->transform().SetSizeDelta(size);
    object->transform().SetAnchoredPosition(position);
    return object;
}

engine::Image* GiftLayout::Picture(const std::string& name, engine::Transform& parent, const std::string& sprite,
                                   engine::Vec2 position, engine::Vec2 size) {
    auto* image = Node(name, parent, position, size)->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->preserveAspect = true;
    // A picture takes no presses, so one laid over a button does not block it.
    image->raycastTarget = false;
    return image;
}

engine::Image* GiftLayout::Card(const std::string& name, engine::Transform& parent, engine::Color color,
                                engine::Vec2 position, engine::Vec2 size) {
    auto* image = Node(name, parent, position, size)->AddComponent<engine::Image>();
    image->type = engine::Image::Type::RoundedPanel;
    image->color = color;
    image->cornerRadius = 48;
    image->outlineWidth = 8;
    image->outlineColor = Palette::Ink();
    return image;
}

engine::Text* GiftLayout::Label(const std::string& name, engine::Transform& parent, const std::string& text,
                                float fontSize, engine::Vec2 position, engine::Vec2 size, engine::Color color) {
    auto* label = Node(name, parent, position, size)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = true;
    label->bestFit = true;
    label->color = color;
    // Ink on ink would only thicken the letters, so ink text gets no outline; other colours get 4.
    label->outlineWidth = color == Palette::Ink() ? 0 : 4;
    label->outlineColor = Palette::Ink();
    label->raycastTarget = false;
    return label;
}

engine::Text* GiftLayout::TermLabel(const std::string& name, engine::Transform& parent, const std::string& term,
                                    float fontSize, engine::Vec2 position, engine::Vec2 size, engine::Color color) {
    return Label(name, parent, engine::Localization::GetTranslation(term), fontSize, position, size, color);
}

engine::Button* GiftLayout::TermButton(const std::string& name, engine::Transform& parent, const std::string& term,
                                       engine::Color color, engine::Vec2 position, engine::Vec2 size,
                                       std::function<void()> action) {
    engine::Image* face = Card(name, parent, color, position, size);
    // Half the height turns the card into a pill: a 130 high button gets a radius of 65 in place
    // of Card's 48.
    face->cornerRadius = size.y / 2;
    auto* button = face->gameObject().AddComponent<engine::Button>();
    button->onClick.AddListener(std::move(action));
    // An empty term leaves the face blank for the caller to fill. Otherwise the caption keeps 30
    // free at each side and 12 above and below, so a 460 by 130 button has a 400 by 106 caption.
    if (!term.empty()) TermLabel("Caption", face->transform(), term, 56, {0, 0}, {size.x - 60, size.y - 24});
    return button;
}

engine::SkeletonGraphic* GiftLayout::Skeleton(const std::string& name, engine::Transform& parent,
                                              const std::string& asset, engine::Vec2 position) {
    auto* graphic = Node(name, parent, position, {10, 10})->AddComponent<engine::SkeletonGraphic>();
    // The asset has to be set first, because Initialize builds the skeleton from it.
    graphic->skeletonDataAsset = asset;
    graphic->Initialize(false);
    return graphic;
}
