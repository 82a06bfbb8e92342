/*
 * Checks the chest panel: how a roll from 1 to 100 turns into hints or a pen, and how the panel
 * behaves around the opening. Most prize checks call GivePrize directly with a roll, while the
 * others go through OnClick, a rewarded video and a frame that runs the queued reward. Once a
 * prize is given the panel reveals it and later closes itself through the handler of the current
 * mode. Declining closes it at once without a prize.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/Random.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/PanelSupriseBox.h"
#include "game/core/SectionSettings.h"
#include "game/economy/SupriseBox.h"
#include "game/services/ShowAds.h"
#include "gifts_test_world.h"

namespace {

class SupriseBoxTest : public GiftWorldTest {
protected:
    SupriseBox& OpenPanel(GameState mode) {
        SetMode(mode);
        engine::GameObject* panel = Open(PanelSupriseBox::MakeTemplate());
        (mode == GameState::ChapterMode ? chapter->supriseBox : online->supriseBox) = panel;
        Frame();
        return *panel->GetComponent<SupriseBox>();
    }
    // A pen counts as owned only when it is both received and unlocked; a declined pen is received
    // but still locked and is left out.
    int PensOwned() {
        int owned = 0;
        for (const auto& pen : pens().listPens) owned += pen->receive && pen->unlock;
        return owned;
    }
};

TEST_F(SupriseBoxTest, PrizeFollowsTheRoll) {
    struct Case {
        int roll;
        bool lockedPensLeft;
        const char* label;
        int hints;
        int pens;
    };
    // Rolls 1 to 75 give one hint, 76 to 95 two, and 96 to 100 a pen. With no locked pen left the
    // top band gives two hints instead.
    const Case cases[] = {
        {1, true, "x1", 1, 0},   {75, true, "x1", 1, 0},  {76, true, "x2", 2, 0},  {95, true, "x2", 2, 0},
        {96, true, "x1", 0, 1},  {100, true, "x1", 0, 1}, {96, false, "x2", 2, 0}, {100, false, "x2", 2, 0},
    };
    for (const Case& c : cases) {
        // Pens given here stay given for the rest of the test, so the cases without locked pens
        // have to come last.
        if (!c.lockedPensLeft) {
            GiveAll(PenType::Coin);
            GiveAll(PenType::Gift);
        }
        SupriseBox& box = OpenPanel(GameState::OnlineMode);
        const auto hints = profile().hint;
        const int owned = PensOwned();
        box.GivePrize(c.roll);
        EXPECT_EQ(box.text->text, c.label) << c.roll;
        EXPECT_EQ(profile().hint, hints + c.hints) << c.roll;
        EXPECT_EQ(PensOwned(), owned + c.pens) << c.roll;
        if (c.pens) EXPECT_NE(box.imagePrize->sprite, box.hint) << "the pen's icon";
        engine::Destroy(&box.gameObject());
        Frame();
    }
}

TEST_F(SupriseBoxTest, SeededOpeningsGiveHintsAndPensAtTheirChances) {
    constexpr int kOpenings = 2000;
    std::map<std::string, int> prizes;
    engine::Random::Seed(11);
    SupriseBox& box = OpenPanel(GameState::OnlineMode);
    for (int i = 0; i < kOpenings; ++i) {
        const auto hints = profile().hint;
        const int owned = PensOwned();
        box.GivePrize(engine::Random::Range(1, 101));
        const bool pen = PensOwned() > owned;
        // Hint prizes are filed under the number gained, "1" or "2", and pens under their own key.
        prizes[pen ? "pen" : std::to_string(profile().hint - hints)]++;
        if (pen) {
            // Takes the won pen back, or the supply would run out and later rolls of 96 and up
            // would count as two hints. Pen 0 is spared.
            for (auto& p : pens().listPens) {
                if (p->id != 0 && p->receive) p->receive = p->unlock = false;
            }
        }
    }
    // Out of 2000 openings this accepts 1440 to 1560 single hints, 340 to 460 double ones and 70
    // to 130 pens.
    EXPECT_NEAR(prizes["1"], kOpenings * 0.75, kOpenings * 0.03);
    EXPECT_NEAR(prizes["2"], kOpenings * 0.20, kOpenings * 0.03);
    EXPECT_NEAR(prizes["pen"], kOpenings * 0.05, kOpenings * 0.015);
}

TEST_F(SupriseBoxTest, ChestOpensOnlyAfterAVideoAndClosesItself5SecondsAfterThePrize) {
    SupriseBox& box = OpenPanel(GameState::ChapterMode);
    // A skipped video must not start the closing timer, so even ten seconds later the chest is
    // still there.
    box.OnClick();
    video->CloseWithoutReward();
    Seconds(10);
    EXPECT_TRUE(box.button->interactable()) << "the chest keeps its open button";
    EXPECT_EQ(chapter->supriseBoxHidden, 0);

    const auto hints = profile().hint;
    const int owned = PensOwned();
    box.OnClick();
    video->EarnReward();
    Frame();
    EXPECT_TRUE(PanelSupriseBox::instance()->isOpenClick);
    EXPECT_FALSE(box.button->interactable());
    EXPECT_TRUE(profile().hint > hints || PensOwned() > owned) << "a prize was granted";
    EXPECT_EQ(sound->played.back(), "SFX_UNLOCKLOOT");
    // The two waits enclose the 5 s mark: still open at 4.8 s, closed by 5.2 s.
    Seconds(4.8);
    EXPECT_EQ(chapter->supriseBoxHidden, 0);
    Seconds(0.4);
    EXPECT_EQ(chapter->supriseBoxHidden, 1);
    EXPECT_EQ(chapter->fades, 1);
    EXPECT_TRUE(chapter->hintButtonShown);
    Seconds(1);
    EXPECT_EQ(chapter->supriseBoxHidden, 1) << "the chest closes once";
}

TEST_F(SupriseBoxTest, OpeningRevealsThePrizeAndStopsTheAttention) {
    SupriseBox& box = OpenPanel(GameState::OnlineMode);
    PanelSupriseBox& panel = *PanelSupriseBox::instance();
    // One second of delay and three of the first animation have passed, so the second one is
    // playing and the decline button is at full size.
    Seconds(1.0 + 3.05);
    EXPECT_EQ(panel.boneFollower->boneName, panel.bone1Name);
    EXPECT_FLOAT_EQ(panel.noThankObj->transform().localScale().x, 1);
    box.OnClick();
    video->EarnReward();
    Frame();
    EXPECT_FALSE(panel.noThankObj->activeSelf());
    EXPECT_FALSE(panel.openNowSkeletonGraphic->gameObject().activeSelf());
    Seconds(2);
    EXPECT_FLOAT_EQ(box.imagePrize->color.a, 1);
    // The prize has finished rising to the height of portUp, and by now the box has moved on to
    // its idle animation.
    EXPECT_NEAR(panel.prize->transform().position().y, panel.portUp->transform().position().y, 1e-3);
    EXPECT_EQ(panel.giftBoxSkeletonGraphic->animationState()->GetCurrent(0)->animation().name, panel.in_idleAnim);
}

TEST_F(SupriseBoxTest, DecliningClosesTheChestWithoutAPrize) {
    OpenPanel(GameState::OnlineMode);
    // The whole profile is compared as JSON, so a change in a field this test does not name would
    // show too.
    const auto before = profile().GetJData();
    Seconds(3.5);
    PanelSupriseBox::instance()->HidePanelSupriseBox();
    EXPECT_EQ(online->supriseBoxHidden, 1);
    EXPECT_EQ(profile().GetJData(), before);
}

TEST_F(SupriseBoxTest, AnInterstitialFollowsTheChestOnceFourLevelsAreWon) {
    for (const GameState mode : {GameState::OnlineMode, GameState::ChapterMode}) {
        // Pairs the last level won with the number of adds to the main-thread queue: none at 3,
        // one at 4.
        for (const auto& [lastWin, asked] : {std::pair{3, 0u}, std::pair{4, 1u}}) {
            SectionSettings::LastWinLevel(lastWin);
            OpenPanel(mode);
            ShowAds& ads = *ShowAds::Instance();
            // Counted just before closing, so that only what the closing itself queues is
            // measured; the frame at the end runs it before the next case.
            const size_t before = ads.ExecuteOnMainThread().Pending();
            PanelSupriseBox::instance()->HidePanelSupriseBox();
            EXPECT_EQ(ads.ExecuteOnMainThread().Pending() - before, asked) << lastWin;
            Frame();
        }
    }
}

}  // namespace
