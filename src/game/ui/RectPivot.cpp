/*
 * Changes a rectangle's pivot and shifts its position to match: unrotated and unscaled at width
 * 200, pivot x 0.5 to 1 adds 100.
 */
#include "game/ui/RectPivot.h"

#include "engine/core/Transform.h"

void RectPivot::Set(engine::Transform& rect, engine::Vec2 pivot) {
    const engine::Vec2 shift = engine::Vec2::Scale(pivot - rect.pivot(), rect.rect().size());
    const engine::Vec2 worldShift = rect.LocalToWorldMatrix().ApplyVector(shift);
    rect.SetPosition(rect.position() + engine::Vec3{worldShift.x, worldShift.y, 0});
    rect.SetPivot(pivot);
}
