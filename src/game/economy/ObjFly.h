#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"

namespace engine {
class GameObject;
}

// One flying reward icon: an eased straight flight to a point, or a curved flight to a moving
// target that swings out to the left or right by the icon's number. A new flight stops the old.
class ObjFly : public engine::Component {
public:
    engine::RoutineHandle coFly;
    // The middle of the screen in the icon's space, round which the curve swings: the world's
    // origin, or the screen's middle in pixels for an icon on a canvas.
    engine::Vec3 curveCentre{};

    void FlyTo(engine::Vec3 position, float duration, std::function<void()> callBack);
    void FlyTo(engine::GameObject& target, float duration, std::function<void()> callBack, int index);
    void FlySlowDownTo(engine::Vec3 position, float duration);

    engine::Vec3 Position() const;
    // Keeps the icon's z.
    void SetPosition(engine::Vec3 position);

    // Ease-out cubic.
    static float GetX(float t);
    static engine::Vec3 Lefp(engine::Vec3 a, engine::Vec3 b, float t);
    static engine::Vec3 QuadraticCurveLerp(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, float t);
    // The curve's control point for a flight from origin to target.
    static engine::Vec3 ControlPoint(engine::Vec3 origin, engine::Vec3 target, int index);

    void WriteState(nlohmann::json& out) const override;

private:
    engine::Routine IEFly(engine::Vec3 target, float duration, std::function<void()> callBack);
    engine::Routine IEFlyTransform(engine::Ref<engine::GameObject> target, float duration,
                                   std::function<void()> callBack, int index);
};
