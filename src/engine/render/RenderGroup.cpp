/*
 * Finds the group an object belongs to by walking up its transforms, and switches the group
 * between its present pose and the held one. Poses are local, so a parent's movement is not
 * undone.
 */
#include "engine/render/RenderGroup.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Renderable.h"

namespace engine {

RenderGroup* RenderGroup::Enclosing(const Renderable& item) {
    const auto* component = dynamic_cast<const Component*>(&item);
    if (!component) return nullptr;
    for (const Transform* t = &component->transform(); t; t = t->parent()) {
        auto* group = t->gameObject().GetComponent<RenderGroup>();
        if (group && group->enabled()) return group;
    }
    return nullptr;
}

bool RenderGroup::KeepsOut(const Renderable& item) const { return ceiling_ && item.SortingOrder() >= *ceiling_; }

RenderGroup::Pose RenderGroup::Current() const {
    const Transform& t = transform();
    return {t.localPosition(), t.localScale(), t.localRotation()};
}

void RenderGroup::Apply(const Pose& pose) {
    Transform& t = transform();
    t.SetLocalPosition(pose.position);
    t.SetLocalScale(pose.scale);
    t.SetLocalRotation(pose.rotation);
}

RenderGroup::AtRest::AtRest(RenderGroup& group) : group_(group), now_(group.Current()) {
    // The present pose was read just before this, so the destructor can restore it. Without a held
    // rest nothing moves here, yet the destructor still writes that pose back over later changes.
    if (group_.rest_) group_.Apply(*group_.rest_);
}

RenderGroup::AtRest::~AtRest() { group_.Apply(now_); }

void RenderGroup::WriteState(nlohmann::json& out) const { out["restHeld"] = rest_.has_value(); }

}  // namespace engine
