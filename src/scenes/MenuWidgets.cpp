/*
 * Puts together the menu's texts and buttons by adding components to objects made by SceneWidgets.
 * Title is a Term with an outline, and CaptionButton puts a Term inside a pill, so both get their
 * words through the Localize component that Term attaches. The button builders return the button
 * with its click listener already registered, and the inner sizes are worked out from the outer
 * size passed in.
 */
#include "scenes/MenuWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Localize.h"
#include "engine/ui/Text.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

using engine::GameObject;
using engine::Transform;
using engine::Vec2;

engine::Text* MenuWidgets::Term(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                                float fontSize, const std::string& term, engine::Color color) {
    engine::Text* text = SceneWidgets::Label(name, parent, anchor, position, size, fontSize, color);
    text->gameObject().AddComponent<engine::Localize>()->term = term;
    return text;
}

engine::Text* MenuWidgets::Title(const std::string& name, Transform& parent, Vec2 position, Vec2 size, float fontSize,
                                 const std::string& term) {
    engine::Text* text = Term(name, parent, {0.5f, 0.5f}, position, size, fontSize, term, engine::Color::White());
    // The outline grows with the letters: a font size of 84 gets about 4.7, a size of 36 gets 2.
    text->outlineWidth = fontSize / 18;
    text->outlineColor = Palette::Ink();
    return text;
}

engine::Button* MenuWidgets::RoundIconButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                                             float diameter, engine::Color fill, const std::string& icon,
                                             std::function<void()> onClick) {
    GameObject* object = SceneWidgets::Rect(name, parent, anchor, position, {diameter, diameter});
    // Half the side as corner radius turns the square into a circle. For a diameter of 130 the
    // radius is 65 and the icon below is 78 across.
    SceneWidgets::Panel(*object, fill, diameter / 2, 7);
    SceneWidgets::Icon(icon, object->transform(), {0, 0}, diameter * 0.6f);
    auto* button = object->AddComponent<engine::Button>();
    button->onClick.AddListener(std::move(onClick));
    return button;
}

engine::Button* MenuWidgets::CaptionButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                                           Vec2 size, engine::Color fill, const std::string& term,
                                           std::function<void()> onClick) {
    engine::Button* button = SceneWidgets::PillButton(name, parent, anchor, position, size, fill, std::move(onClick));
    // Leaves 30 units free at each end of the pill. A pill of 620 by 160 gets a text box of 560 by
    // about 99 and a font size of about 67.
    Term("Text", button->transform(), {0.5f, 0.5f}, {0, 0}, {size.x - 60, size.y * 0.62f}, size.y * 0.42f, term);
    return button;
}

engine::Button* MenuWidgets::SkeletonButton(const std::string& name, Transform& parent, Vec2 anchor, Vec2 position,
                                            Vec2 size, const std::string& skeleton, engine::SkeletonGraphic*& graphic,
                                            std::function<void()> onClick) {
    GameObject* object = SceneWidgets::Rect(name, parent, anchor, position, size);
    // An invisible face that takes the presses.
    object->AddComponent<engine::Image>()->color = engine::Color::White().WithAlpha(0);
    GameObject* look = SceneWidgets::Rect("Skeleton", object->transform(), {0.5f, 0.5f}, {0, 0}, size);
    // The caller's pointer is overwritten here with the child's graphic, while the returned button
    // sits on the parent.
    graphic = look->AddComponent<engine::SkeletonGraphic>();
    graphic->skeletonDataAsset = skeleton;
    auto* button = object->AddComponent<engine::Button>();
    button->transition = engine::Button::Transition::None;
    button->onClick.AddListener(std::move(onClick));
    return button;
}

}  // namespace scenes
