#pragma once
#include <functional>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "game/ui/Palette.h"

namespace engine {
class Button;
class GameObject;
class Image;
class SkeletonGraphic;
class Text;
class Transform;
}  // namespace engine

// Building blocks of the reward panels' templates, in the game's palette. Positions are
// reference pixels from the parent's middle.
class GiftLayout {
public:
    // The ribbon's middle, where a panel's title reads in one line in every language.
    static constexpr float kRibbonTextWidth = 760;
    // A panel's way out: a grey pill that a thumb finds at once.
    static constexpr engine::Vec2 kDeclineSize{460, 130};

    // The panel's root, stretched over its parent canvas, with a dim backdrop.
    static void FullScreen(engine::GameObject& root);
    static engine::GameObject* Node(const std::string& name, engine::Transform& parent, engine::Vec2 position,
                                    engine::Vec2 size);
    static engine::Image* Picture(const std::string& name, engine::Transform& parent, const std::string& sprite,
                                  engine::Vec2 position, engine::Vec2 size);
    static engine::Image* Card(const std::string& name, engine::Transform& parent, engine::Color color,
                               engine::Vec2 position, engine::Vec2 size);
    // A text; a term is translated into the current language when the panel is built.
    static engine::Text* Label(const std::string& name, engine::Transform& parent, const std::string& text,
                               float fontSize, engine::Vec2 position, engine::Vec2 size,
                               engine::Color color = engine::Color::White());
    static engine::Text* TermLabel(const std::string& name, engine::Transform& parent, const std::string& term,
                                   float fontSize, engine::Vec2 position, engine::Vec2 size,
                                   engine::Color color = engine::Color::White());
    // A rounded button with a translated caption; onClick runs the action.
    static engine::Button* TermButton(const std::string& name, engine::Transform& parent, const std::string& term,
                                      engine::Color color, engine::Vec2 position, engine::Vec2 size,
                                      std::function<void()> action);
    static engine::SkeletonGraphic* Skeleton(const std::string& name, engine::Transform& parent,
                                             const std::string& asset, engine::Vec2 position);
};
