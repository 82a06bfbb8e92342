#pragma once
#include "engine/math/Color.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

// The coin counter's "not enough coins" pulse: the counter shrinks a little and back while its
// icon flashes the warning tint.
class CoinPulse {
public:
    static void Play(engine::GameObject* counter, engine::Image* icon, engine::Color fadeColor, engine::Color originColor);
};
