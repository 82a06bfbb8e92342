#pragma once
#include <string_view>

#include "engine/tween/Ease.h"

namespace engine {

// Evaluates an easing curve: progress t in 0..1 -> eased progress (0 at 0, 1 at 1;
// Back and Elastic overshoot in between).
class Easing {
public:
    static constexpr float kDefaultOvershoot = 1.70158f;

    static float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
    static std::string_view Name(Ease ease);
};

}  // namespace engine
