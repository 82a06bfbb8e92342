/*
 * Stores an object's placement and later puts it back, possibly under another parent. Record turns
 * the z angle into a quaternion and Apply turns it back, so the two must keep the same half-angle
 * convention.
 */
#include "game/chapter/PrefabAttribute.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180;

}  // namespace

PrefabAttribute PrefabAttribute::Record(engine::GameObject& object) {
    const engine::Transform& transform = object.transform();
    PrefabAttribute attribute;
    const engine::Vec3 position = transform.localPosition();
    attribute.pos = {position.x, position.y, position.z};
    // A quaternion holds half the angle: 90 degrees gives rot {0, 0, 0.707, 0.707}.
    const float half = transform.rotation() * kDegreesToRadians / 2;
    attribute.rot = {0, 0, std::sin(half), std::cos(half)};
    const engine::Vec3 scale = transform.localScale();
    attribute.scale = {scale.x, scale.y, scale.z};
    attribute.gameObject = &object;
    return attribute;
}

void PrefabAttribute::Apply(engine::Transform* parent) const {
    engine::GameObject* object = gameObject.get();
    if (!object) return;
    engine::Transform& transform = object->transform();
    // The parent comes first, so that the local position and scale written next are relative to
    // it.
    transform.SetParent(parent, false);
    transform.SetLocalPosition({pos[0], pos[1], pos[2]});
    // atan2(0.707, 0.707) is a quarter of pi; doubled and converted it is 90 degrees again.
    transform.SetRotation(2 * std::atan2(rot[2], rot[3]) / kDegreesToRadians);
    transform.SetLocalScale({scale[0], scale[1], scale[2]});
}
