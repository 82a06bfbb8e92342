#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Vec3.h"

namespace engine {

class Renderable;

// Draws the world objects under this object as one picture on the software renderer: what they
// show is composed once into a texture at the group's rest transform and copied from there
// while it stays the same, however the group is scaled or moved (a picture swaying as a whole
// is then one stretched blit, not every layer drawn again). Only what changes from frame to
// frame (a layer fading) is drawn on top, call by call.
class RenderGroup : public Component {
    struct Pose {
        Vec3 position, scale;
        float rotation = 0;
    };

public:
    // The nearest enabled group above the drawn object (itself included); none when there is none.
    static RenderGroup* Enclosing(const Renderable& item);

    // The transform now is the rest: until Release, moving or scaling the group moves its
    // composed picture instead of composing it again.
    void HoldRest() { rest_ = Current(); }
    void Release() { rest_.reset(); }

    // Only the objects ordered below `sortingOrder` are composed; those from it up are drawn
    // over the picture call by call. For layers that are about to change (a won picture's sad
    // layers fading out, stars coming in between its layers): the picture need not be composed
    // again without them on the frame they change.
    void ComposeBelow(int sortingOrder) { ceiling_ = sortingOrder; }
    // Whether `item` is drawn over the composed picture whatever it does.
    bool KeepsOut(const Renderable& item) const;

    // Puts the group at its rest for as long as it lives (the objects under it are then drawn
    // as they are at rest, to the bit, frame after frame), then back where it was.
    class AtRest {
    public:
        explicit AtRest(RenderGroup& group);
        ~AtRest();
        AtRest(const AtRest&) = delete;
        AtRest& operator=(const AtRest&) = delete;

    private:
        RenderGroup& group_;
        Pose now_;
    };

    void WriteState(nlohmann::json& out) const override;

private:
    Pose Current() const;
    void Apply(const Pose& pose);
    std::optional<Pose> rest_;
    std::optional<int> ceiling_;
};

}  // namespace engine
