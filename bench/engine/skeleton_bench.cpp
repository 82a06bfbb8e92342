/*
 * Measures posing an animated skeleton, posing it and collecting what to draw, and loading a
 * character from the resources. The first two build the same figure as JSON in memory and pass it
 * through the loader once, before timing. Their frames then keep one order: the animation's time
 * advances, its pose is applied to the skeleton, and the world transforms are computed from that
 * pose.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDataLoader.h"

namespace {

using nlohmann::json;

// Bones 0-9 form a spine, 10-14 and 15-19 two limbs on bone 4, 20-29 a tail on bone 0.
int ParentOf(int bone) {
    // Only the first bone of a limb or of the tail needs a case: 10 hangs on 4, but 11 on 10. Bone
    // 0 would give -1, so the caller writes no parent for it. Parents have lower numbers than
    // their children and so come first in the bone list.
    if (bone == 10 || bone == 15) return 4;
    if (bone == 20) return 0;
    return bone - 1;
}

// A 30-bone figure: a spine of ten bones with two five-bone limbs and a ten-bone tail,
// one slot per bone, and a looping animation that keys every bone with bezier rotation,
// linear translation and stepped scale, tints ten slots and switches five attachments.
std::shared_ptr<const engine::SkeletonData> ThirtyBoneFigure() {
    constexpr int kBones = 30;
    const json ease = {0.42, 0, 0.58, 1};
    json doc;
    doc["name"] = "bench";
    json bones = json::array(), slots = json::array(), attachments = json::object();
    json boneTimelines = json::object(), slotTimelines = json::object(), events = json::array();
    for (int i = 0; i < kBones; ++i) {
        std::string name = "bone" + std::to_string(i);
        json bone = {{"name", name}, {"x", 12}, {"rotation", 3}};
        if (i > 0) bone["parent"] = "bone" + std::to_string(ParentOf(i));
        bones.push_back(bone);
        slots.push_back({{"name", name}, {"bone", name}, {"attachment", "a"}});
        attachments[name]["a"] = {{"image", "bench/a"}, {"width", 10}, {"height", 10}};
        attachments[name]["b"] = {{"image", "bench/b"}, {"width", 10}, {"height", 10}};
        // The JSON library turns a brace list made up of pairs that start with a string into an
        // object, and other lists into arrays. A key here is therefore an object and a timeline an
        // array of keys. The rotation ends at its starting angle, so it does not jump when the
        // animation loops.
        boneTimelines[name] = {
            {"rotate", {{{"time", 0}, {"angle", 0}, {"curve", ease}}, {{"time", 0.5}, {"angle", 20}, {"curve", ease}},
                        {{"time", 1}, {"angle", 0}}}},
            {"translate", {{{"time", 0}, {"x", 0}, {"y", 0}}, {{"time", 1}, {"x", 3}, {"y", 2}}}},
            {"scale", {{{"time", 0}, {"x", 1}, {"y", 1}, {"curve", "stepped"}}, {{"time", 0.5}, {"x", 1.1}, {"y", 0.9}}}},
        };
        if (i < 10) slotTimelines[name]["color"] = {{{"time", 0}, {"color", "#ffffffff"}}, {{"time", 1}, {"color", "#ff808080"}}};
        if (i < 5) slotTimelines[name]["attachment"] = {{{"time", 0}, {"name", "a"}}, {{"time", 0.5}, {"name", "b"}}};
        // Dividing by 10.0 spreads the events from 0 to 0.9 s; an integer division would put all
        // ten at 0.
        if (i < 10) events.push_back({{"name", "mark" + std::to_string(i)}, {"time", i / 10.0}});
    }
    doc["bones"] = bones;
    doc["slots"] = slots;
    doc["attachments"] = attachments;
    doc["animations"]["move"] = {{"duration", 1}, {"bones", boneTimelines}, {"slots", slotTimelines}, {"events", events}};
    engine::SkeletonLoadResult loaded = engine::SkeletonDataLoader::FromJson(doc, "bench");
    // A failed load is reported here, and the callers test the returned pointer before using it.
    if (!loaded) std::fprintf(stderr, "%s\n", loaded.error.c_str());
    return loaded.data;
}

void BM_SkeletonUpdateApply30Bones(benchmark::State& state) {
    auto data = ThirtyBoneFigure();
    if (!data) {
        state.SkipWithError("the benchmark figure did not load");
        return;
    }
    engine::Skeleton skeleton(data);
    engine::AnimationState animation(data);
    int events = 0;
    // With a listener attached, the calls for the ten events of a loop are part of the measured
    // cost.
    animation.listeners().onEvent.Add([&](engine::TrackEntry&, const engine::AnimationEvent&) { ++events; });
    animation.SetAnimation(0, "move", true);
    for (auto _ : state) {
        animation.Update(1.f / 60);
        animation.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        // The last bone is the tip of the tail, so its position depends on the whole chain above
        // it.
        benchmark::DoNotOptimize(skeleton.bones().back().worldPosition());
    }
    benchmark::DoNotOptimize(events);
}
BENCHMARK(BM_SkeletonUpdateApply30Bones);

void BM_SkeletonUpdateApplyDraw30Bones(benchmark::State& state) {
    auto data = ThirtyBoneFigure();
    if (!data) {
        state.SkipWithError("the benchmark figure did not load");
        return;
    }
    engine::Skeleton skeleton(data);
    engine::AnimationState animation(data);
    animation.SetAnimation(0, "move", true);
    std::vector<engine::SkeletonDrawItem> items;
    for (auto _ : state) {
        animation.Update(1.f / 60);
        animation.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        // clear() keeps the vector's capacity, so later frames can reuse its memory.
        items.clear();
        skeleton.CollectDrawItems(items);
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_SkeletonUpdateApplyDraw30Bones);

void BM_SkeletonLoadExampleCharacter(benchmark::State& state) {
    for (auto _ : state) {
        // The result is local to the loop, so releasing it is timed along with the loading.
        auto loaded = engine::SkeletonDataLoader::FromResource("Skeletons/Example/Pip");
        benchmark::DoNotOptimize(loaded.data);
    }
}
BENCHMARK(BM_SkeletonLoadExampleCharacter);

}  // namespace
