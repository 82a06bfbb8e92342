/*
 * Checks the online result screen from the ranking and the pay to the way back to the menu. Rank
 * and PlayerPay are tested directly on lists of entries; the scene tests hand such a list to
 * DataGamePlay, load the screen and step the virtual clock. The pay is in the profile from the
 * first frame, while the display follows in order: the icons fly, the surprise box may come, the
 * bar fills, and a level-up brings its gift. The profile lives on between openings within a test,
 * so each case sets the coins, experience or counts it relies on. Stored reads the saved copy,
 * which shows whether a change was also written.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chapter_screen_world.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/EngineServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/core/World.h"
#include "engine/platform/Localization.h"
#include "game/core/ComponentSlot.h"
#include "game/core/DataGamePlay.h"
#include "game/core/GameBootstrap.h"
#include "game/core/GameHandler.h"
#include "game/core/MainMenuController.h"
#include "game/core/RewardedVideo.h"
#include "game/core/SectionSettings.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/DataUser.h"
#include "game/economy/FlyViewManager.h"
#include "game/economy/LevelUpGift.h"
#include "game/economy/PanelSupriseBox.h"
#include "game/economy/PenManager.h"
#include "game/economy/PopupWinCoin.h"
#include "game/online/ChallengerUIManager.h"
#include "game/online/FlagResources.h"
#include "game/online/GameOverController.h"
#include "game/online/Users.h"
#include "game/services/ShowAds.h"
#include "game/sound/SoundController.h"
#include "scenes/SceneCatalog.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using Entries = std::vector<std::shared_ptr<Users>>;

// A video the test watches to the end, counting the asks.
class TestVideo : public engine::Component, public RewardedVideo {
public:
    int asked = 0;
    // Takes the slot in which the game looks for its rewarded video, so a press on a video button
    // ends up here.
    void Awake() override { ComponentSlot<RewardedVideo>::Register(this, *this); }
    // The reward is paid inside the call, as if the video had been watched at once.
    void ShowReward(std::function<void()> onReward) override {
        ++asked;
        onReward();
    }
};

// The coins icons, then the experience icons: each batch spawns, scatters and lands.
constexpr double kEarningsFlySeconds = 2.8;

// The player is known by isPlayer, not by name; several cases give the bosses the player's name to
// prove it.
std::shared_ptr<Users> Entry(const std::string& name, int score, bool player = false) {
    auto entry = std::make_shared<Users>();
    entry->nameUser = name;
    entry->score = score;
    entry->isPlayer = player;
    return entry;
}

// The player's entry first, then the bosses', as the play screen hands them over.
Entries Game(int player, std::vector<int> bosses, const std::string& bossName = "Boss") {
    // The player's place at the front matters for entries with equal scores, as the ranking cases
    // show.
    Entries entries{Entry("Me", player, true)};
    for (int score : bosses) entries.push_back(Entry(bossName, score));
    return entries;
}

std::vector<int> Scores(const Entries& ranked) {
    std::vector<int> scores;
    for (const auto& entry : ranked) scores.push_back(entry->score);
    return scores;
}

// The pay is 25, 20, 15 or 10 for the place plus 10 for each point: first with 6 points gets 25 +
// 60 = 85, and fourth with 0 gets 10.
TEST(GameOverRankingTest, ThePlayersPlaceAndPay) {
    struct Case {
        const char* what;
        Entries entries;
        std::vector<int> ranked;
        // Counted from 0, and empty when the result pays nothing.
        std::optional<std::size_t> place;
        std::int64_t amount;
    };
    // Equal scores don't simply keep their order. Me 3 with bosses 3, 5, 1 ends third, behind the
    // boss with the same score, yet with everyone at 0 the player stays first. A stable sort would
    // put the player second in the former case and break it. Pay needs four entries with the
    // player among them, so the last three cases give none.
    const std::vector<Case> cases = {
        {"first", Game(6, {5, 3, 1}), {6, 5, 3, 1}, 0, 25 + 60},
        {"second", Game(3, {5, 3, 1}), {5, 3, 3, 1}, 1, 20 + 30},
        {"third behind a boss with the same score", Game(3, {3, 5, 1}), {5, 3, 3, 1}, 2, 15 + 30},
        {"fourth", Game(0, {2, 4, 1}), {4, 2, 1, 0}, 3, 10},
        {"all at zero: the player stays first", Game(0, {0, 0, 0}), {0, 0, 0, 0}, 0, 25},
        {"bosses named like the player are not paid", Game(2, {5, 4, 3}, "Me"), {5, 4, 3, 2}, 3, 10 + 20},
        {"fewer than four entries", Game(9, {1, 2}), {9, 2, 1}, std::nullopt, 0},
        {"no result", {}, {}, std::nullopt, 0},
        {"no player among the entries", Entries{Entry("Me", 4), Entry("B", 3), Entry("C", 2), Entry("D", 1)},
         {4, 3, 2, 1}, std::nullopt, 0},
    };
    // Taken by value, because Rank reorders the list in place.
    for (Case c : cases) {
        GameOverController::Rank(c.entries);
        EXPECT_EQ(Scores(c.entries), c.ranked) << c.what;
        const auto pay = GameOverController::PlayerPay(c.entries);
        // Once both sides agree here, a pay that exists also guarantees a place, so reading
        // c.place below is valid.
        ASSERT_EQ(pay.has_value(), c.place.has_value()) << c.what;
        if (!pay) continue;
        EXPECT_EQ(pay->place, *c.place) << c.what;
        EXPECT_EQ(pay->amount, c.amount) << c.what;
        EXPECT_TRUE(c.entries[pay->place]->isPlayer) << c.what;
    }
}

// The result screen opened the way the play screen opens it, on the virtual clock.
class GameOverSceneTest : public ChapterScreenWorldTest {
protected:
    // Input is static and outlives the world, so keys and screen size must not leak into the next
    // test.
    ~GameOverSceneTest() override { engine::Input::Reset(); }

    // The order counts: services and scenes have to be registered before anything is loaded, and
    // GameHandler has an instance only once the game-wide objects exist.
    void SetUp() override {
        engine::Input::Reset();
        engine::Input::SetScreenSize(1080, 1920);
        engine::EngineServices::Install(world());
        scenes::RegisterAll();
        GameBootstrap::CreateGameWideObjects();
        Frame();
        GameHandler::instance()->currentState = GameState::OnlineMode;
    }

    // Each call with entries counts as a newly finished game and is paid anew. Loading the
    // GameOver scene directly instead opens the same result again. No value removes the result
    // holder altogether, whereas an empty list keeps the holder but leaves it without a result.
    void OpenWith(std::optional<Entries> entries) {
        if (entries) {
            DataGamePlay::instance()->SaveDataGamePlay();
            DataGamePlay::instance()->listDataGP = *entries;
        } else {
            engine::Destroy(&DataGamePlay::instance()->gameObject());
        }
        world().LoadSceneImmediately(SectionSettings::GameOver);
        Frame();
    }
    // Invokes the handler directly, so the visibility that a real press would need is checked here
    // by hand.
    void Click(const std::string& path) {
        GameObject* object = GameObject::Find(path);
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->activeInHierarchy()) << path;
        object->GetComponent<engine::Button>()->onClick.Invoke();
    }
    float Bar() { return GameObject::Find("Canvas/ExperienceBar")->GetComponent<engine::Slider>()->value(); }
    // The format is checked as well, because another kind of full-screen ad would also be reported
    // as showing.
    bool InterstitialShowing() {
        auto ad = ShowAds::Instance()->provider().ShowingFullScreen();
        return ad && ad->format() == HouseAd::Format::Interstitial;
    }

    // A reference to the live profile: assigning through it changes what the game itself uses.
    DataOfUser& profile() { return *PenManager::instance()->dataOfUser; }
    // Parsed afresh from PlayerPrefs on each call, so it shows only what has really been saved.
    static DataOfUser Stored() {
        return DataOfUser::FromJData(nlohmann::ordered_json::parse(PlayerPrefs::GetString(DataUser::DataKey)));
    }
    GameOverController& screen() { return *GameOverController::instance(); }
    // The object must be active, since Find returns null for a hidden one; other tests use that
    // null to check that something is hidden.
    std::string Text(const std::string& path) { return GameObject::Find(path)->GetComponent<engine::Text>()->text; }
};

TEST_F(GameOverSceneTest, TheTableRanksTheEntriesAndMarksThePlayersRowOnly) {
    OpenWith(Game(3, {5, 3, 1}, "Me"));
    // All four rows read Me and two of them show 3, so neither name nor score can tell where the
    // mark belongs. Only the player's own entry, ranked second, may carry it.
    const std::vector<std::pair<std::string, bool>> rows = {{"5", false}, {"3", true}, {"3", false}, {"1", false}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string row = "Canvas/Ranking/Row" + std::to_string(r + 1);
        EXPECT_EQ(Text(row + "/Score"), rows[r].first) << row;
        EXPECT_EQ(Text(row + "/Name"), "Me") << row;
        // The mark is reached through the row's transform because it is inactive in three rows,
        // where GameObject::Find would not return it.
        EXPECT_EQ(GameObject::Find(row)->transform().Find("PlayerMark")->gameObject().activeSelf(), rows[r].second) << row;
    }
}

TEST_F(GameOverSceneTest, ThePayGoesIntoTheProfileOnceAndIsStoredAtOnce) {
    const std::int64_t coins = profile().coin;
    profile().exp = 100;
    // First place with 4 points pays 25 + 40 = 65, added to the coins and to the experience alike.
    OpenWith(Game(4, {1, 2, 3}));
    EXPECT_EQ(profile().coin, coins + 65);
    EXPECT_EQ(profile().exp, 165);
    EXPECT_EQ(profile().playCountGift, 1);
    EXPECT_EQ(profile().playCountRate, 1);
    const DataOfUser stored = Stored();
    EXPECT_EQ(stored.coin, coins + 65) << "a game closed on this screen keeps its pay";
    EXPECT_EQ(stored.exp, 165);
    EXPECT_EQ(Text("Canvas/CoinEarned/Text"), "You earned 65");

    // Loaded directly rather than through OpenWith, so that the holder still carries the result
    // that has been paid.
    world().LoadSceneImmediately(SectionSettings::GameOver);
    Frame();
    EXPECT_EQ(profile().coin, coins + 65) << "the same result opened again pays nothing more";
    EXPECT_EQ(profile().playCountGift, 1);
}

TEST_F(GameOverSceneTest, ExperienceLevelsUpOnceAGameAndTheRestWaitsForTheNext) {
    profile().exp = 480;
    profile().level = 3;
    OpenWith(Game(2, {1, 0, 0}));  // first place: 25 + 20 = 45
    EXPECT_EQ(profile().level, 4);
    // A level takes 500: 480 + 45 = 525 gives level 4 and leaves 25.
    EXPECT_EQ(profile().exp, 25);
    EXPECT_EQ(Stored().level, 4) << "the level is stored with the pay";
    EXPECT_TRUE(screen().doneLevelUp());
    EXPECT_EQ(Text("Canvas/Level"), "Lv. 3") << "the new level shows once the bar is full";
    // The old 480 of 500. The profile is ahead of the display, which catches up when the bar
    // moves.
    EXPECT_FLOAT_EQ(Bar(), 0.96f);

    // Two bars' worth: one level and its gift now, the next level and its gift in the next game.
    profile().exp = 990;
    OpenWith(Game(1, {0, 0, 0}));  // 25 + 10 = 35
    EXPECT_EQ(profile().level, 5);
    // 990 + 35 = 1025, and a single level takes off 500, leaving 525, which is more than a full
    // bar. The next game makes it 560 and takes the second level, leaving 60.
    EXPECT_EQ(profile().exp, 525);
    EXPECT_TRUE(screen().doneLevelUp());
    OpenWith(Game(1, {0, 0, 0}));
    EXPECT_EQ(profile().level, 6);
    EXPECT_EQ(profile().exp, 60);
    EXPECT_TRUE(screen().doneLevelUp());
}

// The Online gift is free: the bar fills, the level shows, the gift is claimed without a video,
// and the bar moves to what is left once the panel has gone.
TEST_F(GameOverSceneTest, ALevelUpBringsTheFreeGiftAndTheBarMovesOnAfterIt) {
    auto* video = GameObject::Create("Video")->AddComponent<TestVideo>();
    // OpenWith loads a scene, which would otherwise destroy the video before the gift could ask
    // for it.
    engine::DontDestroyOnLoad(&video->gameObject());
    profile().exp = 480;
    profile().level = 3;
    OpenWith(Game(2, {1, 0, 0}));
    // The icons land first, and only then does the bar fill and open the gift.
    Seconds(kEarningsFlySeconds + 1.6);
    ASSERT_TRUE(screen().panelLevelUpClone) << "the gift opens as the bar fills";
    EXPECT_EQ(Text("Canvas/Level"), "Lv. 4");
    EXPECT_FLOAT_EQ(Bar(), 0);
    auto* gift = screen().panelLevelUpClone->GetComponent<LevelUpGift>();
    EXPECT_TRUE(gift->getItOnline->activeSelf());
    EXPECT_FALSE(gift->getItOffline->activeSelf()) << "no video mark on the Online claim";
    // Replaces the random roll, so the gift is known: 50 gives one hint, and the next test uses 85
    // for two.
    gift->percent = 50;  // a roll for one hint
    const std::int64_t hints = profile().hint;
    Click("Canvas/Panels/PanelLevelUp/ButtonGetIt");
    EXPECT_EQ(profile().hint, hints + 1);
    EXPECT_EQ(video->asked, 0);
    Seconds(1 + 0.5 + 0.1);  // the burst, then the curtain closes over the panel
    EXPECT_FALSE(screen().panelLevelUpClone);
    Seconds(1.5);
    // The 25 left over from 525, out of 500. The bar stood at 0 while the panel was up.
    EXPECT_FLOAT_EQ(Bar(), 0.05f);
    EXPECT_TRUE(screen().checkUpValueAfterLevelUp);
}

// The Online pen gift is the pen in hand from the moment it shows: Escape takes it, so the
// player never holds a pen that is not theirs.
TEST_F(GameOverSceneTest, EscapeOnTheFreeGiftTakesItAndTheScreenStays) {
    profile().exp = 480;
    OpenWith(Game(2, {1, 0, 0}));
    Seconds(kEarningsFlySeconds + 1.6);
    ASSERT_TRUE(screen().panelLevelUpClone);
    screen().panelLevelUpClone->GetComponent<LevelUpGift>()->percent = 85;  // a roll for two hints
    const std::int64_t hints = profile().hint;
    // The key is only queued here; the screen handles it during the next frame.
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Frame();
    EXPECT_EQ(profile().hint, hints + 2);
    Seconds(1.7);
    EXPECT_FALSE(screen().panelLevelUpClone);
    // One press may do one thing only: the Escape that takes the gift must not also leave the
    // screen.
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), SectionSettings::GameOver);
}

// The box comes in the game that brings the count to timeOfSupriseBox, and in no other.
TEST_F(GameOverSceneTest, TheSurpriseBoxComesInTheGameThatBringsTheCountToItsNumberOnly) {
    struct Case {
        const char* what;
        // Opening the screen adds one, so 2 before makes 3, the number that brings the box. From 3
        // on the count has passed it, and the box stays away.
        std::int32_t gamesBefore;
        bool samePaidResult;
        bool box;
    };
    const std::vector<Case> cases = {
        {"the game before", 0, false, false},
        {"the game that reaches the number", 2, false, true},
        {"the same result opened again", 2, true, false},
        {"the games after", 3, false, false},
        {"long after", 40, false, false},
    };
    for (const Case& c : cases) {
        profile().playCountGift = c.gamesBefore;
        OpenWith(Game(1, {0, 0, 0}));
        if (c.samePaidResult) {
            // The first opening has raised the count to 3. Opening again pays and counts nothing,
            // and a count of 3 alone must not bring the box.
            world().LoadSceneImmediately(SectionSettings::GameOver);
            Frame();
        }
        // The box waits until the earnings have landed, so checking earlier would find none in any
        // case.
        Seconds(kEarningsFlySeconds);
        EXPECT_EQ(static_cast<bool>(screen().panelSupriseBoxClone), c.box) << c.what;
        EXPECT_EQ(screen().supriseBoxOffered(), c.box) << c.what;
    }
}

TEST_F(GameOverSceneTest, TheBarWaitsForTheSurpriseBoxAndMovesOnceItIsDeclined) {
    profile().playCountGift = 2;
    profile().exp = 100;
    OpenWith(Game(2, {0, 0, 0}));  // 45
    // Four seconds beyond the flight are far more than the bar needs, so a bar still at 100 of 500
    // is really waiting.
    Seconds(kEarningsFlySeconds + 4);
    ASSERT_TRUE(screen().panelSupriseBoxClone);
    EXPECT_FLOAT_EQ(Bar(), 0.2f) << "the bar waits while the box is up";
    Click("Canvas/Panels/PanelSupriseBox/NoThank");
    Seconds(0.6);
    EXPECT_FALSE(screen().panelSupriseBoxClone);
    Seconds(0.5 + 2);
    // First place with 2 points pays 45, and 145 of 500 is 0.29.
    EXPECT_FLOAT_EQ(Bar(), 0.29f);
    EXPECT_EQ(Stored().playCountGift, 3) << "the count is stored: the box never comes again";
}

// Escape takes the topmost way out: the box first, then the screen itself.
TEST_F(GameOverSceneTest, EscapeClosesTheBoxFirstThenLeavesForTheMenu) {
    PlayerPrefs::SetInt(MainMenuController::FirstOpent, 1);
    // One game short of the number, so this opening brings the box that the first Escape has to
    // close.
    profile().playCountGift = 2;
    OpenWith(Game(1, {0, 0, 0}));
    Seconds(kEarningsFlySeconds);
    ASSERT_TRUE(screen().panelSupriseBoxClone);
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Seconds(0.7);
    EXPECT_FALSE(screen().panelSupriseBoxClone);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), SectionSettings::GameOver);
    Seconds(0.5);
    engine::Input::QueueKey(engine::KeyCode::Escape);
    Seconds(1.5);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), SectionSettings::MainMenu);
}

// The pay is in the profile from the first frame; the icons only count the coin label up.
TEST_F(GameOverSceneTest, TheEarnedCoinsFlyIntoTheCounterWithoutBeingPaidTwice) {
    profile().coin = 1000;
    OpenWith(Game(4, {1, 2, 3}));  // 65
    EXPECT_EQ(profile().coin, 1065);
    // The label still shows the coins from before the game, while the profile already holds the
    // pay.
    EXPECT_EQ(Text("Canvas/TopBar/Coins/Value"), "1000");
    EXPECT_GT(FlyViewManager::instance()->listFlyObj.size(), 0u);
    Seconds(kEarningsFlySeconds);
    EXPECT_EQ(Text("Canvas/TopBar/Coins/Value"), "1065");
    EXPECT_EQ(profile().coin, 1065);
    EXPECT_EQ(Stored().coin, 1065);
    EXPECT_TRUE(GameObject::Find("Canvas/CoinX4")->activeInHierarchy()) << "the coins video is offered once they landed";
}

TEST_F(GameOverSceneTest, TheCoinsVideoPaysFourTimesTheGamesCoinsOnce) {
    auto* video = GameObject::Create("Video")->AddComponent<TestVideo>();
    // Without this the scene loaded by OpenWith would take the video away.
    engine::DontDestroyOnLoad(&video->gameObject());
    profile().coin = 1000;
    OpenWith(Game(4, {1, 2, 3}));  // 65
    EXPECT_EQ(GameObject::Find("Canvas/CoinX4"), nullptr) << "hidden while the earnings fly";
    Seconds(kEarningsFlySeconds);
    Click("Canvas/CoinX4");
    Frame();
    // The 65 were paid when the screen opened, so the video adds only the other three shares, 195,
    // for a total of 1260.
    EXPECT_EQ(profile().coin, 1000 + 4 * 65);
    EXPECT_EQ(Stored().coin, 1000 + 4 * 65);
    EXPECT_EQ(Text("Canvas/CoinEarned/Text"), "You earned 260");
    EXPECT_EQ(GameObject::Find("Canvas/CoinX4"), nullptr);
    // Called directly because the button is hidden by now and Click would fail on it. A second
    // call must neither ask for a video nor pay.
    screen().OnCoinX4Click();
    Frame();
    EXPECT_EQ(video->asked, 1) << "one video per game";
    Seconds(1.5);
    EXPECT_EQ(Text("Canvas/TopBar/Coins/Value"), "1260");
}

// From the fifth won chapter level, an interstitial is asked for as the screen opens and as it
// leaves (the ad layer still keeps them 30 s apart).
TEST_F(GameOverSceneTest, TheInterstitialFollowsFromTheFifthWonLevel) {
    PlayerPrefs::SetInt(MainMenuController::FirstOpent, 1);
    for (int lastWon : {4, 5}) {
        SectionSettings::LastWinLevel(lastWon);
        // Moves past the 30 s that the ad layer keeps between two interstitials, so the ad of the
        // pass before can't hold this one back.
        AdSeconds(31);
        ShowAds::Instance()->settimeshowad(-1);
        OpenWith(Game(1, {0, 0, 0}));
        AdSeconds(0.1);
        EXPECT_EQ(InterstitialShowing(), lastWon > 4) << lastWon << " won levels, opening";
        if (InterstitialShowing()) ShowAds::Instance()->CloseFullScreenAd();
        AdSeconds(1);
        // Leaving follows the opening by about a second, well within the 30 s spacing, so the show
        // time is set back by hand once more.
        ShowAds::Instance()->settimeshowad(-1);
        screen().BackToMenu();
        AdSeconds(0.6);
        EXPECT_EQ(InterstitialShowing(), lastWon > 4) << lastWon << " won levels, leaving";
        if (InterstitialShowing()) ShowAds::Instance()->CloseFullScreenAd();
        AdSeconds(0.1);
    }
}

// The game's sounds on the headless audio device from the start of the run.
class GameOverSoundTest : public GameOverSceneTest {
protected:
    // Sound has to be on before the base set-up, which creates the game-wide objects that play it.
    void SetUp() override {
        EnableSound();
        GameOverSceneTest::SetUp();
    }
};

TEST_F(GameOverSoundTest, TheResultSoundPlaysWithTheBarAndTheLevelUpSoundWithTheLevel) {
    SoundController& sound = *SoundController::instance();
    // Looks through all sources, since any of them may have been given the clip; a source without
    // a clip is passed over.
    auto playing = [&sound](const std::string& name) {
        for (auto* source : sound.audioSources)
            if (source->clip() && source->clip()->name() == name && source->IsPlaying()) return true;
        return false;
    };
    OpenWith(Game(1, {0, 0, 0}));
    Seconds(kEarningsFlySeconds);
    EXPECT_TRUE(playing("Online_resault"));
    EXPECT_FALSE(playing("SFX_LEVELUP"));

    // 490 + 35 = 525 passes the 500 of a level, so this game ends with the level-up sound that the
    // first one must not play.
    profile().exp = 490;
    OpenWith(Game(1, {0, 0, 0}));
    Seconds(kEarningsFlySeconds + 1.6);
    EXPECT_TRUE(playing("SFX_LEVELUP"));
}

TEST_F(GameOverSceneTest, WithoutAFinishedGameNothingIsPaidAndTheWayBackStays) {
    // Three ways of having no result: no holder at all, a holder with an empty list, and two
    // entries where pay needs four.
    for (const std::optional<Entries>& result : {std::optional<Entries>{}, std::optional<Entries>{Entries{}},
                                                 std::optional<Entries>{Game(7, {1})}}) {
        // A copy, because profile() returns a reference that would change along with the screen.
        const DataOfUser before = profile();
        OpenWith(result);
        EXPECT_EQ(profile().coin, before.coin);
        EXPECT_EQ(profile().exp, before.exp);
        EXPECT_EQ(profile().playCountGift, before.playCountGift);
        EXPECT_EQ(GameObject::Find("Canvas/CoinEarned/Text"), nullptr) << "no pay line";
        EXPECT_TRUE(GameObject::Find("Canvas/BackToMenu")->activeInHierarchy());
        // The first case destroyed the holder, and the next OpenWith needs one to put its entries
        // in.
        if (!DataGamePlay::instance()) GameObject::Create("DataGamePlay")->AddComponent<DataGamePlay>();
    }
}

TEST_F(GameOverSceneTest, BackToMenuClosesTheCurtainDropsTheResultAndOpensTheMenu) {
    PlayerPrefs::SetInt(MainMenuController::FirstOpent, 1);  // the menu stays open after a first launch
    OpenWith(Game(1, {0, 0, 0}));
    Seconds(1);
    // Invoked without letting time pass, so the next check sees the scene as it is at the moment
    // of the press.
    GameObject::Find("Canvas/BackToMenu")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), SectionSettings::GameOver) << "the curtain closes first";
    Seconds(1.5);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), SectionSettings::MainMenu);
    ASSERT_NE(DataGamePlay::instance(), nullptr) << "the menu makes a fresh result holder";
    EXPECT_TRUE(DataGamePlay::instance()->listDataGP.empty()) << "the finished game's result is gone";
    EXPECT_EQ(Stored().coin, profile().coin);
}

// On the window shapes players have, every button is on screen, large enough for a thumb and
// clear of the banner's strip along the bottom.
TEST_F(GameOverSceneTest, EveryButtonIsLargeEnoughToPressAndClearOfTheBanner) {
    // Measured on the 1080 by 1920 reference canvas, not in window pixels.
    constexpr float kBannerStrip = 170, kLeast = 120;
    const std::vector<std::pair<int, int>> shapes = {{1080, 1920}, {540, 960}, {720, 1280}, {1080, 2400}, {1440, 1920}};
    for (const auto& [width, height] : shapes) {
        // Set before the screen opens, so that it is laid out for this shape from its first frame.
        engine::Input::SetScreenSize(width, height);
        profile().playCountGift = 10;  // long past the surprise box
        OpenWith(Game(1, {0, 0, 0}));
        Seconds(kEarningsFlySeconds);
        const engine::Vec2 screen{float(width), float(height)}, reference{1080, 1920};
        // Converts reference units to window pixels: at 540 by 960 the factor is 0.5, so a button
        // needs 60 pixels and the banner strip takes 85.
        const float pixel =
            engine::Canvas::ScaleFactorFor(screen, reference, engine::Canvas::MatchKeepingReferenceWhole(screen, reference));
        int buttons = 0;
        for (engine::Button* button : GameObject::Find("Canvas")->GetComponentsInChildren<engine::Button>()) {
            const engine::Rect r = engine::Canvas::ScreenRect(button->transform());
            const std::string where = button->gameObject().name() + " at " + std::to_string(width) + "x" + std::to_string(height);
            ++buttons;
            // Half a pixel of slack for scaled sizes that don't come out whole.
            EXPECT_GE(r.width, kLeast * pixel - 0.5f) << where;
            EXPECT_GE(r.height, kLeast * pixel - 0.5f) << where;
            EXPECT_GE(r.y, kBannerStrip * pixel) << where;
            EXPECT_GE(r.x, 0) << where;
            EXPECT_LE(r.x + r.width, width) << where;
        }
        // The exact count keeps the loop from passing with no buttons, and makes a newly added
        // button show up here.
        EXPECT_EQ(buttons, 2) << "the way back and the coins video";
    }
}

// The last game's score on the menu, in the player's language; the stored English wording stays.
TEST_F(GameOverSceneTest, TheLastScoreLabelShowsTheStoredScoreInTheCurrentLanguage) {
    struct Case {
        const char* language;
        const char* stored;
        const char* shown;
    };
    // Only the two known English wordings are translated, with the number carried over; any other
    // stored text is shown as it is.
    const std::vector<Case> cases = {
        {"English", "Score last time: 7", "Score last time: 7"},
        {"English", "Score last match: 0", "Score last match: 0"},
        {"Vietnamese", "Score last time: 7", "Điểm lần trước: 7"},
        {"Japanese", "Score last match: 0", "前の試合のスコア: 0"},
        {"Russian", "something else", "something else"},
    };
    for (const Case& c : cases) {
        engine::Localization::SetCurrentLanguage(c.language);
        EXPECT_EQ(ChallengerUIManager::Shown(c.stored), c.shown) << c.language << ": " << c.stored;
    }
    // The current language is shared by the whole test run, so it is put back for the tests that
    // follow.
    engine::Localization::SetCurrentLanguage("English");
}

}  // namespace

namespace {

// With DOODLE_LAYOUT_SHOTS set to a folder, the screen as a winner, as fourth, at the level-up
// with its gift and with the surprise box, in English and Vietnamese, written there for a look.
class GameOverLooksTest : public GameOverSceneTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Both the saved setting and the running language were changed by the test, so both are put
    // back.
    void TearDown() override {
        SectionSettings::CurrentLanguage("English");
        engine::Localization::SetCurrentLanguage("English");
    }
    // The player from Vietnam and three bosses with their names and flags.
    static Entries Named(Entries entries) {
        const auto flags = FlagResources::Load();
        const std::vector<std::pair<std::string, std::string>> people = {
            {"Linh", "VN"}, {"Hiroshi", "JP"}, {"Greta", "DE"}, {"Jake", "US"}};
        // Names go by position before the ranking, so entry 0, the player, becomes Linh. Lists
        // shorter or longer than four are fine. The entries are shared pointers, so the caller's
        // objects change too.
        for (std::size_t i = 0; i < entries.size() && i < people.size(); ++i) {
            entries[i]->nameUser = people[i].first;
            // A country without a picture leaves the entry's flag as it was.
            if (const FlagPicture* flag = flags->Find(people[i].second)) entries[i]->flag = *flag;
        }
        return entries;
    }

    void Shot(const std::string& name) {
        const char* folder = std::getenv("DOODLE_LAYOUT_SHOTS");
        // Without the folder no picture is drawn, and the test still checks its expectations.
        if (!folder) return;
        auto renderer = engine::Renderer::CreateSoftware(1080, 1920);
        renderer->RenderFrame(world());
        // The language is part of the name, for example gameover_winner_English.png, so the two
        // runs don't overwrite each other.
        renderer->WritePng(std::filesystem::path(folder) / ("gameover_" + name + "_" + GetParam() + ".png"));
    }
};

TEST_P(GameOverLooksTest, WinnerFourthLevelUpGiftAndBox) {
    SectionSettings::CurrentLanguage(GetParam());
    engine::Localization::SetCurrentLanguage(GetParam());
    OpenWith(Named(Game(7, {5, 3, 1})));
    // At 0.7 s and again at 1.4 s the icons are still within their 2.8 s flight; three seconds
    // later they have landed.
    Seconds(0.7);
    Shot("winner_scatter");
    Seconds(0.7);
    Shot("winner_flying");
    Seconds(3);
    Shot("winner");
    EXPECT_TRUE(GameObject::Find("Canvas/TitleWon")->activeInHierarchy());

    // One point against 4, 6 and 2 puts the player last, so the plain title shows instead of the
    // winner's.
    OpenWith(Named(Game(1, {4, 6, 2})));
    Seconds(kEarningsFlySeconds + 2.5);
    Shot("fourth");
    EXPECT_TRUE(GameObject::Find("Canvas/Title")->activeInHierarchy());

    // First place with 3 points pays 55, and 470 + 55 = 525 is enough for a level.
    profile().exp = 470;
    profile().playCountGift = 10;  // long past the box
    OpenWith(Named(Game(3, {2, 1, 0})));
    // Caught shortly before the bar is full, which the gift tests allow 1.6 s for; the wait after
    // it brings up the panel.
    Seconds(kEarningsFlySeconds + 1.2);
    Shot("levelup_filling");
    Seconds(1.5);
    ASSERT_TRUE(screen().panelLevelUpClone);
    Shot("levelup_gift");

    // This opening raises the count to 3, the number that brings the box.
    profile().playCountGift = 2;
    OpenWith(Named(Game(2, {4, 1, 0})));
    Seconds(kEarningsFlySeconds + 4);
    ASSERT_TRUE(screen().panelSupriseBoxClone);
    Shot("surprise_box");
}

// Runs the whole walk once for each language; the value is both the language to set and a part of
// the picture names.
INSTANTIATE_TEST_SUITE_P(Languages, GameOverLooksTest, ::testing::Values("English", "Vietnamese"));

}  // namespace
