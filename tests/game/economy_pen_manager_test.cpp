/*
 * Tests the pens from their resource list through the stored profile to the stroke and tip effect
 * the game handler uses. A fixture writes a profile to the preferences, creates the game-wide
 * objects that load it, and keeps pointers to the pen manager and the live profile. A second
 * fixture adds fake sound, panel and counter screens for buying pens with coins. Many tests
 * compare the live profile with the stored JSON, since a change to one does not by itself mean a
 * change to the other.
 */
#include <gtest/gtest.h>

#include <set>

#include "core_test_fakes.h"
#include "core_test_world.h"
#include "engine/core/Template.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"
#include "engine/platform/Resources.h"
#include "game/core/GameBootstrap.h"
#include "game/core/GameHandler.h"
#include "game/economy/DataUser.h"
#include "engine/graphics/LineRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "game/economy/GiftPens.h"
#include "game/economy/PenEquippedNotice.h"
#include "game/economy/PenManager.h"
#include "engine/ui/Image.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

class PenManagerTest : public GameWorldTest {
protected:
    // Starts the game on a stored profile given as a change of the new-player one.
    template <class Change>
    void StartWith(Change change) {
        // The profile must be in the preferences before the game-wide objects are created, because
        // they read it as they start. Beginning from the new-player profile means a test states
        // just the values it cares about.
        DataOfUser stored = DataOfUser::NewPlayer();
        change(stored);
        PlayerPrefs::SetString("data", stored.GetJData().dump());
        GameBootstrap::CreateGameWideObjects();
        pens = PenManager::instance();
        // A raw pointer into the profile that the manager holds; a Restart followed by another
        // StartWith replaces both pointers.
        profile = pens->dataOfUser.get();
    }
    void StartNew() {
        StartWith([](DataOfUser&) {});
    }
    PenManager* pens = nullptr;
    DataOfUser* profile = nullptr;
};

TEST_F(PenManagerTest, PenListHasFifteenDistinctPensWithIconsAndLooks) {
    auto resources = PenResources::Load();
    ASSERT_EQ(resources->listPens.size(), 15u);
    std::set<std::string> names;
    std::set<PenType> kinds;
    for (size_t i = 0; i < resources->listPens.size(); ++i) {
        const PenItem& pen = *resources->listPens[i];
        // An id equals the position in the list. Other tests rely on this when they use an id as
        // an index.
        EXPECT_EQ(pen.id, static_cast<int>(i));
        // insert reports false in `second` for a name already in the set, so a duplicate fails at
        // the pen that repeats it.
        EXPECT_TRUE(names.insert(pen.name).second) << pen.name;
        kinds.insert(pen.pentype);
        EXPECT_TRUE(pen.stroke.contains("width") && pen.stroke.contains("color")) << pen.name;
        const auto& style = pen.stroke["style"];
        // A style is either the name of a resource, which must exist, or an inline object, which
        // must have at least one layer.
        EXPECT_TRUE(style.is_string() ? engine::Resources::Exists(style.get<std::string>()) : !style["layers"].empty())
            << pen.name;
        EXPECT_FALSE(engine::Resources::ResolveImage(pen.lockItem).empty()) << pen.lockItem;
        EXPECT_FALSE(engine::Resources::ResolveImage(pen.unlockItem).empty()) << pen.unlockItem;
        // A pen has an effect template exactly when its data describes a tip effect, so a null
        // effect means drawing without sparks.
        EXPECT_EQ(pen.effect != nullptr, pen.tipEffect.is_object()) << pen.name;
    }
    EXPECT_EQ(kinds.size(), 3u);
}

TEST_F(PenManagerTest, StrokesAndTipEffectsMadeFromAPenLookLikeThePen) {
    auto resources = PenResources::Load();
    std::vector<int> dressed;
    // The hook is static and captures a local vector by reference. It is cleared right after the
    // one stroke is made, so that no later stroke can call it once the vector is gone.
    PenResources::dressStroke = [&](GameObject&, const PenItem& pen) { dressed.push_back(pen.id); };
    const PenItem& rainbow = *resources->listPens[14];
    GameObject* stroke = engine::Instantiate(rainbow.skin);
    PenResources::dressStroke = nullptr;
    auto* line = stroke->GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->width(), rainbow.stroke["width"].get<float>());
    ASSERT_EQ(line->style().layers.size(), rainbow.stroke["style"]["layers"].size());
    EXPECT_EQ(line->style().layers[0].colorMode, engine::PenLayer::ColorMode::Rainbow);
    EXPECT_GT(line->style().layers[0].hueSpeed, 0.0f) << "the rainbow moves along the stroke";
    // The hook ran once, for this pen, when the stroke was instantiated.
    EXPECT_EQ(dressed, std::vector<int>{14});

    auto* sparks = engine::Instantiate(rainbow.effect)->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->texture, "sparkle");
    EXPECT_TRUE(sparks->simulateInWorldSpace);
    // Particles appear over time, so some frames must pass before they are counted.
    Frame(30);
    EXPECT_GT(sparks->particleCount(), 0);
    EXPECT_EQ(resources->listPens[0]->effect, nullptr) << "the ballpoint draws without sparks";
}

TEST_F(PenManagerTest, StoredPenListIsJoinedByPositionWhateverItsLength) {
    struct Case {
        size_t storedPens;
        size_t afterLoad;
    };
    // With 3 stored pens, places 0 to 2 keep their state and 3 to 14 are filled in as for a new
    // player. With 17 the two extra entries stay in the profile though the game has 15 pens.
    for (const Case& c : {Case{3, 15}, Case{0, 15}, Case{17, 17}}) {
        // Each case starts the game anew on an empty in-memory store, so no profile carries over
        // from the case before.
        Restart();
        PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
        StartWith([&](DataOfUser& stored) {
            stored.listPenData.clear();
            for (size_t i = 0; i < c.storedPens; ++i) stored.listPenData.push_back({int(i), true, false});
        });
        ASSERT_EQ(pens->listPens.size(), 15u);
        EXPECT_EQ(profile->listPenData.size(), c.afterLoad) << c.storedPens;
        for (size_t i = 0; i < 15; ++i) {
            const bool known = i < c.storedPens;
            // A new player can use pen 0, so it comes out unlocked even when the stored list is
            // empty.
            const bool newPlayerUsable = i == 0;
            EXPECT_EQ(pens->listPens[i]->unlock, known || newPlayerUsable) << c.storedPens << " pen " << i;
            EXPECT_EQ(pens->listPens[i]->receive, known || newPlayerUsable) << c.storedPens << " pen " << i;
            EXPECT_EQ(profile->listPenData[i].id, int(i));
        }
    }
}

TEST_F(PenManagerTest, LoadPenAppliesThePenInUseOrPenZeroWhenItNamesNoPen) {
    struct Case {
        int penUse;
        int applied;
    };
    // 99 lies past the end of the list and -1 before it; both fall back to pen 0.
    for (const Case& c : {Case{14, 14}, Case{0, 0}, Case{99, 0}, Case{-1, 0}}) {
        Restart();
        PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
        StartWith([&](DataOfUser& stored) { stored.penUse = c.penUse; });
        pens->LoadPen();
        const PenItem& pen = *pens->listPens[c.applied];
        EXPECT_EQ(GameHandler::instance()->linePrefab, pen.skin) << c.penUse;
        EXPECT_EQ(GameHandler::instance()->effectPen, pen.effect) << c.penUse;
        // The fallback also corrects the profile, so a bad number does not stay in penUse.
        EXPECT_EQ(profile->penUse, c.applied);
    }
}

// Nothing called LoadPen in the game: strokes were always the plain black template, and after a
// restart the chosen pen's look and tip effect were lost. Starting the game applies the pen in use.
TEST_F(PenManagerTest, StartingTheGameAppliesTheStoredPenOfEachType) {
    for (int penUse : {0, 4, 8, 14}) {  // the blue ballpoint, a coin pen, a gift pen, a level-up pen
        SCOPED_TRACE(penUse);
        Restart();
        PlayerPrefs::UseStore(engine::PreferenceStore::OpenInMemory());
        // LoadPen is not called here on purpose: the start itself has to apply the pen.
        StartWith([&](DataOfUser& stored) { stored.penUse = penUse; });
        const PenItem& pen = *pens->listPens[penUse];
        EXPECT_EQ(GameHandler::instance()->linePrefab, pen.skin);
        EXPECT_EQ(GameHandler::instance()->effectPen, pen.effect);
    }
}

// A pen put in the player's hand by a gift is shown on the play screen's notice, and the choice
// is stored at once.
TEST_F(PenManagerTest, APenGivenByAGiftIsShownAndStored) {
    StartNew();
    PenEquippedNotice* notice = PenEquippedNotice::Create(GameObject::Create("Screen")->transform());
    // Gives the notice a frame to start before the gift arrives.
    Frame();
    PenItem& pen = *pens->listPens[12];
    GiftPens::GrantAndUse(pen);
    EXPECT_TRUE(notice->card->activeSelf());
    EXPECT_EQ(notice->icon->sprite, pen.unlockItem);
    EXPECT_EQ(notice->shownPen, pen.name);
    EXPECT_EQ(GameHandler::instance()->linePrefab, pen.skin);
    // Parses the preferences string again, not the live profile, to prove that the gift was
    // written out.
    const auto stored = nlohmann::json::parse(PlayerPrefs::GetString("data"));
    EXPECT_EQ(stored["penUse"], 12);
    // The stored penLock is the opposite of the pen's unlock flag: false means the pen can be
    // used.
    EXPECT_EQ(stored["listPenData"][12]["penLock"], false);
    EXPECT_EQ(stored["listPenData"][12]["penReceive"], true);
    EXPECT_EQ(DataUser::CurrentPenUse(), 12);
    // A tenth of a second past the notice's own time, so the card has closed whatever frame the
    // limit falls on.
    Seconds(PenEquippedNotice::kShownSeconds + 0.1);
    EXPECT_FALSE(notice->card->activeSelf());
}

TEST_F(PenManagerTest, ShowPenEffectChoosesThePenWithoutStoringIt) {
    StartNew();
    // The saved text is compared whole at the end, so a change to any stored field would be
    // noticed.
    const std::string storedBefore = PlayerPrefs::GetString("data");
    pens->ShowPenEffect(*pens->listPens[11]);
    EXPECT_EQ(profile->penUse, 11);
    EXPECT_EQ(GameHandler::instance()->linePrefab, pens->listPens[11]->skin);
    EXPECT_NE(GameHandler::instance()->effectPen, nullptr);
    EXPECT_FALSE(PlayerPrefs::HasKey("CurrentPenUseKey"));
    EXPECT_EQ(PlayerPrefs::GetString("data"), storedBefore);
}

// Adds the listeners that a purchase reports to. SetUp runs before the test body, so they exist
// when StartWith creates the pen manager.
class PenUnlockTest : public PenManagerTest {
protected:
    void SetUp() override {
        sound = GameObject::Create("Sound")->AddComponent<FakeSound>();
        panel = GameObject::Create("Panel")->AddComponent<FakeUnlockPanel>();
        chapter = GameObject::Create("Chapter")->AddComponent<FakeCounterScreen<GameState::ChapterMode>>();
        menu = GameObject::Create("Menu")->AddComponent<FakeCounterScreen<GameState::MainMenu>>();
    }
    int CoinPensLocked() const {
        int locked = 0;
        // The comparison yields a bool that adds 0 or 1, so the sum is the number of coin pens
        // still locked.
        for (const auto& pen : pens->listPens) locked += pen->pentype == PenType::Coin && !pen->unlock;
        return locked;
    }
    FakeSound* sound;
    FakeUnlockPanel* panel;
    FakeCounterScreen<GameState::ChapterMode>* chapter;
    FakeCounterScreen<GameState::MainMenu>* menu;
};

TEST_F(PenUnlockTest, FiveHundredCoinsUnlockOneRandomCoinPenAndSaveIt) {
    // Exactly the price of one pen: the balance must end at 0, both live and stored.
    StartWith([](DataOfUser& stored) { stored.coin = 500; });
    const int lockedBefore = CoinPensLocked();
    pens->UnlockRandomPen();
    ASSERT_EQ(panel->opened.size(), 1u);
    // The panel records which pen it was opened with, the one way to learn what the random draw
    // chose.
    const PenItem& pen = *pens->listPens[panel->opened[0]];
    EXPECT_EQ(pen.pentype, PenType::Coin);
    EXPECT_TRUE(pen.unlock);
    EXPECT_FALSE(pen.receive) << "a pen bought with coins is not marked as given";
    EXPECT_EQ(CoinPensLocked(), lockedBefore - 1);
    EXPECT_EQ(panel->icon, pen.unlockItem);
    EXPECT_EQ(DataUser::CurrentPenUse(), pen.id);
    EXPECT_EQ(sound->played, std::vector<std::string>{"SFX_UNLOCKLOOT"});
    EXPECT_EQ(profile->coin, 0);
    auto stored = nlohmann::json::parse(PlayerPrefs::GetString("data"));
    EXPECT_EQ(stored["coin"], 0);
    EXPECT_EQ(stored["listPenData"][pen.id]["penLock"], false);
    EXPECT_EQ(stored["listPenData"][pen.id]["penReceive"], false);
}

TEST_F(PenUnlockTest, EveryCoinPenCanBeBoughtAndThenNothingMoreIsSpent) {
    // Enough for 200 pens at 500 each, so the purchases end for lack of locked pens and not for
    // lack of coins.
    StartWith([](DataOfUser& stored) { stored.coin = 100'000; });
    // A fixed seed makes the draws the same on every run.
    engine::Random::Seed(7);
    std::set<int> bought;
    while (CoinPensLocked() > 0) {
        pens->UnlockRandomPen();
        ASSERT_LT(bought.size(), 16u);
        bought.insert(panel->opened.back());
    }
    for (int id : bought) EXPECT_EQ(pens->listPens[id]->pentype, PenType::Coin);
    // With no coin pen left to win, another try must change neither the balance nor the sounds.
    const auto coinsLeft = profile->coin;
    const size_t sounds = sound->played.size();
    pens->UnlockRandomPen();
    EXPECT_EQ(profile->coin, coinsLeft);
    EXPECT_EQ(sound->played.size(), sounds);
    // Having no pens left is not the same as being short of coins, so no counter pulses.
    EXPECT_EQ(chapter->coinPulses + menu->coinPulses, 0);
}

TEST_F(PenUnlockTest, ShortOfCoinsPulsesTheCounterOfTheScreenInUseAndSpendsNothing) {
    struct Case {
        GameState mode;
        int chapterPulses, menuPulses;
    };
    // One coin below the price.
    StartWith([](DataOfUser& stored) { stored.coin = 499; });
    const std::string storedBefore = PlayerPrefs::GetString("data");
    // The expected pulses add up over the loop: chapter gives 1 and 0, the main menu then 1 and 1.
    // Online mode has no counter of its own here, so the totals stay at 1 and 1.
    for (const Case& c : {Case{GameState::ChapterMode, 1, 0}, Case{GameState::MainMenu, 1, 1},
                          Case{GameState::OnlineMode, 1, 1}}) {
        GameHandler::instance()->currentState = c.mode;
        pens->UnlockRandomPen();
        EXPECT_EQ(chapter->coinPulses, c.chapterPulses) << int(c.mode);
        EXPECT_EQ(menu->coinPulses, c.menuPulses) << int(c.mode);
    }
    EXPECT_EQ(profile->coin, 499);
    EXPECT_TRUE(panel->opened.empty());
    EXPECT_EQ(PlayerPrefs::GetString("data"), storedBefore);
}

TEST_F(PenManagerTest, ANewPenManagerReplacesTheOldOneAndJoinsTheLiveProfile) {
    StartNew();
    // The Ref turns false once its object is destroyed, so the old manager can be tested without
    // touching a dangling pointer.
    engine::Ref<GameObject> oldObject(&pens->gameObject());
    auto* newer = GameBootstrap::GameWide<PenManager>("PenManager", PenResources::Load());
    // Lets the removal of the old manager finish before the checks.
    Frame();
    EXPECT_FALSE(oldObject);
    EXPECT_EQ(PenManager::instance(), newer);
    // Both hold the same profile object, not equal copies, so what the new manager changes is what
    // DataUser sees.
    EXPECT_EQ(newer->dataOfUser, DataUser::instance()->dataOfUser);
}

}  // namespace
