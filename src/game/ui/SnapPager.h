#pragma once
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec2.h"
#include "engine/ui/ScrollRect.h"

// Snaps a horizontal scroll view to evenly spaced items. Item i sits at the normalized position
// spaceBetween * i; a drag past a small tolerance picks the neighbour, letting go glides there
// (ease-out cubic over `speed` seconds), and a new touch stops the glide. Subclasses configure
// the spacing and keep their indicators (arrows, page dots) in step.
class SnapPager : public engine::Component {
public:
    static constexpr float kTolerance = 0.005f;

    engine::Ref<engine::ScrollRect> scrollRect;
    float speed = 0.5f;
    std::int32_t itemIndex = 0;
    std::int32_t nextIndex = 0;
    float spaceBetween = 0;
    float halfSpaceBetween = 0;
    std::int32_t maxItems = 1;

    void Start() override;
    void Update() override;

    // The scroll view's change handler.
    void OnValueChanged(engine::Vec2 changed);
    bool IsSnapping() const { return snapping_; }
    // Glides to the item at `index` (any glide under way is replaced).
    void SnapTo(int index);
    float Position() const;

    // Whether a touch at this screen point lies over a scroll view (an object tagged "ScrollRectTag").
    static bool IsOverScrollView(engine::Vec2 screenPoint);

    void WriteState(nlohmann::json& out) const override;

protected:
    // Called once when the pager starts: spacing, counts and the starting index.
    virtual void Configure() = 0;
    // While dragging, after nextIndex was worked out; `withinTolerance` when the drag is still
    // on the current item.
    virtual void OnDragIndicators(bool withinTolerance) = 0;
    // When a glide ends.
    virtual void OnSnapEnded() = 0;

    void SetSpacing(int items);
    void StopSnap();

private:
    void StepSnap(float deltaSeconds);
    void SetPosition(float p);

    bool snapping_ = false;
    bool settingPosition_ = false;
    bool touchOverView_ = false;
    float snapFrom_ = 0, snapTo_ = 0, snapTime_ = 0;
};
