#pragma once
#include <functional>

#include "engine/tween/Tween.h"
#include "engine/tween/TweenValue.h"

namespace engine {

// Tweens one value (float, Vec2, Vec3 or Color) through a getter and a setter, from the
// value it has when the tween starts (after any delay) to the end value.
template <class T>
class Tweener : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    Tweener(Getter getter, Setter setter, T endValue, float duration)
        : getter_(std::move(getter)), setter_(std::move(setter)), endParameter_(endValue) {
        duration_ = duration;
    }

    T startValue() const { return start_; }
    T endValue() const { return end_; }

protected:
    void Startup() override {
        if (!valuesRead_) ReadValues();
        if (speedBased_) {
            float speed = duration_;
            duration_ = speed > 0 ? tween_value::Distance(start_, end_) / speed : 0;
        }
    }

    void MakeFrom() override {
        if (!TargetAlive()) return;
        ReadValues();
        std::swap(start_, end_);
        setter_(start_);
    }

    void Apply(float position) override {
        if (!TargetAlive()) return;
        setter_(tween_value::Lerp(start_, end_, EasedProgress(position)));
    }

private:
    void ReadValues() {
        valuesRead_ = true;
        if (!TargetAlive()) return;
        start_ = getter_();
        end_ = relative_ ? tween_value::Add(start_, endParameter_) : endParameter_;
    }

    Getter getter_;
    Setter setter_;
    T endParameter_;
    T start_{}, end_{};
    bool valuesRead_ = false;
};

}  // namespace engine
