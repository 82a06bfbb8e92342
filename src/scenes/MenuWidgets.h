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

namespace scenes {

// Building blocks of the menu and its panels, on top of SceneWidgets: texts that follow the
// language, sized round and pill buttons, and skeleton-animated buttons.
class MenuWidgets {
public:
    // A label that shows a term in the current language, and again when the language changes.
    static engine::Text* Term(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                              engine::Vec2 position, engine::Vec2 size, float fontSize, const std::string& term,
                              engine::Color color = Palette::Ink());
    // A white title with a dark outline.
    static engine::Text* Title(const std::string& name, engine::Transform& parent, engine::Vec2 position,
                               engine::Vec2 size, float fontSize, const std::string& term);
    static engine::Button* RoundIconButton(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                           engine::Vec2 position, float diameter, engine::Color fill,
                                           const std::string& icon, std::function<void()> onClick);
    // A pill with a caption in the current language.
    static engine::Button* CaptionButton(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                         engine::Vec2 position, engine::Vec2 size, engine::Color fill,
                                         const std::string& term, std::function<void()> onClick);
    // A button drawn by a skeleton (its press feedback is the skeleton's own animation): the
    // pressable rectangle, with the graphic returned through `graphic`.
    static engine::Button* SkeletonButton(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                          engine::Vec2 position, engine::Vec2 size, const std::string& skeleton,
                                          engine::SkeletonGraphic*& graphic, std::function<void()> onClick);
};

}  // namespace scenes
