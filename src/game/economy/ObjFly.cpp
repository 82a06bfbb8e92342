/*
 * Moves an icon with a coroutine that advances by the frame time, eases the progress and places
 * the icon until the duration is over. It then sets the exact end point and runs the callback.
 * Both FlyTo overloads first stop the flight held in coFly, so one flight at a time moves the
 * icon. A flight stopped that way does not run its callback.
 */
#include "game/economy/ObjFly.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using engine::Vec3;

void ObjFly::FlyTo(Vec3 position, float duration, std::function<void()> callBack) {
    StopRoutine(coFly);
    coFly = StartRoutine(IEFly(position, duration, std::move(callBack)));
}

void ObjFly::FlyTo(engine::GameObject& target, float duration, std::function<void()> callBack, int index) {
    StopRoutine(coFly);
    coFly = StartRoutine(IEFlyTransform(engine::Ref<engine::GameObject>(&target), duration, std::move(callBack), index));
}

void ObjFly::FlySlowDownTo(Vec3 position, float duration) { FlyTo(position, duration, [] {}); }

Vec3 ObjFly::Position() const { return transform().position(); }

void ObjFly::SetPosition(Vec3 position) {
    position.z = transform().position().z;
    transform().SetPosition(position);
}

float ObjFly::GetX(float t) {
    const float u = t - 1;
    // Starts fast and ends slowly: halfway through the time, 0.5 gives 0.875 of the way.
    return u * u * u + 1;
}

Vec3 ObjFly::Lefp(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Starts at a, ends at c and is only pulled towards b: for 0, 8 and 4 at t 0.5, the inner steps
// give 4 and 6, and the result is 5.
Vec3 ObjFly::QuadraticCurveLerp(Vec3 a, Vec3 b, Vec3 c, float t) { return Lefp(Lefp(a, b, t), Lefp(b, c, t), t); }

Vec3 ObjFly::ControlPoint(Vec3 origin, Vec3 target, int index) {
    // Both points are relative to the curve's centre. With x of 100 and 300 an even index gives
    // 500 and an odd one -500, the mirror image.
    float x = (target.x + origin.x) * 1.25f;
    if (index % 2 != 0) x = -x;
    return {x, (origin.y + target.y) * 2 / 3, origin.z};
}

engine::Routine ObjFly::IEFly(Vec3 target, float duration, std::function<void()> callBack) {
    const Vec3 start = Position();
    float t = 0;
    // A duration of zero skips the loop, and with it the division, and lands on the target at
    // once.
    while (t < duration) {
        t += engine::Time::deltaTime();
        SetPosition(Lefp(start, target, std::clamp(GetX(std::min(t / duration, 1.0f)), 0.0f, 1.0f)));
        co_await engine::NextFrame{};
    }
    SetPosition(target);
    if (callBack) callBack();
}

// A target destroyed on the way (its screen closed) leaves its last place as the end of the
// flight: the icon still arrives, so that whoever waits for it goes on.
engine::Routine ObjFly::IEFlyTransform(engine::Ref<engine::GameObject> target, float duration,
                                       std::function<void()> callBack, int index) {
    const Vec3 origin = Position();
    Vec3 end = target ? target->transform().position() : origin;
    // The centre is taken off and added back because ControlPoint mirrors x around zero.
    const Vec3 control = ControlPoint(origin - curveCentre, end - curveCentre, index) + curveCentre;
    float t = 0;
    while (t < duration && target) {
        t += engine::Time::deltaTime();
        // Only the end follows a moving target; the control point stays where it was at the start.
        end = target->transform().position();
        SetPosition(QuadraticCurveLerp(origin, control, end, GetX(std::min(t / duration, 1.0f))));
        co_await engine::NextFrame{};
    }
    if (target) end = target->transform().position();
    SetPosition(end);
    if (callBack) callBack();
}

void ObjFly::WriteState(nlohmann::json& out) const {
    out["coFly"] = coFly.IsRunning();
    const Vec3 p = Position();
    out["Position"] = {p.x, p.y, p.z};
}
