/*
 * Turns scroll positions into item choices and glides to them. Scroll changes reach
 * OnValueChanged, which proposes an item in nextIndex; Update commits it to itemIndex on release
 * and starts a glide if the view is off that item, and StepSnap advances the glide. The flags
 * snapping_ and settingPosition_ keep positions written by the pager itself from being read as
 * drags.
 */
#include "game/ui/SnapPager.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

void SnapPager::Start() {
    if (scrollRect) {
        // The pager does the gliding; the view's own inertia would fight it.
        scrollRect->inertia = false;
        scrollRect->movementType = engine::ScrollRect::MovementType::Unrestricted;
        engine::Ref<SnapPager> self(this);
        scrollRect->onValueChanged.AddListener([self](engine::Vec2 changed) {
            if (self) self->OnValueChanged(changed);
        });
    }
    Configure();
}

void SnapPager::SetSpacing(int items) {
    maxItems = std::max(1, items);
    // Five items lie 0.25 apart, with half a step of 0.125; a single item gets 0, which avoids
    // dividing by zero.
    spaceBetween = maxItems > 1 ? 1.f / static_cast<float>(maxItems - 1) : 0.f;
    halfSpaceBetween = spaceBetween / 2;
}

float SnapPager::Position() const { return scrollRect ? scrollRect->horizontalNormalizedPosition() : 0.f; }

void SnapPager::SetPosition(float p) {
    if (!scrollRect) return;
    settingPosition_ = true;
    scrollRect->SetHorizontalNormalizedPosition(p);
    settingPosition_ = false;
}

bool SnapPager::IsOverScrollView(engine::Vec2 screenPoint) {
    for (const auto& hit : engine::EventSystem::RaycastAll(screenPoint)) {
        if (hit.gameObject && hit.gameObject->tag() == "ScrollRectTag") return true;
    }
    return false;
}

void SnapPager::OnValueChanged(engine::Vec2) {
    if (snapping_ || settingPosition_ || maxItems <= 1) return;
    const float p = Position();
    const float here = spaceBetween * static_cast<float>(itemIndex);
    bool withinTolerance = false;
    // With five items and itemIndex 2, here is 0.5: position 0.51 proposes item 3, 0.49 item 1,
    // and 0.503 stays. However far the drag goes, it moves one item at most.
    if (p > here + kTolerance) {
        nextIndex = std::min(itemIndex + 1, maxItems - 1);
    } else if (p < here - kTolerance) {
        nextIndex = std::max(itemIndex - 1, 0);
    } else {
        nextIndex = itemIndex;
        withinTolerance = true;
    }
    // The unrestricted view may be pulled half a step past either end, -0.125 to 1.125 for five
    // items.
    const float clamped = std::clamp(p, -halfSpaceBetween, 1 + halfSpaceBetween);
    if (clamped != p) SetPosition(clamped);
    OnDragIndicators(withinTolerance);
}

void SnapPager::Update() {
    const engine::Vec3 pointer = engine::Input::mousePosition();
    if (engine::Input::GetMouseButtonDown(0)) {
        touchOverView_ = IsOverScrollView({pointer.x, pointer.y});
        if (touchOverView_) StopSnap();
    }
    if (engine::Input::GetMouseButtonUp(0) && touchOverView_) {
        touchOverView_ = false;
        itemIndex = nextIndex;
        // This also restarts a glide that the touch stopped midway without any drag.
        if (Position() != spaceBetween * static_cast<float>(itemIndex)) SnapTo(itemIndex);
    }
    if (snapping_) StepSnap(engine::Time::deltaTime());
}

void SnapPager::SnapTo(int index) {
    snapping_ = true;
    snapFrom_ = Position();
    snapTo_ = spaceBetween * static_cast<float>(std::clamp(index, 0, maxItems - 1));
    snapTime_ = 0;
    if (scrollRect) scrollRect->StopMovement();
}

void SnapPager::StopSnap() { snapping_ = false; }

void SnapPager::StepSnap(float deltaSeconds) {
    snapTime_ += deltaSeconds;
    const float u = speed > 0 ? std::min(snapTime_ / speed, 1.f) : 1.f;
    // At half the time u is 0.5 and eased is 0.875, so most of the way is covered early. A speed
    // of 0 finishes in one step.
    const float eased = (u - 1) * (u - 1) * (u - 1) + 1;
    SetPosition(snapFrom_ + (snapTo_ - snapFrom_) * eased);
    if (scrollRect) scrollRect->StopMovement();
    if (snapTime_ < speed) return;
    // Cleared before the callback, so that OnSnapEnded may start another glide.
    snapping_ = false;
    OnSnapEnded();
}

void SnapPager::WriteState(nlohmann::json& out) const {
    out["itemIndex"] = itemIndex;
    out["nextIndex"] = nextIndex;
    out["maxItems"] = maxItems;
    out["spaceBetween"] = spaceBetween;
    out["snapping"] = snapping_;
    out["position"] = Position();
}
