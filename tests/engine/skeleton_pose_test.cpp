/*
 * Checks the path from curve to pose to draw item with worked numbers. A pose test sets an entry's
 * track time, then calls Update with 0, which keeps that time, and Apply, which writes the bones'
 * local values and the slots. UpdateWorldTransform has to follow before world positions or draw
 * items are read, since those depend on the parent bones as well.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Curve.h"
#include "engine/skeleton/Skeleton.h"
#include "skeleton_test_data.h"

namespace engine {
namespace {

// x is the share of time gone between two keys, and expected is the share of the value gone.
struct CurveCase {
    const char* label;
    Curve curve;
    float x;
    float expected;
};

// A bezier runs from (0, 0) to (1, 1) with two handles given as x, y, x, y. Evaluate has to find
// the t whose x(t) is the given time and return y(t). Using the time itself as t would give about
// 0.366 in the steep case instead of 0.15625.
TEST(SkeletonCurve, EvaluatesLinearSteppedAndBezierEasings) {
    const std::vector<CurveCase> cases = {
        {"linear midway", Curve::Linear(), 0.25f, 0.25f},
        {"stepped holds before the next key", Curve::Stepped(), 0.99f, 0.f},
        {"stepped arrives at the next key", Curve::Stepped(), 1.f, 1.f},
        // x(t) = t here, so the value is y(t) = t^3.
        {"bezier with even x handles", Curve::Bezier(1.f / 3, 0, 2.f / 3, 0), 0.5f, 0.125f},
        // x(0.25) = 0.409375 and y(0.25) = 0.15625: only a real x -> t solve finds it.
        {"bezier with steep x", Curve::Bezier(0.9f, 0, 0.1f, 1), 0.409375f, 0.15625f},
        // Same handles for x and y: the value equals the time fraction whatever t is.
        {"bezier mirrored onto itself", Curve::Bezier(0.8f, 0.8f, 0.2f, 0.2f), 0.3f, 0.3f},
        {"bezier start", Curve::Bezier(0.9f, 0, 0.1f, 1), 0.f, 0.f},
        {"bezier end", Curve::Bezier(0.9f, 0, 0.1f, 1), 1.f, 1.f},
    };
    for (const CurveCase& c : cases) {
        EXPECT_NEAR(c.curve.Evaluate(c.x), c.expected, 1e-4f) << c.label;
    }
}

TEST(SkeletonPose, ChildBoneFollowsItsParentsRotation) {
    auto data = LoadSkeletonTestData();
    Skeleton skeleton(data);
    AnimationState state(data);
    auto entry = state.SetAnimation(0, "turn", false);
    ASSERT_TRUE(entry);

    struct Case { float time; Vec2 hand; float handRotation; };
    // At 45 degrees the hand, 5 away from the arm, lies 5 x sqrt(0.5), about 3.54, from it along
    // both axes.
    const float half = 5 * std::sqrt(0.5f);
    for (Case c : {Case{0, {15, 0}, 0}, Case{0.5f, {10 + half, half}, 45}, Case{1, {10, 5}, 90}}) {
        entry->SetTrackTime(c.time);
        state.Update(0);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform();
        const Bone* hand = skeleton.FindBone("hand");
        EXPECT_NEAR(hand->worldPosition().x, c.hand.x, 1e-4f) << "t=" << c.time;
        EXPECT_NEAR(hand->worldPosition().y, c.hand.y, 1e-4f) << "t=" << c.time;
        EXPECT_NEAR(hand->worldRotation(), c.handRotation, 1e-3f) << "t=" << c.time;
    }
}

TEST(SkeletonPose, RootTransformMovesAndMirrorsTheWholeFigure) {
    auto data = LoadSkeletonTestData();
    Skeleton skeleton(data);
    // The negative x scale mirrors the figure: the hand at x 15 goes to 100 + 15 x -2 = 70.
    skeleton.rootTransform = Affine2D::Trs({100, 50}, 0, {-2, 2});
    skeleton.UpdateWorldTransform();
    Vec2 hand = skeleton.FindBone("hand")->worldPosition();
    EXPECT_NEAR(hand.x, 100 - 30, 1e-4f);
    EXPECT_NEAR(hand.y, 50, 1e-4f);
}

TEST(SkeletonPose, KeysInterpolateLinearSteppedAndBezierAtChosenTimes) {
    auto data = LoadSkeletonTestData();
    Skeleton skeleton(data);
    AnimationState state(data);
    auto entry = state.SetAnimation(0, "curves", false);

    // A handScaleX of 0 means the scale is not checked in that case.
    struct Case { float time; float rootX; float armY; float handScaleX; };
    // The hand's curve is the steep bezier above: at time 0.409375 it has gone 0.15625 of the way.
    const std::vector<Case> cases = {
        {0, 0, 0, 1}, {0.409375f, 4.09375f, 0, 1.3125f}, {0.75f, 7.5f, 0, 0}, {1, 10, 10, 3}, {4, 10, 10, 3},
    };
    // The root moves linearly from 0 to 10. The arm's stepped key holds 0 until time 1, then jumps
    // to 10. The hand scales from 1 to 3, so the steep curve gives 1 + 2 x 0.15625 = 1.3125. At 4,
    // past the end, the last keys hold.
    for (const Case& c : cases) {
        entry->SetTrackTime(c.time);
        state.Update(0);
        state.Apply(skeleton);
        EXPECT_NEAR(skeleton.FindBone("root")->x, c.rootX, 1e-4f) << "t=" << c.time;
        EXPECT_NEAR(skeleton.FindBone("arm")->y, c.armY, 1e-4f) << "t=" << c.time;
        if (c.handScaleX > 0) {
            EXPECT_NEAR(skeleton.FindBone("hand")->scaleX, c.handScaleX, 1e-3f) << "t=" << c.time;
        }
    }
    // Keys are relative to the setup pose: the arm keeps its setup x of 10.
    EXPECT_FLOAT_EQ(skeleton.FindBone("arm")->x, 10);
}

TEST(SkeletonPose, AttachmentsSwitchAtTheirKeysAndColoursBlend) {
    auto data = LoadSkeletonTestData();
    Skeleton skeleton(data);
    AnimationState state(data);
    auto entry = state.SetAnimation(0, "blink", false);

    // A null face means the slot shows nothing. A key takes effect at its exact time, so closed
    // shows at 0.5 but not at 0.49, and the null key at 0.8 has hidden the face by 0.9.
    struct Case { float time; const char* face; };
    for (Case c : {Case{0.49f, "open"}, Case{0.5f, "closed"}, Case{0.79f, "closed"}, Case{0.9f, nullptr}}) {
        entry->SetTrackTime(c.time);
        state.Update(0);
        state.Apply(skeleton);
        const AttachmentData* shown = skeleton.FindSlot("face")->attachment();
        if (c.face) {
            ASSERT_NE(shown, nullptr) << "t=" << c.time;
            EXPECT_EQ(shown->name, c.face) << "t=" << c.time;
        } else {
            EXPECT_EQ(shown, nullptr) << "t=" << c.time;
        }
    }
    // The skeleton still has the last case's pose: at 0.9, black with alpha 1 has gone nine tenths
    // of the way to white with alpha 0.
    Color body = skeleton.FindSlot("body")->color;
    EXPECT_NEAR(body.r, 0.9f, 1e-4f);
    EXPECT_NEAR(body.a, 0.1f, 1e-4f);
}

TEST(SkeletonPose, SwitchingAnimationsPutsBackWhatTheOldOneMoved) {
    auto data = LoadSkeletonTestData();
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation(0, "blink", false)->SetTrackTime(0.9f);
    state.Update(0);
    state.Apply(skeleton);
    ASSERT_EQ(skeleton.FindSlot("face")->attachment(), nullptr);

    // turn has no keys for either slot, so face and body come back only if Apply restores the
    // setup values that blink changed.
    state.SetAnimation(0, "turn", false);
    state.Update(0);
    state.Apply(skeleton);
    ASSERT_NE(skeleton.FindSlot("face")->attachment(), nullptr);
    EXPECT_EQ(skeleton.FindSlot("face")->attachment()->name, "open");
    EXPECT_EQ(skeleton.FindSlot("body")->color, Color::FromRgba8(255, 0, 0, 128));
}

TEST(SkeletonPose, DrawItemsComeInSlotOrderWithWorldCornersAndColours) {
    auto data = LoadSkeletonTestData();
    Skeleton skeleton(data);
    skeleton.color = Color(1, 1, 1, 0.5f);
    AnimationState state(data);
    state.SetAnimation(0, "turn", false)->SetTrackTime(1);
    state.Update(0);
    state.Apply(skeleton);
    skeleton.UpdateWorldTransform();

    std::vector<SkeletonDrawItem> items;
    // The matrix shifts the finished figure by 100 in y, so the hand at (10, 5) is drawn at (10,
    // 105).
    skeleton.CollectDrawItems(items, Affine2D::Trs({0, 100}, 0, {1, 1}));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].attachment->image, "test/body");
    EXPECT_NEAR(items[0].color.a, (128 / 255.f) * 0.5f, 1e-4f);

    // The face's pivot is its bottom-left corner, on the hand at (10, 5) turned 90 degrees:
    // the image's bottom edge runs upwards from the hand.
    auto corners = items[1].Corners();
    // Corners run top-left, top-right, bottom-right, bottom-left as the image is authored. Its
    // top-right (4, 2) turns to (-2, 4), and from the hand at (10, 105) that gives (8, 109).
    const Vec2 expected[4] = {{8, 105}, {8, 109}, {10, 109}, {10, 105}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-4f) << "corner " << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-4f) << "corner " << i;
    }
}

}  // namespace
}  // namespace engine
