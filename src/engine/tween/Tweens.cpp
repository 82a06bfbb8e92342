/*
 * Builds tweens over object properties and looks them up again through the current TweenManager. A
 * shortcut wraps one property in a getter and a setter that hold a raw pointer, passes them to To,
 * which registers the tween, and then sets the target that guards the pointer. Nothing is read at
 * creation: the Tweener reads its start value when it starts, so a delayed tween begins from
 * wherever the property is by then.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/GameObject.h"
#include "engine/tween/CallbackTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

namespace engine {

// Keeps TweenManager out of the header, where To is a template. The tween is added before its
// target is set, because the shortcuts call SetTarget on what To returns.
void Tweens::Register(const TweenPtr& tween) { TweenManager::Current().Add(tween); }

// The body of this template lives here and not in the header, so new shortcuts that use it belong
// in this file.
template <class T>
TweenPtr Tweens::On(Transform& t, std::function<T()> getter, std::function<void(const T&)> setter, T end,
                    float duration) {
    // Binds the game object rather than the transform; the Transform overloads of Kill and
    // IsTweening make the same switch, and the two must agree for a lookup to match.
    return To<T>(std::move(getter), std::move(setter), end, duration)->SetTarget(&t.gameObject());
}

// Does not go through To, so it has to register the tween itself. No target is bound: a callback
// that reaches into an object needs SetTarget on the returned tween.
TweenPtr Tweens::DelayedCall(float delay, Tween::Callback callback) {
    TweenPtr call = CallbackTween::Make(std::move(callback));
    Register(call);
    return call->SetDelay(delay);
}

TweenPtr Tweens::DOFade(Graphic& graphic, float endAlpha, float duration) {
    // The lambdas run long after this call has returned. Tweener checks TargetAlive() before it
    // calls them, so the SetTarget below must name the same object they point to.
    Graphic* g = &graphic;
    // Touches the alpha alone, so red, green and blue may change while the fade runs.
    return To<float>([g] { return g->color.a; }, [g](const float& a) { g->color.a = a; }, endAlpha, duration)
        ->SetTarget(g);
}

TweenPtr Tweens::DOFade(CanvasGroup& group, float endAlpha, float duration) {
    CanvasGroup* g = &group;
    return To<float>([g] { return g->alpha; }, [g](const float& a) { g->alpha = a; }, endAlpha, duration)
        ->SetTarget(g);
}

// Writes all four channels on each step. Run beside a DOFade on the same graphic, the two compete
// for alpha and the one applied last in a frame wins.
TweenPtr Tweens::DOColor(Graphic& graphic, Color endColor, float duration) {
    Graphic* g = &graphic;
    return To<Color>([g] { return g->color; }, [g](const Color& c) { g->color = c; }, endColor, duration)
        ->SetTarget(g);
}

// Goes through SetValue, so each step takes the slider's own path for a change of value.
TweenPtr Tweens::DOValue(Slider& slider, float endValue, float duration) {
    Slider* s = &slider;
    return To<float>([s] { return s->value(); }, [s](const float& v) { s->SetValue(v); }, endValue, duration)
        ->SetTarget(s);
}

// The setter writes a world position, so the object keeps to its world path even when its parent
// moves meanwhile.
TweenPtr Tweens::DOMove(Transform& t, Vec3 end, float duration) {
    Transform* x = &t;
    return On<Vec3>(t, [x] { return x->position(); }, [x](const Vec3& p) { x->SetPosition(p); }, end, duration);
}

// Reads the whole position again on each step and replaces x alone. That lets DOMoveX and DOMoveY
// run together on one object with different eases; a vector stored at the start would undo the
// other's movement.
TweenPtr Tweens::DOMoveX(Transform& t, float end, float duration) {
    Transform* x = &t;
    return On<float>(
        t, [x] { return x->position().x; },
        [x](const float& v) { Vec3 p = x->position(); p.x = v; x->SetPosition(p); }, end, duration);
}

TweenPtr Tweens::DOMoveY(Transform& t, float end, float duration) {
    Transform* x = &t;
    return On<float>(
        t, [x] { return x->position().y; },
        [x](const float& v) { Vec3 p = x->position(); p.y = v; x->SetPosition(p); }, end, duration);
}

// The path is relative to the parent, so the object rides along when the parent moves during the
// tween.
TweenPtr Tweens::DOLocalMove(Transform& t, Vec3 end, float duration) {
    Transform* x = &t;
    return On<Vec3>(t, [x] { return x->localPosition(); }, [x](const Vec3& p) { x->SetLocalPosition(p); }, end,
                    duration);
}

TweenPtr Tweens::DOLocalMoveX(Transform& t, float end, float duration) {
    Transform* x = &t;
    return On<float>(
        t, [x] { return x->localPosition().x; },
        [x](const float& v) { Vec3 p = x->localPosition(); p.x = v; x->SetLocalPosition(p); }, end, duration);
}

TweenPtr Tweens::DOLocalMoveY(Transform& t, float end, float duration) {
    Transform* x = &t;
    return On<float>(
        t, [x] { return x->localPosition().y; },
        [x](const float& v) { Vec3 p = x->localPosition(); p.y = v; x->SetLocalPosition(p); }, end, duration);
}

TweenPtr Tweens::DOAnchorPos(Transform& t, Vec2 end, float duration) {
    Transform* x = &t;
    return On<Vec2>(t, [x] { return x->anchoredPosition(); }, [x](const Vec2& p) { x->SetAnchoredPosition(p); },
                    end, duration);
}

// Takes the current y on each step, so it can run beside DOAnchorPosY.
TweenPtr Tweens::DOAnchorPosX(Transform& t, float end, float duration) {
    Transform* x = &t;
    return On<float>(
        t, [x] { return x->anchoredPosition().x; },
        [x](const float& v) { x->SetAnchoredPosition({v, x->anchoredPosition().y}); }, end, duration);
}

TweenPtr Tweens::DOAnchorPosY(Transform& t, float end, float duration) {
    Transform* x = &t;
    return On<float>(
        t, [x] { return x->anchoredPosition().y; },
        [x](const float& v) { x->SetAnchoredPosition({x->anchoredPosition().x, v}); }, end, duration);
}

TweenPtr Tweens::DOSizeDelta(Transform& t, Vec2 end, float duration) {
    Transform* x = &t;
    return On<Vec2>(t, [x] { return x->sizeDelta(); }, [x](const Vec2& s) { x->SetSizeDelta(s); }, end, duration);
}

// Sets z as well as x and y, and ends uniform whatever the start was: from {1, 2, 1}, an end of
// 0.5 gives {0.5, 0.5, 0.5}.
TweenPtr Tweens::DOScale(Transform& t, float end, float duration) { return DOScale(t, Vec3{end, end, end}, duration); }

TweenPtr Tweens::DOScale(Transform& t, Vec3 end, float duration) {
    Transform* x = &t;
    return On<Vec3>(t, [x] { return x->localScale(); }, [x](const Vec3& s) { x->SetLocalScale(s); }, end, duration);
}

TweenPtr Tweens::DOScaleX(Transform& t, float end, float duration) {
    Transform* x = &t;
    return On<float>(
        t, [x] { return x->localScale().x; },
        [x](const float& v) { Vec3 s = x->localScale(); s.x = v; x->SetLocalScale(s); }, end, duration);
}

TweenPtr Tweens::DOScaleY(Transform& t, float end, float duration) {
    Transform* x = &t;
    return On<float>(
        t, [x] { return x->localScale().y; },
        [x](const float& v) { Vec3 s = x->localScale(); s.y = v; x->SetLocalScale(s); }, end, duration);
}

// Degrees are interpolated as plain numbers, with no search for the shorter way round: a start
// reading of 350 and an end of 10 turns back through 340 degrees, not forward through 20.
TweenPtr Tweens::DORotate(Transform& t, float endDegrees, float duration) {
    Transform* x = &t;
    return On<float>(t, [x] { return x->rotation(); }, [x](const float& r) { x->SetRotation(r); }, endDegrees,
                     duration);
}

TweenPtr Tweens::DOLocalRotate(Transform& t, float endDegrees, float duration) {
    Transform* x = &t;
    return On<float>(t, [x] { return x->localRotation(); }, [x](const float& r) { x->SetLocalRotation(r); },
                     endDegrees, duration);
}

int Tweens::Kill(const Object& target, bool complete) { return TweenManager::Current().Kill(&target, complete); }

// On binds the game object, so that is what has to be looked up. A move and a scale started on the
// same transform therefore end together.
int Tweens::Kill(const Transform& target, bool complete) { return Kill(target.gameObject(), complete); }

int Tweens::KillAll(bool complete) { return TweenManager::Current().KillAll(complete); }

bool Tweens::IsTweening(const Object& target) { return TweenManager::Current().IsTweening(&target); }

bool Tweens::IsTweening(const Transform& target) { return IsTweening(target.gameObject()); }

}  // namespace engine
