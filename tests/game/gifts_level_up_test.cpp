/*
 * Checks the gift on the level-up panel, which a rewarded video pays for in chapter mode and which
 * is free in online mode. The tests seed the random generator, open the panel through the fixture
 * and compare the label, the profile and the pen list with the roll kept in percent. GiveAll hands
 * out the pens of one kind beforehand, so that the roll has to fall back to hints. Frame and
 * Seconds move the game on, so a check placed before them sees the state while rewards are still
 * queued and the panel has not yet closed.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/Random.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/DataUser.h"
#include "game/economy/LevelUpGift.h"
#include "game/economy/PanelLevelUp.h"
#include "gifts_test_world.h"

namespace {

class LevelUpGiftTest : public GiftWorldTest {
protected:
    // Opens the panel of the mode on the seed; the gift is chosen on the next frame.
    LevelUpGift& OpenPanel(GameState mode, std::uint32_t seed) {
        SetMode(mode);
        engine::Random::Seed(seed);
        // The panel is stored with the handler of its mode, because Close looks for it there. The
        // returned reference points into this panel and must not be used once the panel is
        // destroyed.
        engine::GameObject* panel = Open(PanelLevelUp::MakeTemplate());
        (mode == GameState::ChapterMode ? chapter->levelUp : online->levelUp) = panel;
        Frame();
        return *panel->GetComponent<LevelUpGift>();
    }
    // Ends the panel unless its screen has already destroyed it.
    void Close() {
        // Both modes are visited, so a test need not say which one it opened; get() is null for a
        // mode without a live panel.
        for (engine::GameObject* panel : {chapter->levelUp.get(), online->levelUp.get()}) {
            if (panel) engine::Destroy(panel);
        }
        Frame();
    }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
};

TEST_F(LevelUpGiftTest, ChapterHintGiftFollowsTheRollAndIsPaidByAVideo) {
    GiveAll(PenType::Coin);
    GiveAll(PenType::Gift);
    std::set<std::string> labels;
    // One seed shows one roll, so forty are tried and the set of labels proves at the end that
    // both amounts came up.
    for (std::uint32_t seed = 0; seed < 40; ++seed) {
        LevelUpGift& gift = OpenPanel(GameState::ChapterMode, seed);
        ASSERT_GE(gift.percent, 81);
        ASSERT_LE(gift.percent, 100);
        // Rolls 81 to 85 give two hints and 86 to 100 give one: 83 is labelled x2 and 90 is
        // labelled x1.
        const int expected = gift.percent > 85 ? 1 : 2;
        EXPECT_EQ(gift.text->text, "x" + std::to_string(expected)) << gift.percent;
        EXPECT_TRUE(Shown(gift.giftCoinOrHint) && Shown(gift.titleLevelUp) && Shown(gift.getItOffline));
        EXPECT_FALSE(Shown(gift.giftPen));
        labels.insert(gift.text->text);
        const auto hints = profile().hint;
        gift.Onclick();
        // One request is expected on each pass, so the list of asked videos has to be empty again
        // after EarnReward.
        ASSERT_EQ(video->asked.size(), 1u);
        EXPECT_EQ(profile().hint, hints) << "nothing before the video";
        video->EarnReward();
        // The reward is handed to the main-thread queue, so the hints arrive only with this frame.
        Frame();
        EXPECT_EQ(profile().hint, hints + expected) << gift.percent;
        EXPECT_FALSE(gift.button->interactable());
        Close();
    }
    EXPECT_EQ(labels, (std::set<std::string>{"x1", "x2"}));
}

TEST_F(LevelUpGiftTest, ChapterPenGiftWaitsForACompletedVideoThenBecomesThePenInUse) {
    LevelUpGift& gift = OpenPanel(GameState::ChapterMode, 7);
    ASSERT_TRUE(Shown(gift.titleUnlockPen));
    ASSERT_TRUE(Shown(gift.giftPen));
    // newIndexPen indexes both the pens in play and the stored listPenData, which is why the
    // checks below can compare the two sides.
    PenItem& offered = *pens().listPens.at(gift.newIndexPen);
    EXPECT_TRUE(offered.pentype == PenType::Coin || offered.pentype == PenType::Gift);
    EXPECT_FALSE(offered.receive);
    EXPECT_EQ(gift.imagePrizePen->sprite, offered.unlockItem);
    EXPECT_FLOAT_EQ(gift.imagePrizePen->transform().localScale().x, 0.7f);

    gift.Onclick();
    video->CloseWithoutReward();
    Seconds(2);
    EXPECT_FALSE(offered.receive);
    EXPECT_TRUE(gift.button->interactable()) << "the claim stays usable after a skipped video";
    EXPECT_EQ(chapter->levelUpHidden, 0);

    gift.Onclick();
    video->EarnReward();
    EXPECT_FALSE(offered.receive) << "the grant waits for the main-thread queue";
    Frame();
    EXPECT_TRUE(offered.receive && offered.unlock);
    // The stored record uses the opposite sense for the lock: unlock true on the pen goes with
    // penLock false in the profile.
    EXPECT_TRUE(profile().listPenData[gift.newIndexPen].penReceive);
    EXPECT_FALSE(profile().listPenData[gift.newIndexPen].penLock);
    EXPECT_EQ(profile().penUse, offered.id);
    EXPECT_EQ(DataUser::CurrentPenUse(), offered.id);
    EXPECT_EQ(GameHandler::instance()->linePrefab, offered.skin);
    EXPECT_FALSE(chapter->hintButtonShown);
    // The panel closes itself about a second after the claim; the extra tenth keeps the check
    // clear of that moment.
    Seconds(1.1);
    EXPECT_EQ(chapter->levelUpHidden, 1);
    EXPECT_EQ(chapter->fades, 1);
    EXPECT_TRUE(chapter->hintButtonShown);
}

TEST_F(LevelUpGiftTest, DecliningAPenListsItAsReceivedButLockedAndDecliningHintsChangesNothing) {
    LevelUpGift& gift = OpenPanel(GameState::ChapterMode, 3);
    // The index is copied out first, as gift must not be read after declining has closed its
    // panel.
    const int index = gift.newIndexPen;
    gift.OnNoThankClick();
    gift.GetComponent<PanelLevelUp>()->OnNoThankClick();
    Frame();
    PenItem& declined = *pens().listPens.at(index);
    EXPECT_TRUE(declined.receive);
    EXPECT_FALSE(declined.unlock);
    EXPECT_TRUE(profile().listPenData[index].penReceive);
    EXPECT_TRUE(profile().listPenData[index].penLock);
    EXPECT_EQ(chapter->levelUpHidden, 1) << "declining closes the panel";

    // With these two kinds used up, the second panel offers hints. The snapshot is taken after
    // GiveAll, so only the decline could change it.
    GiveAll(PenType::Coin);
    GiveAll(PenType::Gift);
    const auto before = profile().GetJData();
    LevelUpGift& hints = OpenPanel(GameState::ChapterMode, 4);
    hints.OnNoThankClick();
    EXPECT_EQ(profile().GetJData(), before);
}

TEST_F(LevelUpGiftTest, OnlineGiftIsFreeAndFollowsTheRollWhenNoLevelUpPenIsLeft) {
    GiveAll(PenType::LevelUp);
    // Up to 80 gives one hint and 81 to 90 gives two. Above 90, where a pen would be offered if
    // one were left, the parity decides: 93 gives one and 94 gives two.
    auto expectedHints = [](int roll) { return roll <= 80 ? 1 : roll <= 90 ? 2 : roll % 2 == 1 ? 1 : 2; };
    std::set<int> bands;
    for (std::uint32_t seed = 0; seed < 150; ++seed) {
        LevelUpGift& gift = OpenPanel(GameState::OnlineMode, seed);
        ASSERT_GE(gift.percent, 1);
        ASSERT_LE(gift.percent, 100);
        EXPECT_EQ(gift.text->text, "x" + std::to_string(expectedHints(gift.percent))) << gift.percent;
        EXPECT_TRUE(Shown(gift.getItOnline) && Shown(gift.titleLevelUp));
        // Numbers the bands 0 for rolls up to 80, 1 for 81 to 90, 2 for even rolls above 90 and 3
        // for odd ones, so four distinct values mean full coverage.
        bands.insert(gift.percent <= 80 ? 0 : gift.percent <= 90 ? 1 : 2 + gift.percent % 2);
        const auto hints = profile().hint;
        gift.Onclick();
        EXPECT_TRUE(video->asked.empty());
        // No frame passes between the click and this check: without a video the grant happens
        // inside Onclick.
        EXPECT_EQ(profile().hint, hints + expectedHints(gift.percent)) << gift.percent;
        Seconds(1.1);
        Close();
    }
    EXPECT_EQ(bands.size(), 4u) << "each band of rolls was met";
    EXPECT_GT(online->levelUpHidden, 0);
}

TEST_F(LevelUpGiftTest, OnlinePenGiftIsThePenInUseBeforeTheClaim) {
    std::uint32_t seed = 0;
    // Looks for a seed whose first roll lands in the pen band, 91 or more. OpenPanel seeds again
    // with the same number, so the panel repeats that roll as long as it is the first one it
    // draws.
    while (true) {
        engine::Random::Seed(seed);
        if (engine::Random::Range(1, 101) >= 91) break;
        ++seed;
    }
    LevelUpGift& gift = OpenPanel(GameState::OnlineMode, seed);
    ASSERT_TRUE(Shown(gift.giftPen));
    PenItem& offered = *pens().listPens.at(gift.newIndexPen);
    EXPECT_EQ(offered.pentype, PenType::LevelUp);
    EXPECT_EQ(profile().penUse, offered.id);
    EXPECT_EQ(DataUser::CurrentPenUse(), offered.id);
    EXPECT_FALSE(offered.receive);
    // Reads what a restart would load, as opposed to profile(), which already has the offered pen
    // in use.
    auto storedPen = [] {
        const std::string data = engine::PlayerPrefs::GetString("data");
        return data.empty() ? 0 : nlohmann::json::parse(data)["penUse"].get<int>();  // a new player holds pen 0
    };
    EXPECT_NE(storedPen(), offered.id) << "a game closed on the panel starts again with the player's own pen";
    gift.Onclick();
    EXPECT_TRUE(offered.receive && offered.unlock);
    EXPECT_EQ(storedPen(), offered.id) << "the claim stores the gift";
    Seconds(1.1);
    EXPECT_EQ(online->levelUpHidden, 1);
    EXPECT_EQ(online->particleHides, 1);
}

TEST_F(LevelUpGiftTest, ChapterClaimButtonAlternatesItsAttentionAnimations) {
    LevelUpGift& gift = OpenPanel(GameState::ChapterMode, 1);
    auto* panel = gift.GetComponent<PanelLevelUp>();
    // A lambda, so that the bone name is read afresh at each check.
    auto bone = [&] { return panel->boneFollower->boneName; };
    EXPECT_EQ(bone(), panel->bone2);
    Seconds(1.0 + 3.05);
    EXPECT_EQ(bone(), panel->bone1) << "the second animation plays 3 s after the first";
    EXPECT_FLOAT_EQ(panel->noThankObj->transform().localScale().x, 1) << "the decline button has grown";
    // This reaches 5 s after opening, when the second animation is over and the first one has its
    // bone back.
    Seconds(0.95);
    EXPECT_EQ(bone(), panel->bone2);
}

}  // namespace
