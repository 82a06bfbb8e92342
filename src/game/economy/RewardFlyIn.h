#pragma once
#include <functional>

#include "engine/math/Vec3.h"
#include "game/economy/ObjectFlyType.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

// The reward fly-in (FlyViewManager fills this role through ComponentSlot<RewardFlyIn>): the
// caller names the counter label and icon, parents the icons, then collects an amount; the
// amount reaches the profile icon by icon as they land.
class RewardFlyIn {
public:
    virtual ~RewardFlyIn() = default;
    virtual void StoreSth(engine::Component* counterLabel) = 0;
    virtual void SetTargetTran(engine::Transform* target) = 0;
    virtual void FlyObjParent(engine::Transform* parent) = 0;
    // The fly-in's own transform, which callers make the icons' parent.
    virtual engine::Transform& OwnTransform() = 0;
    virtual void Collect(double n, engine::Vec3 position, ObjectFlyType objectFlyType,
                         std::function<void()> callBack) = 0;
    // The same from the middle of the screen.
    virtual void CollectInCenter(double n, ObjectFlyType type, std::function<void()> callBack) = 0;
};
