#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec2.h"
#include "engine/ui/events/PointerEventData.h"
#include "engine/ui/events/RaycastResult.h"

namespace engine {

// Turns the player's pointer into UI events. Each frame it reads Input: a press goes to the
// top-most raycast target under the pointer (the first object up its parents that handles
// the event), a release on the same object is a click, a move beyond dragThreshold starts
// a drag (which cancels the press when another object handles the drag, as a scroll view
// under a button does). Enter/exit follow the top-most object under the pointer.
class EventSystem : public Component {
public:
    float dragThreshold = 10;  // screen pixels

    // The event system of the current world, if one exists.
    static EventSystem* current();

    // Every raycast target under the point, top-most first: graphics with raycastTarget on
    // active objects under a canvas whose rectangle contains the point and whose canvas
    // groups allow ray casts. Later canvases (higher sortingOrder) and objects later in the
    // hierarchy are drawn on top. Objects under a canvas still on layer "Default" are put on
    // layer "UI" as the ray cast passes them, so every hit is on layer "UI".
    static std::vector<RaycastResult> RaycastAll(Vec2 screenPoint);
    static GameObject* RaycastTop(Vec2 screenPoint);
    // True when a UI raycast target is under the pointer, or under the touch when exactly one
    // touch is down (the drawing board ignores such presses). Every hit counts as layer "UI".
    static bool IsPointerOverUI();
    static bool IsPointerOverUI(Vec2 screenPoint);

    GameObject* pressedObject() const { return pressTarget_.get(); }
    GameObject* hoveredObject() const { return hovered_.get(); }
    bool dragging() const { return dragging_; }

    void Update() override;
    void OnDisable() override;
    void WriteState(nlohmann::json& out) const override;

private:
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    void Hover(Vec2 position);
    void CancelGesture();

    PointerEventData event_;
    Ref<GameObject> pressTarget_, clickTarget_, dragTarget_, hovered_;
    bool held_ = false;
    bool dragging_ = false;
    Vec2 lastPosition_;
};

}  // namespace engine
