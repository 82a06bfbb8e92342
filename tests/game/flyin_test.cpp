/*
 * Checks how FlyViewManager splits a collected amount into icons, flies them to a counter and
 * grants each share when its icon lands. The tests start a batch with Collect, step frames and
 * watch the profile's balance, the list of flying icons and the completion callback. Further tests
 * destroy objects in mid-flight and follow the win popup's label; the last ones check the curve
 * and easing functions on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core_test_world.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/EventDispacher.h"
#include "game/core/EventName.h"
#include "game/core/GameBootstrap.h"
#include "game/core/GameHandler.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/FlyViewManager.h"
#include "game/economy/PenManager.h"
#include "game/economy/PopupWinCoin.h"

using engine::GameObject;
using engine::Vec3;

namespace {

class FlyTest : public GameWorldTest {
protected:
    // The game-wide objects come first, because the balance is read through PenManager. The
    // manager then gets its label, its target and the parent for its icons, which is its own
    // transform until a test replaces it.
    FlyTest() {
        GameBootstrap::CreateGameWideObjects();
        Frame();
        manager_ = GameObject::Create("FlyViewManager")->AddComponent<FlyViewManager>();
        counterIcon_ = GameObject::Create("HintIcon");
        counterIcon_->transform().SetPosition({3, 8, 0});
        label_ = GameObject::Create("HintText")->AddComponent<engine::Text>();
        manager_->StoreSth(label_);
        manager_->SetTargetTran(&counterIcon_->transform());
        manager_->FlyObjParent(&manager_->OwnTransform());
    }

    DataOfUser& profile() { return *PenManager::instance()->dataOfUser; }

    // Frames until every icon has landed, noting each change of the balance on the way.
    std::vector<std::int64_t> LandingSteps(ObjectFlyType type, int frames = 150) {
        // Steps are differences between frames, so two icons landing in the same frame would merge
        // into one entry. Comparing the steps with the shares therefore also checks that icons
        // land one at a time.
        std::vector<std::int64_t> steps;
        std::int64_t last = Balance(type);
        for (int i = 0; i < frames; ++i) {
            Frame();
            const std::int64_t now = Balance(type);
            if (now != last) steps.push_back(now - last);
            last = now;
        }
        return steps;
    }
    std::int64_t Balance(ObjectFlyType type) { return type == ObjectFlyType::Coin ? profile().coin : profile().hint; }

    FlyViewManager* manager_ = nullptr;
    GameObject* counterIcon_ = nullptr;
    engine::Text* label_ = nullptr;
};

struct SplitCase {
    double amount;
    std::vector<std::int64_t> shares;
};

class FlySplitTest : public FlyTest, public ::testing::WithParamInterface<SplitCase> {};

// Repeat(9, 5, {12}) gives nine fives followed by a twelve.
std::vector<std::int64_t> Repeat(int count, std::int64_t value, std::vector<std::int64_t> tail = {}) {
    std::vector<std::int64_t> all(count, value);
    all.insert(all.end(), tail.begin(), tail.end());
    return all;
}

// Follows one batch through three stages: shares computed, icons in the air with nothing granted,
// and icons landed. The steps must equal the shares in order, so an uneven last share has to land
// last.
TEST_P(FlySplitTest, EachIconGrantsItsShareAsItLands) {
    const SplitCase& c = GetParam();
    const std::vector<double> shares = FlyViewManager::Shares(c.amount);
    EXPECT_EQ(std::vector<std::int64_t>(shares.begin(), shares.end()), c.shares);

    const std::int64_t before = profile().coin;
    int called = 0;
    manager_->Collect(c.amount, {0, -4, 0}, ObjectFlyType::Coin, [&] { ++called; });
    // coinFake carries the full amount from the moment of Collect and is back at 0 once the icons
    // have landed.
    EXPECT_EQ(manager_->coinFake, c.amount);
    Frame(25);
    EXPECT_EQ(profile().coin, before) << "nothing is granted before an icon lands";
    EXPECT_EQ(manager_->listFlyObj.size(), c.shares.size());
    EXPECT_EQ(called, 0);

    std::vector<std::int64_t> steps = LandingSteps(ObjectFlyType::Coin);
    EXPECT_EQ(steps, c.shares);
    EXPECT_EQ(profile().coin, before + static_cast<std::int64_t>(c.amount));
    EXPECT_EQ(manager_->coinFake, 0);
    EXPECT_TRUE(manager_->listFlyObj.empty());
    EXPECT_EQ(manager_->OwnTransform().childCount(), 0) << "landed icons are destroyed";
    EXPECT_EQ(called, 1);
}

// Up to ten coins fly as icons of 1. Larger amounts use ten icons, and the last one takes the
// remainder: 57 / 10 gives 5, nine icons carry 45 and the tenth carries 12.
INSTANTIATE_TEST_SUITE_P(Fly, FlySplitTest,
                         ::testing::Values(SplitCase{7, Repeat(7, 1)}, SplitCase{10, Repeat(10, 1)},
                                           SplitCase{11, Repeat(9, 1, {2})}, SplitCase{57, Repeat(9, 5, {12})},
                                           SplitCase{200, Repeat(10, 20)}));

TEST_F(FlyTest, HintIconRaisesTheHintEventWhenItLandsAndPulsesTheLabel) {
    const std::int64_t before = profile().hint;
    manager_->Collect(1, {0, 0, 0}, ObjectFlyType::Hint, nullptr);
    // The pulse is brief, so the largest scale is sampled on every frame instead of being read
    // once at the end.
    float largestLabelScale = 1;
    for (int i = 0; i < 90; ++i) {
        Frame();
        largestLabelScale = std::max(largestLabelScale, label_->transform().localScale().x);
    }
    EXPECT_EQ(profile().hint, before + 1);
    EXPECT_GT(largestLabelScale, 1.1f);
    Frame(40);
    EXPECT_NEAR(label_->transform().localScale().x, 1.0f, 1e-4);
}

// The two entry points treat 0 differently: CollectInCenter drops the call together with its
// callback, while Collect runs the callback without creating an icon. A caller that waits for the
// callback has to know which one it uses.
TEST_F(FlyTest, ZeroAmounts) {
    int called = 0;
    manager_->CollectInCenter(0, ObjectFlyType::Coin, [&] { ++called; });
    Frame();
    EXPECT_EQ(called, 0) << "CollectInCenter of 0 does nothing";
    manager_->Collect(0, {0, 0, 0}, ObjectFlyType::Coin, [&] { ++called; });
    Frame();
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(manager_->listFlyObj.empty());
}

TEST_F(FlyTest, TwoCollectionsWaitForEachOthersIcons) {
    // The callbacks capture frame by reference and record the loop index at which they ran; -1
    // means not called. Had the first batch finished by itself, its three icons would have ended
    // it earlier than the second.
    int firstDone = -1, secondDone = -1, frame = 0;
    manager_->Collect(3, {0, 0, 0}, ObjectFlyType::Coin, [&] { firstDone = frame; });
    Frame(20);
    manager_->Collect(200, {0, 0, 0}, ObjectFlyType::Coin, [&] { secondDone = frame; });
    for (frame = 0; frame < 150; ++frame) Frame();
    EXPECT_GE(firstDone, 0);
    EXPECT_EQ(firstDone, secondDone) << "the first batch's callback waits for the second batch too";
}

// Destroying the manager drops the shares still in the air, in contrast to destroying the target
// or the icons, where they are granted.
TEST_F(FlyTest, IconsInFlightWhenTheManagerGoesAreNotGranted) {
    const std::int64_t before = profile().coin;
    manager_->Collect(200, {0, 0, 0}, ObjectFlyType::Coin, nullptr);
    Frame(20);
    engine::Destroy(&manager_->gameObject());
    Frame(120);
    EXPECT_EQ(profile().coin, before);
}

// A counter destroyed while icons fly to it (its panel closed), or icons destroyed on the way,
// must not keep the coins nor the caller waiting for the batch: every share lands.
TEST_F(FlyTest, IconsWhoseTargetOrThemselvesAreDestroyedStillLand) {
    const struct {
        const char* what;
        int framesBefore;  // frames after Collect before the destruction
        bool targetGoes;   // else the icons' parent goes
    } cases[] = {{"target gone before the icons set off", 5, true},
                 {"target gone mid-flight", 40, true},
                 {"icons gone while scattering", 5, false},
                 {"icons gone mid-flight", 40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round makes its own target and parent, since one of the two is destroyed during the
        // flight.
        GameObject* target = GameObject::Create("Counter");
        target->transform().SetPosition({3, 8, 0});
        GameObject* parent = GameObject::Create("IconParent");
        manager_->SetTargetTran(&target->transform());
        manager_->FlyObjParent(&parent->transform());
        const std::int64_t before = profile().coin;
        int called = 0;
        manager_->Collect(57, {0, 0, 0}, ObjectFlyType::Coin, [&] { ++called; });
        Frame(c.framesBefore);
        // The icons are children of parent, so destroying it destroys them as well.
        engine::Destroy(c.targetGoes ? target : parent);
        Frame(120);
        // The total must be exactly 57: a lost icon would leave it 5 or 12 short, and one granted
        // twice would exceed it.
        EXPECT_EQ(profile().coin, before + 57);
        EXPECT_EQ(called, 1);
        EXPECT_TRUE(manager_->listFlyObj.empty());
        EXPECT_EQ(manager_->coinFake, 0);
        engine::Destroy(c.targetGoes ? parent : target);
        Frame();
    }
}

// The popup counts along only in certain game states, so the state is set before any coins fly.
TEST_F(FlyTest, WinPopupLabelCountsUpWithTheLandingCoinsInChapterMode) {
    GameHandler::instance()->currentState = GameState::ChapterMode;
    auto* popup = GameObject::Create("PopupWinCoin")->AddComponent<PopupWinCoin>();
    auto* text = popup->gameObject().AddComponent<engine::Text>();
    popup->coinText = engine::Ref<engine::Text>(text);
    Frame();
    popup->SetCoin(profile().coin);
    const std::int64_t start = profile().coin;
    manager_->Collect(200, {0, 0, 0}, ObjectFlyType::Coin, nullptr);
    // By now some of the ten icons have landed and others have not, which the two bounds below
    // confirm.
    Frame(70);
    const std::int64_t midway = popup->originalPlayerCoinEarn;
    EXPECT_GT(midway, start);
    EXPECT_LT(midway, start + 200);
    EXPECT_EQ(midway, profile().coin) << "the label follows the profile icon by icon";
    Frame(80);
    EXPECT_EQ(text->text, std::to_string(start + 200));
}

// The game state is left as the bootstrap set it. The coins fly as usual, but the popup keeps the
// 5 it was given.
TEST_F(FlyTest, OutsideChapterModeAndGameOverTheWinPopupEventStaysQuiet) {
    auto* popup = GameObject::Create("PopupWinCoin")->AddComponent<PopupWinCoin>();
    Frame();
    popup->SetCoin(5);
    manager_->Collect(10, {0, 0, 0}, ObjectFlyType::Coin, nullptr);
    Frame(150);
    EXPECT_EQ(popup->originalPlayerCoinEarn, 5);
}

struct CurveCase {
    int index;
    float controlX;
};

class FlyCurveTest : public ::testing::TestWithParam<CurveCase> {};

// The icon's index picks the side: even ones bend through x = 7.5 and odd ones through x = -7.5,
// at the same height. Index 9 is the last icon of a full batch of ten.
TEST_P(FlyCurveTest, EvenAndOddIconsSwingToOppositeSides) {
    const Vec3 control = ObjFly::ControlPoint({2, -3, 0}, {4, 9, 0}, GetParam().index);
    EXPECT_FLOAT_EQ(control.x, GetParam().controlX);
    EXPECT_FLOAT_EQ(control.y, 4);
}

INSTANTIATE_TEST_SUITE_P(Fly, FlyCurveTest,
                         ::testing::Values(CurveCase{0, 7.5f}, CurveCase{1, -7.5f}, CurveCase{2, 7.5f},
                                           CurveCase{9, -7.5f}));

// Ease-out cubic is 1 - (1 - t)^3, so t = 0.5 gives 1 - 0.125 = 0.875. Lefp goes past its end
// point: 4 * 1.5 = 6. The curve blends twice: halfway along each leg lie (1, 1) and (3, 1), and
// halfway between those is (2, 1).
TEST(FlyEaseTest, EaseOutCubicAndUnclampedLerp) {
    EXPECT_FLOAT_EQ(ObjFly::GetX(0), 0);
    EXPECT_FLOAT_EQ(ObjFly::GetX(0.5f), 0.875f);
    EXPECT_FLOAT_EQ(ObjFly::GetX(1), 1);
    EXPECT_FLOAT_EQ(ObjFly::Lefp({0, 0, 0}, {2, 4, 0}, 1.5f).y, 6);
    const Vec3 mid = ObjFly::QuadraticCurveLerp({0, 0, 0}, {2, 2, 0}, {4, 0, 0}, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 2);
    EXPECT_FLOAT_EQ(mid.y, 1);
}

}  // namespace
