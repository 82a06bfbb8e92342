/*
 * Plays rounds on the panel of nine gift boxes and checks what a press does to the boxes, keys,
 * profile and nearby popups. RandomGift deals the prizes and counts the keys used in click, while
 * PanelRandomGift shows the keys, the more-keys offer and the close button. A round has three keys
 * and a rewarded video adds one further round, so the tests pick their boxes within that limit.
 * Prizes are granted at the tap itself, whereas the reveal, the hiding of keys and the buttons
 * need time to pass through Seconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/runtime/EngineServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/GiftButton.h"
#include "game/economy/GiftItem.h"
#include "game/economy/PanelRandomGift.h"
#include "game/economy/PopupWinCoin.h"
#include "game/economy/RandomGift.h"
#include "gifts_test_world.h"

namespace {

class RandomGiftTest : public GiftWorldTest {
protected:
    RandomGiftTest() {
        SetMode(GameState::ChapterMode);
        engine::EngineServices::Install(world());  // keys reach the game
    }

    // The seed is set just before the panel is made, so the same number deals the same boxes. The
    // result and the helpers below go through the singletons, so they are meant for tests with one
    // panel.
    RandomGift& OpenPanel(std::uint32_t seed) {
        engine::Random::Seed(seed);
        panelObject = Open(PanelRandomGift::MakeTemplate());
        Frame();
        return *RandomGift::instance();
    }
    GiftItem& Box(int i) { return *RandomGift::instance()->listGiftItem.at(i); }
    // The argument has the form "box,effect": Tap(4) sends "4,0", calling the handler directly
    // without going through the button.
    void Tap(int i) { Box(i).OnOpen(std::to_string(i) + ",0"); }
    PanelRandomGift& Panel() { return *PanelRandomGift::instance(); }
    int KeysShown() {
        int shown = 0;
        for (const auto& key : Panel().key) shown += key->activeSelf();
        return shown;
    }
    // Counts over both rounds, unlike click, which starts again at 0 when new keys are given.
    int Opened() {
        int opened = 0;
        for (const auto& box : RandomGift::instance()->listGiftItem) opened += box->isClick;
        return opened;
    }

    engine::GameObject* panelObject = nullptr;
};

TEST_F(RandomGiftTest, ParsesTheBoxArgument) {
    struct Case {
        const char* text;
        bool ok;
        int id, effect;
    };
    for (const Case& c : {Case{"3,0", true, 3, 0}, Case{"12,5", true, 12, 5}, Case{"4", false, 0, 0},
                          Case{"a,1", false, 0, 0}, Case{"1,2x", false, 0, 0}}) {
        // The outputs are compared only after a successful parse; what they hold after a refused
        // text is left open.
        int id = 0, effect = 0;
        EXPECT_EQ(GiftItem::ParseArgument(c.text, id, effect), c.ok) << c.text;
        if (c.ok) EXPECT_EQ(std::pair(id, effect), std::pair(c.id, c.effect)) << c.text;
    }
}

TEST_F(RandomGiftTest, DealingShufflesThePrizesEvenlyOverTheBoxes) {
    RandomGift& gift = OpenPanel(1);
    // Kept from before the loop: each deal must be a reordering of this list, with no prize lost
    // or doubled.
    std::vector<GiftType> original = gift.giftTypes;
    std::vector<int> penAt(9, 0);
    constexpr int kDeals = 1800;
    for (int deal = 0; deal < kDeals; ++deal) {
        gift.RandomGiftItem();
        std::vector<GiftType> dealt = gift.giftTypes;
        ASSERT_TRUE(std::is_permutation(dealt.begin(), dealt.end(), original.begin(), original.end()));
        for (int i = 0; i < 9; ++i) {
            ASSERT_EQ(Box(i).type, dealt[i]);
            penAt[i] += dealt[i] == GiftType::pen;
        }
    }
    // The list has one pen, so 1800 deals should put it about 200 times in each box; 140 to 260 is
    // accepted. The fixed seed makes the counts repeat from run to run.
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(penAt[i], kDeals / 9, 60) << "box " << i;
    PenItem& headline = *pens().listPens.at(gift.newIndexPen);
    EXPECT_EQ(headline.pentype, PenType::Gift);
    EXPECT_FALSE(headline.unlock);
    EXPECT_EQ(Panel().imgTopPrize->sprite, headline.unlockItem);
}

TEST_F(RandomGiftTest, WithEveryGiftPenUnlockedNoBoxHoldsAPen) {
    GiveAll(PenType::Gift);
    RandomGift& gift = OpenPanel(2);
    for (int i = 0; i < 9; ++i) EXPECT_NE(Box(i).type, GiftType::pen);
    // Only the boxes change when the pens have run out. The list still has its pen entry, so the
    // type of a box and its entry in giftTypes differ here.
    EXPECT_EQ(std::count(gift.giftTypes.begin(), gift.giftTypes.end(), GiftType::pen), 1)
        << "the prize list itself is kept";
    EXPECT_EQ(Panel().imgTopPrize->sprite, gift.hint);
}

TEST_F(RandomGiftTest, ThreeKeysARoundAndOneVideoForThreeMore) {
    OpenPanel(3);
    // Four taps on three keys: boxes 0 to 2 open and box 3 stays shut.
    for (int i = 0; i < 4; ++i) Tap(i);
    EXPECT_EQ(Opened(), 3) << "a fourth tap in one round does nothing";
    Seconds(0.55);
    EXPECT_EQ(KeysShown(), 0);
    // About 1.5 s after the last key the offer and the close button are up and the key display is
    // gone.
    Seconds(1.0);
    EXPECT_TRUE(Panel().btnMoreKeyGO->activeSelf());
    EXPECT_TRUE(Panel().btnBackPanel->activeSelf());
    EXPECT_FALSE(Panel().ShowKeyGO->activeSelf());

    // A skipped video must leave the offer in place, so the same button can be pressed again
    // below.
    Panel()._btnMoreKey();
    video->CloseWithoutReward();
    Frame();
    EXPECT_TRUE(Panel().btnMoreKeyGO->activeSelf()) << "no video, no keys";
    Panel()._btnMoreKey();
    video->EarnReward();
    // The keys are given from the main-thread queue, so they are there only after this frame.
    Frame();
    EXPECT_TRUE(Panel().isWatchVideoMoreKey);
    EXPECT_EQ(RandomGift::instance()->click, 0);
    EXPECT_EQ(KeysShown(), 3);
    EXPECT_FALSE(Panel().btnMoreKeyGO->activeSelf());
    EXPECT_TRUE(Panel().SelectAgift->activeSelf());

    // If this tap used a key, only two of the boxes below could open and the total would be 5.
    Tap(0);
    EXPECT_EQ(RandomGift::instance()->click, 0) << "a box opened in round one stays opened";
    // Five taps meet three keys, so boxes 4 to 6 open and the total is 3 + 3 = 6.
    for (int i = 4; i < 9; ++i) Tap(i);
    EXPECT_EQ(Opened(), 6);
    Seconds(2);
    EXPECT_FALSE(Panel().btnMoreKeyGO->activeSelf()) << "the more-keys video is offered once";
    EXPECT_FALSE(Panel().ShowKeyGO->activeSelf());
    EXPECT_FALSE(Panel().SelectAgift->activeSelf());
}

TEST_F(RandomGiftTest, EachBoxGrantsAndRevealsItsPrize) {
    RandomGift& gift = OpenPanel(4);
    PenItem& pen = *pens().listPens.at(gift.newIndexPen);
    std::vector<int> order;
    // The pen box goes first, so that it is surely among the three a round can open and order[0]
    // can be checked as the pen below.
    for (int i = 0; i < 9; ++i) if (Box(i).type == GiftType::pen) order.push_back(i);
    for (int i = 0; order.size() < 3; ++i) if (Box(i).type != GiftType::pen) order.push_back(i);
    const auto coins = profile().coin, hints = profile().hint;
    std::int64_t coinsWon = 0, hintsWon = 0;
    for (int i : order) {
        Tap(i);
        // A coin box is worth 50 coins and a hint box one hint; the pen adds to neither sum.
        coinsWon += Box(i).type == GiftType::coin ? 50 : 0;
        hintsWon += Box(i).type == GiftType::hint;
    }
    EXPECT_EQ(profile().coin, coins + coinsWon);
    EXPECT_EQ(profile().hint, hints + hintsWon);
    EXPECT_TRUE(pen.unlock) << "the pen can be drawn with";
    EXPECT_FALSE(pen.receive) << "and is not listed as received";
    EXPECT_FALSE(profile().listPenData[gift.newIndexPen].penLock);
    EXPECT_FALSE(profile().listPenData[gift.newIndexPen].penReceive);
    EXPECT_EQ(Box(order[0]).imagePrize->sprite, pen.unlockItem);
    // No time has passed since the taps, so the prize is already filled in while its cover is
    // still on.
    for (int i : order) {
        const GiftType type = Box(i).type;
        EXPECT_EQ(Box(i).text->text, type == GiftType::coin ? "x50" : "x1");
        if (type == GiftType::coin) EXPECT_NE(std::find(sound->played.begin(), sound->played.end(), "SFX_COIN"), sound->played.end());
        EXPECT_TRUE(Box(i).hidePrize->activeSelf()) << "covered until the opening ends";
    }
    Seconds(1);
    for (int i : order) {
        EXPECT_FALSE(Box(i).hidePrize->activeSelf());
        EXPECT_FLOAT_EQ(Box(i).imagePrize->color.a, 1);
    }
}

// The win popup stays up under the panel: its coin counter counts the coins the boxes give, and
// every prize is written to the profile at once, so a game killed now keeps it.
TEST_F(RandomGiftTest, TheWinPopupCounterCountsTheBoxCoinsAndThePrizesAreStoredAtOnce) {
    // The counter starts at the player's present coins, so it must stay equal to the profile as
    // the boxes pay out.
    auto* counter = engine::GameObject::Create("PopupWinCoin")->AddComponent<PopupWinCoin>();
    counter->coinText = engine::Ref<engine::Text>(counter->gameObject().AddComponent<engine::Text>());
    Frame();
    counter->SetCoin(profile().coin);
    RandomGift& gift = OpenPanel(4);
    int coinBoxes = 0;
    // At most two coin boxes are tapped, which leaves the third key for the pen box in the next
    // loop.
    for (int i = 0; i < 9 && coinBoxes < 2; ++i) {
        if (Box(i).type != GiftType::coin) continue;
        Tap(i);
        ++coinBoxes;
    }
    for (int i = 0; i < 9; ++i) {
        if (Box(i).type == GiftType::pen) Tap(i);
    }
    ASSERT_EQ(coinBoxes, 2);
    EXPECT_EQ(counter->originalPlayerCoinEarn, profile().coin);
    EXPECT_EQ(counter->coinText->text, std::to_string(profile().coin));
    // Parses the saved text itself, since profile() would show the prizes even if nothing had been
    // written.
    const auto stored = nlohmann::json::parse(engine::PlayerPrefs::GetString("data"));
    EXPECT_EQ(stored["coin"], profile().coin);
    EXPECT_EQ(stored["listPenData"][gift.newIndexPen]["penLock"], false);
}

TEST_F(RandomGiftTest, GiftButtonRevealsItsBoxWithoutGranting) {
    OpenPanel(5);
    // The button sits on box 2 and shares its skeleton, and the argument "2,0" must name that same
    // box.
    auto* button = Box(2).gameObject().AddComponent<GiftButton>();
    button->skeletonGraphic = Box(2).skeletonGraphic;
    Frame();
    const auto before = profile().GetJData();
    button->OnOpen("2,0");
    Seconds(1);
    EXPECT_FALSE(Box(2).hidePrize->activeSelf());
    EXPECT_EQ(profile().GetJData(), before);
    EXPECT_FALSE(Box(2).isClick);
}

TEST_F(RandomGiftTest, ClosingHidesThePanelAndShowsTheHintButton) {
    OpenPanel(6);
    // Cleared first, so that finding it true afterwards proves that closing set it.
    chapter->hintButtonShown = false;
    Panel().OnClose();
    EXPECT_FALSE(panelObject->activeSelf());
    EXPECT_TRUE(chapter->hintButtonShown);
}

// Both rounds used: the panel must still offer its close, and back must take it.
TEST_F(RandomGiftTest, AfterTheMoreKeysRoundThePanelStillHasAWayOut) {
    OpenPanel(3);
    for (int i = 0; i < 3; ++i) Tap(i);
    Seconds(1.5);
    Panel()._btnMoreKey();
    video->EarnReward();
    Frame();
    EXPECT_FALSE(Panel().btnBackPanel->activeSelf()) << "while keys are left the boxes are the way on";
    // Boxes 0 to 2 were opened in round one, so three fresh ones are needed to use up the second
    // set of keys.
    for (int i = 3; i < 6; ++i) Tap(i);
    Seconds(1.5);
    ASSERT_TRUE(Panel().btnBackPanel->activeSelf()) << "the close button comes back with the last key";
    // A queued key is seen by the game on the next frame, so the Frame call must follow before the
    // panel is checked.
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Frame();
    EXPECT_FALSE(panelObject->activeSelf()) << "back closes the panel";
    EXPECT_EQ(chapter->fades, 0);
}

TEST_F(RandomGiftTest, BackDoesNothingWhileTheRoundIsOnAndClosesOnceTheCloseIsUp) {
    OpenPanel(3);
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Frame();
    EXPECT_TRUE(panelObject->activeSelf()) << "three keys wait to be used";
    // Using the keys brings up the close button, and from then on the same key press is accepted.
    for (int i = 0; i < 3; ++i) Tap(i);
    Seconds(1.5);
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Frame();
    EXPECT_FALSE(panelObject->activeSelf());
}

// A gift panel that was never torn down (an earlier chapter's) used to answer for every box of
// the next one: its keys were spent, so each press of the new panel was silently dropped.
TEST_F(RandomGiftTest, ABoxAnswersToItsOwnPanelNotToAnEarlierOne) {
    OpenPanel(3);
    for (int i = 0; i < 3; ++i) Tap(i);
    Seconds(1.5);
    // The first panel is left alive with its keys spent. The new one is reached through its own
    // object, so the test does not depend on which panel instance() returns.
    engine::GameObject* second = Open(PanelRandomGift::MakeTemplate());
    Frame();
    GiftItem& box = *second->GetComponent<RandomGift>()->listGiftItem.at(4);
    box.OnOpen("4,0");
    EXPECT_TRUE(box.isClick) << "the new panel's first key opens its box";
    EXPECT_EQ(second->GetComponent<RandomGift>()->click, 1);
}

TEST_F(RandomGiftTest, APressWithoutAKeyIsVisiblyRefused) {
    // The keys must be gone and the offer must be up, because the refusal is shown on the
    // more-keys button as well as on the box.
    OpenPanel(3);
    for (int i = 0; i < 3; ++i) Tap(i);
    Seconds(1.5);
    ASSERT_TRUE(Panel().btnMoreKeyGO->activeSelf());
    Tap(5);
    EXPECT_FALSE(Box(5).isClick);
    EXPECT_TRUE(Box(5).refused());
    // Samples the middle of the movement; a second later both must be back at rest exactly, with
    // no leftover turn or scale.
    Seconds(0.1);
    EXPECT_NE(Box(5).transform().localRotation(), 0.f) << "the box shakes";
    EXPECT_NE(Panel().btnMoreKeyGO->transform().localScale().x, 1.f) << "and the more-keys button pulses";
    Seconds(1);
    EXPECT_FLOAT_EQ(Box(5).transform().localRotation(), 0.f);
    EXPECT_FLOAT_EQ(Panel().btnMoreKeyGO->transform().localScale().x, 1.f);
}

TEST_F(RandomGiftTest, EachBoxBurstsWithTheEffectOfItsPrize) {
    OpenPanel(4);
    for (int i = 0; i < 3; ++i) {
        // Clicks the real button, so the effect number comes from the panel's own wiring and not
        // from Tap, which sends 0 for whatever prize the box holds.
        Box(i).gameObject().GetComponent<engine::Button>()->Click();
        EXPECT_EQ(Box(i).indextEffect, GiftItem::EffectFor(Box(i).type));
    }
    EXPECT_NE(GiftItem::EffectFor(GiftType::coin), GiftItem::EffectFor(GiftType::hint));
    EXPECT_NE(GiftItem::EffectFor(GiftType::hint), GiftItem::EffectFor(GiftType::pen));
}

}  // namespace
