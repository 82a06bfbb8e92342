#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

// A screen transition: an overlay that uncovers the screen (start) or covers it (end) and then
// calls back, so that the caller can swap what lies beneath. Controllers hold any variant as a
// FadeScene and use only these two operations. A callback may be empty (nothing is called);
// a game Callback<> converts to it.
class FadeScene : public engine::Component {
public:
    using FadeCallback = std::function<void()>;

    // The base versions play the screen-switch sound (never doubled while it plays).
    virtual void StartFadeScene(FadeCallback callback);
    virtual void EndFadeScene(FadeCallback callback);

    // An overlay carrying a group opacity starts fully opaque.
    void Awake() override;
    std::string TypeName() const override { return "FadeScene"; }

protected:
    // Tweens of an object's local scale, linear unless an ease is given; they end with this
    // component. None when there is no object.
    engine::TweenPtr ScaleYTo(engine::GameObject* object, float end, float seconds);
    engine::TweenPtr ScaleTo(engine::GameObject* object, float end, float seconds);
    // Runs `then` when the tween completes (nothing without a tween).
    static void WhenDone(const engine::TweenPtr& tween, std::function<void()> then);
    // Calls back when the callback is set.
    static void Call(const FadeCallback& callback);
};
