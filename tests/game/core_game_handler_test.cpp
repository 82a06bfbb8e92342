/*
 * Tests the objects that live for the whole game: the handler, the profile, the pens and the
 * game-wide data holder. Time in the test world stands still until Frame() is called, so a test
 * acts, often checks that nothing has happened yet, runs a frame and checks again. What was saved
 * is read back from the preferences, the profile as JSON under "data". The hint tests put fakes in
 * the roles around the handler and follow a grant from UpHint to the fly-in.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "core_test_fakes.h"
#include "core_test_world.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Localization.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Resources.h"
#include "game/core/DataGamePlay.h"
#include "game/core/GameBootstrap.h"
#include "game/core/GameHandler.h"
#include "game/core/SectionSettings.h"
#include "game/economy/DataUser.h"
#include "game/economy/PenManager.h"

using engine::GameObject;
using engine::PlayerPrefs;

namespace {

class GameHandlerTest : public GameWorldTest {
protected:
    GameHandler* NewHandler() { return GameObject::Create("GameHandler")->AddComponent<GameHandler>(); }
    // The scene is registered without content, so whatever a test still finds afterwards has
    // survived the load.
    void LoadOtherScene() {
        world().RegisterScene("Other", {});
        world().LoadScene("Other");
        Frame();
    }
    // Reads the saved profile, not the one in memory, so the two can be told apart. Needs an
    // earlier save, as parse throws on text that is not JSON.
    std::int64_t Stored(const char* field) {
        return nlohmann::json::parse(PlayerPrefs::GetString("data"))[field].get<std::int64_t>();
    }
};

TEST_F(GameHandlerTest, ANewHandlerReplacesTheSurvivingOneAndStartsInTheMenu) {
    GameHandler* first = NewHandler();
    first->currentState = GameState::ChapterMode;
    first->ExecuteOnMainThread.Enqueue([] {});
    engine::Ref<GameObject> firstObject(&first->gameObject());
    LoadOtherScene();
    ASSERT_TRUE(firstObject) << "the handler survives scene loads";

    GameHandler* second = NewHandler();
    Frame();
    EXPECT_FALSE(firstObject);
    EXPECT_EQ(GameHandler::instance(), second);
    EXPECT_EQ(second->currentState, GameState::MainMenu);
    EXPECT_EQ(second->ExecuteOnMainThread.Pending(), 0u);
}

TEST_F(GameHandlerTest, PerFrameStepRunsEveryQueuedActionIncludingThoseQueuedMeanwhile) {
    GameHandler* handler = NewHandler();
    std::vector<int> ran;
    // Joining before the next Enqueue fixes the order: 1 is queued ahead of 2 although it comes
    // from another thread.
    std::thread worker([&] { handler->ExecuteOnMainThread.Enqueue([&] { ran.push_back(1); }); });
    worker.join();
    handler->ExecuteOnMainThread.Enqueue([&] {
        ran.push_back(2);
        // Queued while the queue is being worked off, and still run in the same frame, so one
        // Frame() gives 1, 2, 3.
        handler->ExecuteOnMainThread.Enqueue([&] { ran.push_back(3); });
    });
    EXPECT_TRUE(ran.empty());
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(handler->ExecuteOnMainThread.Pending(), 0u);
}

TEST_F(GameHandlerTest, PauseAndQuitSaveTheProfileAndResumeDoesNot) {
    GameBootstrap::CreateGameWideObjects();
    Frame();
    // Experience is no wallet change, which is written at once: it waits for these moments.
    auto profile = PenManager::instance()->dataOfUser;
    profile->exp = 100;
    world().SetPaused(true);
    EXPECT_EQ(Stored("exp"), 100);
    // Changed while paused: resuming leaves the stored value at 100, and the quit then writes 105.
    profile->exp = 105;
    world().SetPaused(false);
    EXPECT_EQ(Stored("exp"), 100);
    world().Quit();
    EXPECT_EQ(Stored("exp"), 105);
}

TEST_F(GameHandlerTest, StartCopiesThePensAndShowsTheProfileName) {
    // The name is set before the handler exists, because the handler shows the name and copies the
    // pens in its first frame.
    GameBootstrap::GameWide<DataUser>("DataUser")->dataOfUser->name = "Ana";
    GameBootstrap::GameWide<PenManager>("PenManager", PenResources::Load());
    GameHandler* handler = NewHandler();
    Frame();
    EXPECT_EQ(handler->listPenView.size(), 15u);
    EXPECT_EQ(handler->listPenView[3], PenManager::instance()->listPens[3]);
    EXPECT_EQ(handler->playerName.text(), "Ana");
}

TEST_F(GameHandlerTest, EmptyNameBecomesPlayerAndFourDigitsInFieldAndProfile) {
    GameBootstrap::CreateGameWideObjects();
    Frame();
    GameHandler* handler = GameHandler::instance();
    std::string shown;
    // The getter returns an empty text whatever is set, so SetNamePlayer has to make up a name;
    // the setter catches what goes back to the field.
    handler->playerName.Bind([] { return std::string(); }, [&](const std::string& text) { shown = text; });
    handler->SetNamePlayer();
    const std::string name = PenManager::instance()->dataOfUser->name;
    // The whole name must match: Player1000 to Player9999 pass, Player0123 and Player12345 do not.
    EXPECT_TRUE(std::regex_match(name, std::regex("Player[1-9][0-9]{3}"))) << name;
    EXPECT_EQ(shown, name);
    EXPECT_EQ(nlohmann::json::parse(PlayerPrefs::GetString("data"))["name"], name);

    // A fresh link drops the functions bound above, whose getter would go on reporting an empty
    // text instead of Bea.
    handler->playerName = TextInputLink();
    handler->playerName.SetText("Bea");
    handler->SetNamePlayer();
    EXPECT_EQ(nlohmann::json::parse(PlayerPrefs::GetString("data"))["name"], "Bea");
}

// Runs with a data root that has English, Vietnamese and Thai texts, on a Vietnamese device.
class GameHandlerLanguageTest : public GameHandlerTest {
protected:
    // The order counts: the text file, the language variable and the data root must be in place
    // before Reload reads them. The process id in the folder name keeps test processes that run
    // side by side from deleting each other's files.
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() / ("doodle-core-lang-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "Localization");
        std::ofstream(root_ / "Localization" / "Menu.json")
            << R"({"terms":{"play":{"English":"Play","Vietnamese":"Choi","Thai":"Len"}}})";
        const char* old = std::getenv("LANGUAGE");
        // getenv returns null for a missing variable, which std::string cannot take. The text is
        // copied because setenv may change what the pointer refers to.
        oldLanguage_ = old ? old : "";
        setenv("LANGUAGE", "vi_VN", 1);
        engine::Resources::SetDataRoot(root_);
        engine::Localization::Reload();
    }
    // Reload follows the reset of the variable and the root, so later tests do not keep these
    // texts. The folder goes last, when the root no longer points to it.
    void TearDown() override {
        setenv("LANGUAGE", oldLanguage_.c_str(), 1);
        engine::Resources::SetDataRoot({});
        engine::Localization::Reload();
        std::filesystem::remove_all(root_);
    }

private:
    std::filesystem::path root_;
    std::string oldLanguage_;
};

// With nothing stored, the device's vi_VN leads to Vietnamese, which is then stored. With Thai
// stored, the next handler takes Thai on the same device, so the stored value outranks the device.
TEST_F(GameHandlerLanguageTest, FirstStartStoresThePackageChoiceAndLaterStartsReadItBack) {
    NewHandler()->SetLanguage();
    EXPECT_EQ(PlayerPrefs::GetString("CurrentLanguageKey"), "Vietnamese");
    SectionSettings::CurrentLanguage("Thai");
    NewHandler()->SetLanguage();
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Thai");
}

// Klingon is no known language, english differs from English in case, and Japanese has no text in
// the file that SetUp writes. The Vietnamese choice stands each time, and the stored value is left
// as it was, not corrected.
TEST_F(GameHandlerLanguageTest, StoredLanguageOutsideTheSevenOrMissingFromThePackageIsIgnored) {
    for (const char* stored : {"Klingon", "english", "Japanese"}) {
        SectionSettings::CurrentLanguage(stored);
        NewHandler()->SetLanguage();
        EXPECT_EQ(engine::Localization::CurrentLanguage(), "Vietnamese") << stored;
        EXPECT_EQ(SectionSettings::CurrentLanguage(), stored);
    }
}

class HintGrantTest : public GameHandlerTest {
protected:
    // The fakes register in Awake, so they must exist before UpHint is called. Both counter
    // screens are present at once, to show that the handler picks between them by its state.
    void SetUp() override {
        handler = NewHandler();
        video = GameObject::Create("Bridge")->AddComponent<FakeRewardedVideo>();
        sound = GameObject::Create("Sound")->AddComponent<FakeSound>();
        flyIn = GameObject::Create("FlyIn")->AddComponent<FakeFlyIn>();
        chapter = GameObject::Create("Chapter")->AddComponent<FakeCounterScreen<GameState::ChapterMode>>();
        menu = GameObject::Create("Menu")->AddComponent<FakeCounterScreen<GameState::MainMenu>>();
        Frame();
    }
    GameHandler* handler;
    FakeRewardedVideo* video;
    FakeSound* sound;
    FakeFlyIn* flyIn;
    FakeCounterScreen<GameState::ChapterMode>* chapter;
    FakeCounterScreen<GameState::MainMenu>* menu;
};

// Five hints in chapter mode fly to the chapter counter and three in the menu to the menu counter.
// In online mode the sound plays but nothing flies.
TEST_F(HintGrantTest, DeliveryFliesTheHintsToTheCounterOfTheScreenInUse) {
    struct Case {
        GameState mode;
        int hints;
        bool flies;
        bool toChapter;
    };
    for (const Case& c : {Case{GameState::ChapterMode, 5, true, true}, Case{GameState::MainMenu, 3, true, false},
                          Case{GameState::OnlineMode, 5, false, false}}) {
        flyIn->collected.clear();
        sound->played.clear();
        handler->currentState = c.mode;
        handler->UpHint(c.hints);
        EXPECT_TRUE(sound->played.empty()) << "delivery waits for the handler's next step";
        Frame();
        EXPECT_EQ(sound->played, (std::vector<std::string>{"SFX_COIN"}));
        ASSERT_EQ(flyIn->collected.size(), c.flies ? 1u : 0u) << int(c.mode);
        if (!c.flies) continue;
        EXPECT_EQ(flyIn->collected[0].amount, c.hints);
        EXPECT_EQ(flyIn->collected[0].type, ObjectFlyType::Hint);
        EXPECT_TRUE(flyIn->collected[0].fromTheMiddle) << "from the middle of the screen, on any fly-in layer";
        EXPECT_EQ(flyIn->parent, &flyIn->transform());
        // The cast gives both branches one type, since the two screens are separate template
        // classes whose pointers do not convert to each other.
        engine::Component* screen = c.toChapter ? static_cast<engine::Component*>(chapter) : menu;
        EXPECT_EQ(flyIn->label, screen);
        EXPECT_EQ(flyIn->target, c.toChapter ? &chapter->hintIcon->transform() : &menu->hintIcon->transform());
    }
    EXPECT_TRUE(video->asked.empty()) << "only a single hint is paid for with a video";
}

// UpHint(1) hands a callback to the video instead of delivering. Closing the video drops it, and
// three frames give a late delivery time to show. In the second round the callback runs and the
// hint arrives with the next frame.
TEST_F(HintGrantTest, ASingleHintIsGrantedOnlyWhenTheVideoIsWatchedToTheReward) {
    handler->currentState = GameState::ChapterMode;
    handler->UpHint(1);
    ASSERT_EQ(video->asked.size(), 1u);
    video->CloseWithoutReward();
    Frame(3);
    EXPECT_TRUE(flyIn->collected.empty());
    EXPECT_TRUE(sound->played.empty());

    handler->UpHint(1);
    video->EarnReward();
    Frame();
    ASSERT_EQ(flyIn->collected.size(), 1u);
    EXPECT_EQ(flyIn->collected[0].amount, 1);
}

TEST_F(GameHandlerTest, DataGamePlayReplacesTheHolderThatSurvived) {
    auto* first = GameObject::Create("Holder")->AddComponent<DataGamePlay>();
    engine::Ref<GameObject> firstObject(&first->gameObject());
    LoadOtherScene();
    ASSERT_TRUE(firstObject);
    auto* second = GameObject::Create("Holder")->AddComponent<DataGamePlay>();
    Frame();
    EXPECT_FALSE(firstObject);
    EXPECT_EQ(DataGamePlay::instance(), second);
}

TEST_F(GameHandlerTest, BootstrapMakesTheGameWideObjectsOnceAndTheyOutliveScenes) {
    ASSERT_TRUE(GameBootstrap::CreateGameWideObjects());
    EXPECT_FALSE(GameBootstrap::CreateGameWideObjects());
    LoadOtherScene();
    ASSERT_NE(DataUser::instance(), nullptr);
    ASSERT_NE(PenManager::instance(), nullptr);
    ASSERT_NE(GameHandler::instance(), nullptr);
    ASSERT_NE(DataGamePlay::instance(), nullptr);
    // Both point to one profile, so a change made through one is seen through the other.
    EXPECT_EQ(PenManager::instance()->dataOfUser, DataUser::instance()->dataOfUser);
    EXPECT_EQ(PenManager::instance()->listPens.size(), 15u);
}

}  // namespace
