#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "game/ui/Palette.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace scenes {

// Building blocks of the play screens. Positions are reference pixels
// from the anchor point in the parent's rectangle.
class SceneWidgets {
public:

    static engine::GameObject* Rect(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                    engine::Vec2 position, engine::Vec2 size);
    // Covers the whole of the parent's rectangle.
    static engine::GameObject* Stretched(const std::string& name, engine::Transform& parent);
    static engine::Image* Panel(engine::GameObject& object, engine::Color fill, float radius, float outline = 6);
    static engine::Image* Icon(const std::string& sprite, engine::Transform& parent, engine::Vec2 position, float size);
    static engine::Text* Label(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                               engine::Vec2 position, engine::Vec2 size, float fontSize, engine::Color color = Palette::Ink());
    static engine::Button* RoundButton(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                       engine::Vec2 position, engine::Color fill, const std::string& icon,
                                       std::function<void()> onClick);
    // Where the counter pills sit, from the top bar's left edge.
    static constexpr float kCoinPillX = 130, kHintPillX = 380;
    // Reward icons fly over the screen and its panels, under the shared effects and the ads.
    static constexpr int kFlyInSortingOrder = 50;
    // The layer the reward icons fly on: a canvas of its own over the screen's canvas, where
    // positions are screen pixels like those of the counters the icons fly into.
    static void FlyInCanvas();

    // The bar along the top of a play screen that holds the counters.
    static engine::GameObject* TopBar(engine::Transform& parent);
    // A counter pill of a top bar, x from the bar's left edge: icon and number (the returned text).
    static engine::Text* CounterPill(const std::string& name, engine::Transform& bar, float x, const std::string& icon,
                                     engine::GameObject*& pill);
    // An effect of a particle list, made hidden under a parent at a local position; none when
    // the list has no such effect.
    static engine::GameObject* HiddenEffect(std::string_view list, int number, engine::Transform& parent,
                                            engine::Vec3 position);
    // Makes a counter pill pressable: a press area as wide as the pill and taller, so a finger
    // can hit it, and a small plus on the pill's right end.
    static engine::Button* PressableCounter(engine::GameObject& pill, std::function<void()> onClick);
    // A white rounded track filled from the left by a bar that only the game moves, empty at first.
    static engine::Slider* ProgressBar(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                       engine::Vec2 position, engine::Vec2 size, engine::Color fill);
    // A wide rounded button with a caption.
    static engine::Button* PillButton(const std::string& name, engine::Transform& parent, engine::Vec2 anchor,
                                      engine::Vec2 position, engine::Vec2 size, engine::Color fill,
                                      std::function<void()> onClick);
};

}  // namespace scenes
