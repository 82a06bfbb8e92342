/*
 * Plays the chapter screen's shops as a player would, pressing their buttons and letting simulated
 * time pass. The checks compare three places that must agree: the profile in memory, the copy
 * stored in PlayerPrefs, and what the cells and the drawing line show. Rewards that come from
 * videos are earned by running the ad to its end and closing it, and a variant without videos
 * covers the refusal. Many waits matter, since panels, flying icons and reveals finish some time
 * after the call that starts them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "chapter_screen_world.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/chapter/GameChapterController.h"
#include "game/core/SectionSettings.h"
#include "game/core/GameHandler.h"
#include "game/economy/DataUser.h"
#include "game/economy/PanelMoreController.h"
#include "game/economy/PanelUnlockPen.h"
#include "game/economy/PenItem.h"
#include "game/economy/PenItemUI.h"
#include "game/economy/PenManager.h"
#include "game/economy/PenUIManager.h"
#include "game/online/AutoDrawBasic.h"
#include "game/services/LoaddingAdsPopup.h"
#include "game/services/ServicesSettings.h"
#include "game/services/ShowAds.h"

namespace {

using engine::PlayerPrefs;

constexpr double kVideoSeconds = 5;

// The chapter screen of a new player (600 coins, 1 hint, pen 0), with its shops.
class ShopTest : public ChapterScreenWorldTest {
protected:
    // Runs after the constructors, which is what lets a derived fixture clear videosFill in time.
    // With videos the function stays empty; without them it makes a ShowAds that never fills.
    void SetUp() override {
        std::function<void()> ads;
        if (!videosFill) {
            ads = [] {
                ServicesSettings never;
                never.fillRate = 0;
                engine::GameObject::Create("ShowAds")->AddComponent<ShowAds>(never);
            };
        }
        OpenChapterScreen(1080, 1920, ads);
        AdSeconds(1);  // the first ads have loaded
    }

    bool videosFill = true;

    // Looked up on each call and not kept, so the helpers need the screen to be open already.
    GameChapterController& screen() { return *GameChapterController::instance(); }
    DataOfUser& profile() { return *PenManager::instance()->dataOfUser; }
    // Uses the id as the list position, so it relies on the pens being stored in id order.
    PenItem& pen(int id) { return *PenManager::instance()->listPens[static_cast<size_t>(id)]; }
    // The profile as stored, read back.
    nlohmann::json Stored() { return nlohmann::json::parse(PlayerPrefs::GetString("data")); }

    PenUIManager& OpenPenShop() {
        screen().OnChangePenButtonClick();
        // Lets the opening transition finish before the cells are used.
        Seconds(1.5);
        return *PenUIManager::instance();
    }
    PenItemUI& Cell(int id) { return *PenUIManager::instance()->listPens[static_cast<size_t>(id)]; }

    // Plays the rewarded video on screen to its end and closes it.
    void WatchVideo() {
        // Half a second beyond the video's length, so the close counts as watched to the end;
        // closing earlier would pay nothing.
        AdSeconds(kVideoSeconds + 0.5);
        ShowAds::Instance()->CloseFullScreenAd();
        // Gives the close time to reach the game as a reward.
        AdSeconds(0.5);
    }
};

TEST_F(ShopTest, HintShopVideoAddsOneHintWhenItsIconLands) {
    screen().OnHintButtonClick();
    Seconds(1.5);
    ASSERT_TRUE(screen().panelBuyHint->IsShown());
    const std::int64_t before = profile().hint;
    screen().panelBuyHint->OnVideoOfferClick();
    WatchVideo();
    // The hint is paid when the flying icon arrives, so the balance is read only after the flight.
    Seconds(3);
    EXPECT_EQ(profile().hint, before + 1);
    // The stored copy must follow the balance without any further action.
    EXPECT_EQ(Stored()["hint"], before + 1);
    screen().CloseBuyHint();
    Seconds(1.5);
    EXPECT_FALSE(screen().panelBuyHint->IsShown());
}

class NoVideoTest : public ShopTest {
protected:
    // Set in the constructor because SetUp reads it.
    NoVideoTest() { videosFill = false; }
};

TEST_F(NoVideoTest, NoHintAndThePopupSaysSo) {
    const std::int64_t hints = profile().hint;
    screen().OnHintButtonClick();
    Seconds(1.5);
    screen().panelBuyHint->OnVideoOfferClick();
    // Outlasts the popup's three-second wait, after which it shows that there is no video.
    AdSeconds(5);
    auto* popup = engine::FindObjectOfType<LoaddingAdsPopup>(true);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject().activeInHierarchy());
    EXPECT_TRUE(popup->Novideo->activeSelf());
    EXPECT_EQ(profile().hint, hints);
}

// The balance to start from, then the texts and the picture object expected for it.
struct NoticeCase {
    std::int64_t hints;
    const char* firstLine;
    const char* caption;
    const char* picture;
};

class NoticeTest : public ShopTest, public ::testing::WithParamInterface<NoticeCase> {};

TEST_P(NoticeTest, TextsFollowTheBalanceAndTheButtonOpensTheShop) {
    const NoticeCase& c = GetParam();
    // Changed before the notice opens, as its texts are expected to come from the balance at that
    // time.
    profile().hint = c.hints;
    PanelMoreController& notice = *screen().panelMoreHint;
    screen().OnHintCounterClick();
    Seconds(1);
    ASSERT_TRUE(notice.IsShown());
    EXPECT_EQ(notice.txtTitle->text, "MORE HINT");
    EXPECT_EQ(notice.txtDesCription->text, c.firstLine);
    EXPECT_EQ(notice.txtBtnPanelMore->text, c.caption);
    EXPECT_TRUE(engine::GameObject::Find(std::string("Canvas/PanelMoreHint/Content/") + c.picture)->activeSelf());
    EXPECT_EQ(notice.currentTypeMoreCoin, typePanelMoreCoin::hint);
    // One press does two things: the notice goes away and the hint shop comes up in its place.
    notice.btnGet();
    Seconds(1.5);
    EXPECT_FALSE(notice.IsShown());
    EXPECT_TRUE(screen().panelBuyHint->IsShown());
}

// An empty balance and a positive one differ in wording, caption and picture.
INSTANTIATE_TEST_SUITE_P(Balances, NoticeTest,
                         ::testing::Values(NoticeCase{0, "You used up all your HINT !!!", "Check Shop", "ItemHint0"},
                                           NoticeCase{3, "You have 3 HINT !!!", "Get it now", "ItemHint"}));

TEST_F(ShopTest, NoticeClosesOnEscapeOnceOpen) {
    screen().OnHintCounterClick();
    // The notice has to be fully open before the key is sent.
    Seconds(1);
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Seconds(1);
    EXPECT_FALSE(screen().panelMoreHint->IsShown());
}

// The back key takes the shops' ways out, as their close buttons do.
TEST_F(ShopTest, BackKeyClosesTheHintShopAndThePenPanel) {
    screen().OnHintButtonClick();
    Seconds(1.5);
    ASSERT_TRUE(screen().panelBuyHint->IsShown());
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Seconds(1.5);
    EXPECT_FALSE(screen().panelBuyHint->IsShown());
    OpenPenShop();
    ASSERT_TRUE(screen().panelChangePen->activeSelf());
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Seconds(1.5);
    EXPECT_FALSE(screen().panelChangePen->activeSelf());
}

// The first three flags set up the pen; the other four are what its cell must show. In these cases
// a pen is pressable when received or unlocked, and carries the video mark when received but still
// locked. For example, GivenLocked is pressable with the mark, while PaidNotChosen is pressable
// without it.
struct CellCase {
    const char* name;
    bool receive, unlock, chosen;
    bool pressable, videoMark, inUse, unlockIcon;
};

class PenCellTest : public ShopTest, public ::testing::WithParamInterface<CellCase> {};

// Pen 3 in every state a cell can show.
TEST_P(PenCellTest, ShowsThePensState) {
    const CellCase& c = GetParam();
    pen(3).receive = c.receive;
    pen(3).unlock = c.unlock;
    // Pen 0 stands in as the chosen one when pen 3 is not, since some pen is always in use here.
    DataUser::CurrentPenUse(c.chosen ? 3 : 0);
    // Opened only after the pen's state is set, so the cell is built from it.
    OpenPenShop();
    PenItemUI& cell = Cell(3);
    EXPECT_EQ(cell.thisButton->interactable(), c.pressable);
    EXPECT_EQ(cell.equipButton->activeSelf(), c.videoMark);
    EXPECT_EQ(cell.useButton->activeSelf(), c.inUse);
    EXPECT_EQ(cell.selectedImage->activeSelf(), c.inUse);
    EXPECT_EQ(cell.icon->sprite, c.unlockIcon ? pen(3).unlockItem : pen(3).lockItem);
    // The pen's own ink draws the sample, faded while the pen is not the player's.
    auto* sample = cell.sample->gameObject().GetComponent<AutoDrawBasic>();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->lineRenderer, pen(3).skin);
    EXPECT_FLOAT_EQ(cell.sample->alpha, c.pressable ? 1.f : 0.35f);
}

// The last argument names each test after its case; GoogleTest accepts only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(
    States, PenCellTest,
    ::testing::Values(CellCase{"NotGiven", false, false, false, false, false, false, false},
                      CellCase{"GivenLocked", true, false, false, true, true, false, true},
                      CellCase{"GivenUnlocked", true, true, false, true, false, false, true},
                      CellCase{"GivenChosen", true, true, true, true, false, true, true},
                      // Paid for with coins: it stays the player's to pick.
                      CellCase{"PaidNotChosen", false, true, false, true, false, false, true},
                      CellCase{"PaidChosen", false, true, true, true, false, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopTest, CoinUnlockStoresThePenAtOnceAndRevealsIt) {
    OpenPenShop();
    screen().UnlockRandomPenGameMode();
    const int chosen = DataUser::CurrentPenUse();
    ASSERT_NE(chosen, 0);
    EXPECT_EQ(pen(chosen).pentype, PenType::Coin);
    EXPECT_TRUE(pen(chosen).unlock);
    // The new player's 600 coins less the price of 500.
    EXPECT_EQ(profile().coin, 100);
    // Stored before the reveal has finished: a game killed now keeps the pen.
    const nlohmann::json stored = Stored();
    EXPECT_EQ(stored["coin"], 100);
    EXPECT_EQ(stored["penUse"], chosen);
    // The stored flag is the reverse of the one in memory: penLock is false once the pen is
    // unlocked.
    EXPECT_FALSE(stored["listPenData"][chosen]["penLock"].get<bool>());
    // Buying does not mark the pen as received, so unlock alone must keep it usable after a
    // reload.
    EXPECT_FALSE(stored["listPenData"][chosen]["penReceive"].get<bool>());
    EXPECT_EQ(PlayerPrefs::GetInt(DataUser::CurrentPenUseKey), chosen);
    auto* reveal = engine::FindObjectOfType<PanelUnlockPen>(true);
    Seconds(1.5);
    // The reveal is under way at 1.5 s and over by 5 s.
    EXPECT_TRUE(reveal->IsRevealing());
    EXPECT_EQ(reveal->iconPen->sprite, pen(chosen).unlockItem);
    Seconds(3.5);
    EXPECT_FALSE(reveal->IsRevealing());
    // The cell and the drawing line are checked once the reveal has ended.
    EXPECT_TRUE(Cell(chosen).useButton->activeSelf());
    EXPECT_EQ(GameHandler::instance()->linePrefab, pen(chosen).skin);
}

// Each cell draws its sample stroke by stroke in its own ink, with the pen's sparks at the tip.
TEST_F(ShopTest, EveryCellDrawsItsSampleInItsOwnInk) {
    OpenPenShop();
    const auto& cells = PenUIManager::instance()->listPens;
    // Sample after sample; a finished one leaves its cell blank for a second.
    std::vector<int> mostPoints(cells.size(), 0);
    int mostFireSparks = 0;
    // 180 frames are three simulated seconds, enough for each sample to get past five points at
    // some time.
    for (int frame = 0; frame < 180; ++frame) {
        Frame();
        for (size_t i = 0; i < cells.size(); ++i) {
            mostPoints[i] = std::max(mostPoints[i], cells[i]->sample->gameObject().GetComponent<AutoDrawBasic>()->PointsDrawn());
        }
        // Cell 11 is the Fire pen, the one whose sparks are counted.
        for (const auto* sparks : Cell(11).sample->gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
            mostFireSparks = std::max(mostFireSparks, sparks->particleCount());
        }
    }
    for (size_t i = 0; i < cells.size(); ++i) {
        const PenItem& shown = *cells[i]->penItem;
        SCOPED_TRACE(shown.name);
        auto* sample = cells[i]->sample->gameObject().GetComponent<AutoDrawBasic>();
        EXPECT_GT(mostPoints[i], 5);
        EXPECT_EQ(sample->lineRenderer, shown.skin);
        EXPECT_EQ(sample->tempEffectPen, shown.effect);
        EXPECT_TRUE(sample->drawingSound.empty()) << "only the chosen pen's drawer is heard";
    }
    // Fire's sparks fly from its tip while a stroke is drawn.
    EXPECT_GT(mostFireSparks, 0);
}

// The chosen pen draws its samples at the top of the panel, captioned and heard.
TEST_F(ShopTest, ThePanelsDemonstrationDrawerShowsTheChosenPen) {
    // Received and unlocked, so the click below picks the pen directly with no video in between.
    pen(4).receive = pen(4).unlock = true;
    OpenPenShop();
    auto* drawer = engine::GameObject::Find("Canvas/PanelChangePen/Card/Preview/AutoDraw")->GetComponent<AutoDrawBasic>();
    ASSERT_NE(drawer, nullptr);
    // Before the click the drawer shows pen 0, the new player's pen, which proves that the click
    // changes it.
    EXPECT_EQ(drawer->lineRenderer, pen(0).skin);
    Cell(4).OnPenButtonClick();
    EXPECT_EQ(drawer->lineRenderer, pen(4).skin);
    EXPECT_EQ(drawer->drawingSound, "Pen_Marker");
    Seconds(1);
    EXPECT_GT(drawer->listLine.front()->positionCount(), 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(drawer->keywordText->text.rfind("This is the ", 0), 0u) << drawer->keywordText->text;
}

// The pens' names are shown in the player's language.
TEST_F(ShopTest, PenNamesAreTranslated) {
    struct Case {
        const char* language;
        int pen;
        const char* name;
    };
    for (const Case c : {Case{"English", 9, "Gold Glitter"}, Case{"Portuguese", 0, "Esferográfica"},
                         Case{"Japanese", 14, "にじ"}, Case{"Russian", 13, "Лёд"}}) {
        // Set before the shop opens, and the shop is closed after each case, so each language is
        // seen on a fresh opening.
        engine::Localization::SetCurrentLanguage(c.language);
        OpenPenShop();
        Frame();
        EXPECT_EQ(Cell(c.pen).penName->text, c.name) << c.language;
        screen().CloseChangePen();
        Seconds(1.5);
    }
    // The language is shared state. A failed EXPECT does not leave the test, so this line is still
    // reached.
    engine::Localization::SetCurrentLanguage("English");
}

TEST_F(ShopTest, EveryPenNameHasATextInEveryLanguage) {
    const std::vector<std::string> terms = engine::Localization::GetTermsList();
    for (std::string_view language : engine::Localization::InterfaceLanguages()) {
        engine::Localization::SetCurrentLanguage(language);
        for (const auto& shown : PenManager::instance()->listPens) {
            // Checks that the term exists at all, apart from whether it is translated.
            EXPECT_NE(std::find(terms.begin(), terms.end(), shown->nameTerm), terms.end()) << shown->nameTerm;
            const std::string text = engine::Localization::GetTranslation(shown->nameTerm);
            // A result equal to the term itself counts as a missing translation, just like an
            // empty one.
            EXPECT_FALSE(text.empty() || text == shown->nameTerm) << shown->nameTerm << " " << language;
        }
    }
    engine::Localization::SetCurrentLanguage("English");
}

// Escape takes the topmost thing only: the reveal of a bought pen (which ends with the pen in
// use), then the pen panel behind it; the reveal's own waits do nothing to a later reveal.
TEST_F(ShopTest, EscapeClosesTheRevealFirstAndThenThePenPanel) {
    // Pays for two unlocks at 500 each and leaves 100.
    profile().coin = 1100;
    OpenPenShop();
    auto* reveal = engine::FindObjectOfType<PanelUnlockPen>(true);
    screen().UnlockRandomPenGameMode();
    const int first = DataUser::CurrentPenUse();
    Seconds(1.5);
    ASSERT_TRUE(reveal->IsRevealing());
    engine::Input::QueueKey(engine::KeyCode::Escape);
    // A single frame is enough for the key to end the reveal, long before it would end by itself.
    Frame();
    EXPECT_FALSE(reveal->IsRevealing());
    EXPECT_TRUE(screen().panelChangePen->activeSelf());
    EXPECT_EQ(GameHandler::instance()->linePrefab, pen(first).skin);
    EXPECT_TRUE(Cell(first).useButton->activeSelf());
    // A second reveal is not cut short by the first one's wait.
    screen().UnlockRandomPenGameMode();
    // This reveal starts about 1.5 s after the first, so a leftover wait from the first would end
    // it about 1.5 s early. It must still be running at 2.5 s and finish by 4.5 s.
    Seconds(2.5);
    EXPECT_TRUE(reveal->IsRevealing());
    Seconds(2);
    EXPECT_FALSE(reveal->IsRevealing());
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Seconds(1.5);  // the panel leaves behind its transition
    EXPECT_FALSE(screen().panelChangePen->activeSelf());
    // Nothing is left to close on the bare play screen.
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Frame();
    // With nothing open, the key must not leave the play scene.
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), SectionSettings::GamePlayLevelMode);
}

TEST_F(ShopTest, CoinUnlockWithTooFewCoinsIsRefused) {
    // One coin below the price, the nearest balance that must be refused.
    profile().coin = 499;
    OpenPenShop();
    // Taken after the shop opens, so that anything opening it may store is not mistaken for a
    // purchase.
    const std::string stored = PlayerPrefs::GetString("data");
    screen().UnlockRandomPenGameMode();
    Seconds(3);
    EXPECT_EQ(profile().coin, 499);
    EXPECT_EQ(DataUser::CurrentPenUse(), 0);
    // Only pen 0 may be unlocked afterwards.
    for (const auto& item : PenManager::instance()->listPens) EXPECT_EQ(item->unlock, item->id == 0) << item->name;
    EXPECT_EQ(PlayerPrefs::GetString("data"), stored);
}

TEST_F(ShopTest, VideoUnlockPaysEvenWhenThePanelIsClosedAndStoresAtOnce) {
    // Received but still locked, which is the state where a click on the cell starts a video.
    pen(8).Receive();
    OpenPenShop();
    Cell(8).OnPenButtonClick();
    // The panel goes away while the video is still playing, so the unlock cannot depend on it
    // being open.
    screen().CloseChangePen();
    WatchVideo();
    Seconds(1);
    EXPECT_TRUE(pen(8).unlock);
    EXPECT_EQ(PlayerPrefs::GetInt(DataUser::CurrentPenUseKey), 8);
    const nlohmann::json stored = Stored();
    EXPECT_EQ(stored["penUse"], 8);
    EXPECT_FALSE(stored["listPenData"][8]["penLock"].get<bool>());
    EXPECT_EQ(GameHandler::instance()->linePrefab, pen(8).skin);
    // Opened again to see that the cells pick up an unlock made while they were hidden.
    OpenPenShop();
    EXPECT_TRUE(Cell(8).useButton->activeSelf());
    EXPECT_FALSE(Cell(8).equipButton->activeSelf());
}

TEST_F(ShopTest, APaidPenCanBeChosenAgainAfterSwitchingAway) {
    OpenPenShop();
    screen().UnlockRandomPenGameMode();
    const int paid = DataUser::CurrentPenUse();
    // Waits for the reveal to end before another pen is picked.
    Seconds(5);
    Cell(0).OnPenButtonClick();
    EXPECT_EQ(DataUser::CurrentPenUse(), 0);
    EXPECT_EQ(Stored()["penUse"], 0);
    // A bought pen is unlocked without being received; if only received pens could be pressed, it
    // would be lost after switching away.
    ASSERT_TRUE(Cell(paid).thisButton->interactable());
    Cell(paid).OnPenButtonClick();
    EXPECT_EQ(DataUser::CurrentPenUse(), paid);
    EXPECT_EQ(Stored()["penUse"], paid);
    EXPECT_TRUE(Cell(paid).useButton->activeSelf());
    EXPECT_EQ(GameHandler::instance()->linePrefab, pen(paid).skin);
}

// In Online play no counter takes a flying hint: the watched video still pays.
TEST_F(ShopTest, VideoHintWithoutACounterToFlyToIsAddedDirectly) {
    GameHandler::instance()->currentState = GameState::OnlineMode;
    const std::int64_t before = profile().hint;
    GameHandler::instance()->UpHint(1);
    // Its last half second is all the time given here, with no three seconds for an icon to fly as
    // in the hint shop test.
    WatchVideo();
    EXPECT_EQ(profile().hint, before + 1);
}

}  // namespace
