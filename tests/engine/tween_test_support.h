#pragma once
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

// A fresh world per test, ticked at 60 frames per second on the virtual clock.
class TweenTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick(kFrame);
    }
    // A tween of a plain float owned by the test.
    engine::TweenPtr FloatTo(float& value, float end, float duration) {
        float* v = &value;
        return engine::Tweens::To<float>([v] { return *v; }, [v](const float& x) { *v = x; }, end, duration);
    }
    engine::World world;
};
