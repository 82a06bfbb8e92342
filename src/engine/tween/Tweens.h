#pragma once
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"

namespace engine {

class CanvasGroup;
class GameObject;
class Graphic;
class Slider;
class Transform;

// Starting tweens. Each shortcut binds the tween to its target (the component, or the
// game object of a transform) so that Kill(target) finds it and a destroyed target stops
// it. Durations are seconds (units per second with SetSpeedBased); the default ease is OutQuad.
class Tweens {
public:
    // A tween of anything: To<float>, To<Vec2>, To<Vec3> or To<Color>. Give it a target with
    // SetTarget when the getter and setter reach into an object that may be destroyed.
    template <class T>
    static TweenPtr To(std::function<T()> getter, std::function<void(const T&)> setter, T endValue,
                       float duration) {
        auto tween = std::make_shared<Tweener<T>>(std::move(getter), std::move(setter), endValue, duration);
        Register(tween);
        return tween;
    }
    static SequencePtr NewSequence() { return Sequence::Make(); }
    // Calls back once after a delay (game time; SetUpdate(true) for unscaled).
    static TweenPtr DelayedCall(float delay, Tween::Callback callback);

    // Colour and opacity.
    static TweenPtr DOFade(Graphic& graphic, float endAlpha, float duration);
    static TweenPtr DOFade(CanvasGroup& group, float endAlpha, float duration);
    static TweenPtr DOColor(Graphic& graphic, Color endColor, float duration);
    // Any component with a float field `fillAmount` (a filled image).
    template <class T>
    static TweenPtr DOFillAmount(T& image, float endValue, float duration) {
        T* target = &image;
        return To<float>([target] { return target->fillAmount; },
                         [target](const float& v) { target->fillAmount = v; }, endValue, duration)
            ->SetTarget(target);
    }
    static TweenPtr DOValue(Slider& slider, float endValue, float duration);

    // Placement.
    static TweenPtr DOMove(Transform& t, Vec3 end, float duration);
    static TweenPtr DOMoveX(Transform& t, float end, float duration);
    static TweenPtr DOMoveY(Transform& t, float end, float duration);
    static TweenPtr DOLocalMove(Transform& t, Vec3 end, float duration);
    static TweenPtr DOLocalMoveX(Transform& t, float end, float duration);
    static TweenPtr DOLocalMoveY(Transform& t, float end, float duration);
    static TweenPtr DOAnchorPos(Transform& t, Vec2 end, float duration);
    static TweenPtr DOAnchorPosX(Transform& t, float end, float duration);
    static TweenPtr DOAnchorPosY(Transform& t, float end, float duration);
    static TweenPtr DOSizeDelta(Transform& t, Vec2 end, float duration);
    static TweenPtr DOScale(Transform& t, float end, float duration);
    static TweenPtr DOScale(Transform& t, Vec3 end, float duration);
    static TweenPtr DOScaleX(Transform& t, float end, float duration);
    static TweenPtr DOScaleY(Transform& t, float end, float duration);
    // Rotation about z in degrees (world, and relative to the parent).
    static TweenPtr DORotate(Transform& t, float endDegrees, float duration);
    static TweenPtr DOLocalRotate(Transform& t, float endDegrees, float duration);

    // Kills the tweens bound to a target: a component, a game object, or a transform
    // (which means its game object). Returns how many were killed. Tweens nested in a
    // sequence belong to the sequence: kill the sequence (give it a target with SetTarget).
    static int Kill(const Object& target, bool complete = false);
    static int Kill(const Transform& target, bool complete = false);
    static int KillAll(bool complete = false);
    static bool IsTweening(const Object& target);
    static bool IsTweening(const Transform& target);

private:
    static void Register(const TweenPtr& tween);
    template <class T>
    static TweenPtr On(Transform& t, std::function<T()> getter, std::function<void(const T&)> setter, T end,
                       float duration);
};

}  // namespace engine
