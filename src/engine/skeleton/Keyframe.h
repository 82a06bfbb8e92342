#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/skeleton/Curve.h"

namespace engine {

// One key of a timeline: the value at a time, and the curve towards the next key.
template <class Value>
struct Keyframe {
    float time = 0;
    Value value{};
    Curve curve = Curve::Linear();
};

// The value of sorted, non-empty keys at a time: before the first key the first value,
// after the last key the last value, in between the curve of the earlier key decides.
template <class Value, class Blend>
Value SampleKeyframes(const std::vector<Keyframe<Value>>& keys, float time, Blend blend) {
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const Keyframe<Value>& key) { return t < key.time; });
    if (after == keys.begin()) return keys.front().value;
    if (after == keys.end()) return keys.back().value;
    const Keyframe<Value>& from = *(after - 1);
    float span = after->time - from.time;
    float fraction = span > 0 ? (time - from.time) / span : 1.f;
    return blend(from.value, after->value, from.curve.Evaluate(fraction));
}

}  // namespace engine
