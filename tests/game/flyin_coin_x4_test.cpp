/*
 * Plays the CoinX4 button's alternation between two idle animations on the test skeleton. Each
 * case builds the button and its bubble, lets a given number of seconds pass, then checks which
 * animation is on track 0 and which bone the bubble follows.
 */
#include <gtest/gtest.h>

#include "../engine/skeleton_test_data.h"
#include "core_test_world.h"
#include "engine/core/GameObject.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/skeleton/TrackEntry.h"
#include "game/economy/CoinX4Animation.h"

namespace {

struct AlternationCase {
    double atSecond;
    const char* animation;
    const char* bone;
};

class FlyCoinX4Test : public GameWorldTest, public ::testing::WithParamInterface<AlternationCase> {};

// Idle ("turn") and second idle ("curves") last 1 s each, with 3 s after every idle.
TEST_P(FlyCoinX4Test, IdleThenThreeSecondsThenTheSecondIdleAndBack) {
    engine::GameObject* button = engine::GameObject::Create("CoinX4");
    auto* graphic = button->AddComponent<engine::SkeletonGraphic>();
    graphic->SetSkeletonData(LoadSkeletonTestData());
    auto* bubble = engine::GameObject::Create("Bubble", &button->transform())->AddComponent<engine::BoneFollower>();
    bubble->skeletonGraphic = engine::Ref<engine::SkeletonGraphic>(graphic);
    // Differs from both bone1 and bone2, so the early cases can show that the bubble has not been
    // moved yet.
    bubble->boneName = "root";
    auto* attention = button->AddComponent<CoinX4Animation>();
    attention->skeletonAnimation = engine::Ref<engine::SkeletonGraphic>(graphic);
    attention->boneFollower = engine::Ref<engine::BoneFollower>(bubble);
    attention->dialogSlot = "face";
    attention->dialogAttackment = "closed";
    attention->coinX4IdleAnim = "turn";
    attention->coinX4Idle1Anim = "curves";
    attention->bone1 = "arm";
    attention->bone2 = "hand";

    Seconds(GetParam().atSecond);
    auto current = graphic->animationState()->GetCurrent(0);
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->animation().name, GetParam().animation);
    EXPECT_EQ(bubble->boneName, GetParam().bone);
}

// "turn" plays from 0 to 1 s and stays current through the wait until 4 s. "curves" then runs to 5
// s with the bubble on "arm", and "turn" returns with the bubble on "hand". One more second and a
// wait of 3 bring "curves" back at 9 s. The samples lie half a second from a switch, so frame
// rounding does not decide them.
INSTANTIATE_TEST_SUITE_P(Fly, FlyCoinX4Test,
                         ::testing::Values(AlternationCase{0.5, "turn", "root"}, AlternationCase{3.5, "turn", "root"},
                                           AlternationCase{4.5, "curves", "arm"}, AlternationCase{5.5, "turn", "hand"},
                                           AlternationCase{9.5, "curves", "arm"}));

}  // namespace
