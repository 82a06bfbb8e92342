#pragma once
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// The placement of one picture object made ahead of time, so that it can be moved under
// another parent and put back where it was authored.
class PrefabAttribute {
public:
    std::array<float, 3> pos{};
    std::array<float, 4> rot{0, 0, 0, 1};
    std::array<float, 3> scale{1, 1, 1};
    engine::Ref<engine::GameObject> gameObject;

    // Records the object's local position, world rotation (as a quaternion about z) and local
    // scale.
    static PrefabAttribute Record(engine::GameObject& object);
    // Moves the object under `parent` with the recorded placement.
    void Apply(engine::Transform* parent) const;
};
