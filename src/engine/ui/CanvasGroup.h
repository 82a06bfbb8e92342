#pragma once
#include "engine/core/Component.h"

namespace engine {

// Group opacity and interactivity for a subtree of UI objects.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Product of the alphas of every group on the object and its parents.
    static float GroupAlpha(const GameObject& object);
    // False when a group on the object or a parent blocks raycasts or is not interactable.
    static bool AllowsRaycast(const GameObject& object);
    void WriteState(nlohmann::json& out) const override;
};

}  // namespace engine
