/*
 * Runs SkeletonGraphic and BoneFollower as components in a ticking world and checks time,
 * placement and drawing. The fixture puts a figure at (100, 50), sets its graphic's scale to 2 and
 * gives it the test data set. An expected position is therefore the bone's point doubled, turned
 * with the figure and moved by (100, 50). Frames ticks the world, which advances the animation and
 * moves the follower.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "skeleton_test_data.h"

namespace engine {
namespace {

class SkeletonGraphicTest : public ::testing::Test {
protected:
    SkeletonGraphicTest() {
        figure_ = GameObject::Create("Figure");
        figure_->transform().SetLocalPosition({100, 50});
        graphic_ = figure_->AddComponent<SkeletonGraphic>();
        graphic_->scale = 2;
        graphic_->SetSkeletonData(LoadSkeletonTestData());
    }

    void Frames(int count, double seconds = 0.1) {
        for (int i = 0; i < count; ++i) world_.Tick(seconds);
    }

    World world_;
    GameObject* figure_ = nullptr;
    SkeletonGraphic* graphic_ = nullptr;
};

TEST_F(SkeletonGraphicTest, AdvancesByFrameTimeTimesItsTimeScale) {
    auto entry = graphic_->animationState()->SetAnimation(0, "turn", false);
    graphic_->timeScale = 0.5f;
    Frames(4);
    // Four frames of 0.1 at half speed make 0.2 seconds, and turn rotates 90 degrees a second,
    // hence 18.
    EXPECT_NEAR(entry->trackTime(), 0.2f, 1e-4f);
    EXPECT_NEAR(graphic_->skeleton()->FindBone("arm")->rotation, 18, 1e-3f);
    graphic_->freeze = true;
    Frames(4);
    EXPECT_NEAR(entry->trackTime(), 0.2f, 1e-4f);
}

TEST_F(SkeletonGraphicTest, FollowerSitsOnItsBoneInWorldSpace) {
    figure_->transform().SetLocalRotation(90);
    auto* badge = GameObject::Create("Badge")->AddComponent<BoneFollower>();
    badge->skeletonGraphic = graphic_;
    badge->boneName = "hand";
    graphic_->animationState()->SetAnimation(0, "turn", false)->SetTrackTime(1);
    // The frame takes turn past its end at 1, where the one-shot holds its last key, and places
    // the badge.
    Frames(1);
    // The hand sits at (10, 5) in skeleton space, turned 90 degrees; the figure doubles
    // it and turns it another 90 degrees about its own position.
    Vec3 position = badge->transform().position();
    // Doubled, the hand's point is (20, 10); the figure's quarter turn makes it (-10, 20).
    EXPECT_NEAR(position.x, 100 - 10, 1e-3f);
    EXPECT_NEAR(position.y, 50 + 20, 1e-3f);
    // Half a turn can be given as 180 or -180, so the sign is dropped.
    EXPECT_NEAR(std::fabs(badge->transform().rotation()), 180, 1e-3f);

    EXPECT_FALSE(badge->SetBone("tail"));
    EXPECT_EQ(badge->boneName, "hand");
    // Changing the bone moves the badge at once, with no frame between: the arm's (10, 0) doubles
    // to (20, 0) and turns to (0, 20).
    EXPECT_TRUE(badge->SetBone("arm"));
    EXPECT_NEAR(badge->transform().position().x, 100, 1e-3f);
    EXPECT_NEAR(badge->transform().position().y, 70, 1e-3f);
}

TEST_F(SkeletonGraphicTest, SwappingTheDataSetKeepsStateListeners) {
    std::vector<std::string> events;
    graphic_->animationState()->listeners().onEvent.Add(
        [&](TrackEntry&, const AnimationEvent& e) { events.push_back(e.name); });
    graphic_->SetSkeletonData(LoadSkeletonTestData());
    graphic_->animationState()->SetAnimation(0, "walk", false);
    // 0.3 seconds pass begin at 0 and step at 0.25 but not mid at 0.5.
    Frames(3);
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "step"}));
}

TEST_F(SkeletonGraphicTest, DrawItemsCarryTheGraphicsOpacity) {
    graphic_->color = Color(1, 1, 1, 0.5f);
    std::vector<SkeletonDrawItem> items;
    graphic_->CollectDrawItems(items, figure_->transform().LocalToWorldMatrix());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NEAR(items[1].color.a, 0.5f, 1e-5f);
    // The face image's pivot (its bottom-left corner) is on the hand: (15, 0) doubled.
    auto corners = items[1].Corners();
    // Index 3 is the image's bottom-left corner.
    EXPECT_NEAR(corners[3].x, 130, 1e-3f);
    EXPECT_NEAR(corners[3].y, 50, 1e-3f);
}

TEST_F(SkeletonGraphicTest, MissingDataSetLeavesAnEmptyGraphic) {
    auto* empty = GameObject::Create("Empty")->AddComponent<SkeletonGraphic>();
    empty->skeletonDataAsset = "Skeletons/NoSuchSet/Nothing";
    EXPECT_FALSE(empty->Initialize(true));
    EXPECT_FALSE(empty->IsValid());
    Frames(2);
    std::vector<SkeletonDrawItem> items;
    empty->CollectDrawItems(items, {});
    EXPECT_TRUE(items.empty());
}

TEST_F(SkeletonGraphicTest, StartingAnimationPlaysFromTheDataAssetSetAfterCreation) {
    auto* pip = GameObject::Create("Pip")->AddComponent<SkeletonGraphic>();
    pip->skeletonDataAsset = "Skeletons/Example/Pip";
    pip->startingAnimation = "idle";
    pip->startingLoop = true;
    // The fields are set after AddComponent and nothing here calls Initialize, so the load has to
    // happen within these frames. They add up to 2.5 seconds, and whole passes of the loop take up
    // 2 of them, leaving 0.5.
    Frames(25);
    ASSERT_NE(pip->animationState(), nullptr);
    auto entry = pip->animationState()->GetCurrent(0);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->animation().name, "idle");
    EXPECT_NEAR(entry->AnimationTime(), 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine
