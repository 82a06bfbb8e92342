#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core_test_world.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/runtime/EngineServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/DataGamePlay.h"
#include "game/core/GameBootstrap.h"
#include "game/core/MainMenuController.h"
#include "game/core/SectionSettings.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/DataUser.h"
#include "game/economy/PenManager.h"
#include "game/online/GameOverController.h"
#include "game/online/Users.h"
#include "scenes/SceneCatalog.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using Entries = std::vector<std::shared_ptr<Users>>;

std::shared_ptr<Users> Entry(const std::string& name, int score, bool player = false) {
    auto entry = std::make_shared<Users>();
    entry->nameUser = name;
    entry->score = score;
    entry->isPlayer = player;
    return entry;
}

// The player's entry first, then the bosses', as the play screen hands them over.
Entries Game(int player, std::vector<int> bosses, const std::string& bossName = "Boss") {
    Entries entries{Entry("Me", player, true)};
    for (int score : bosses) entries.push_back(Entry(bossName, score));
    return entries;
}

std::vector<int> Scores(const Entries& ranked) {
    std::vector<int> scores;
    for (const auto& entry : ranked) scores.push_back(entry->score);
    return scores;
}

TEST(GameOverRankingTest, ThePlayersPlaceAndPay) {
    struct Case {
        const char* what;
        Entries entries;
        std::vector<int> ranked;
        std::optional<std::size_t> place;
        std::int64_t amount;
    };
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
    for (Case c : cases) {
        GameOverController::Rank(c.entries);
        EXPECT_EQ(Scores(c.entries), c.ranked) << c.what;
        const auto pay = GameOverController::PlayerPay(c.entries);
        ASSERT_EQ(pay.has_value(), c.place.has_value()) << c.what;
        if (!pay) continue;
        EXPECT_EQ(pay->place, *c.place) << c.what;
        EXPECT_EQ(pay->amount, c.amount) << c.what;
        EXPECT_TRUE(c.entries[pay->place]->isPlayer) << c.what;
    }
}

// The result screen opened the way the play screen opens it, on the virtual clock.
class GameOverSceneTest : public GameWorldTest {
protected:
    ~GameOverSceneTest() override { engine::Input::Reset(); }

    void SetUp() override {
        engine::Input::Reset();
        engine::Input::SetScreenSize(1080, 1920);
        engine::EngineServices::Install(world());
        scenes::RegisterAll();
        GameBootstrap::CreateGameWideObjects();
        Frame();
    }

    void OpenWith(std::optional<Entries> entries) {
        if (entries) DataGamePlay::instance()->listDataGP = *entries;
        else engine::Destroy(&DataGamePlay::instance()->gameObject());
        world().LoadSceneImmediately(SectionSettings::GameOver);
        Frame();
    }

    DataOfUser& profile() { return *PenManager::instance()->dataOfUser; }
    static DataOfUser Stored() {
        return DataOfUser::FromJData(nlohmann::ordered_json::parse(PlayerPrefs::GetString(DataUser::DataKey)));
    }
    GameOverController& screen() { return *GameOverController::instance(); }
    std::string Text(const std::string& path) { return GameObject::Find(path)->GetComponent<engine::Text>()->text; }
};

TEST_F(GameOverSceneTest, TheTableRanksTheEntriesAndMarksThePlayersRowOnly) {
    OpenWith(Game(3, {5, 3, 1}, "Me"));
    const std::vector<std::pair<std::string, bool>> rows = {{"5", false}, {"3", true}, {"3", false}, {"1", false}};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string row = "Canvas/Ranking/Row" + std::to_string(r + 1);
        EXPECT_EQ(Text(row + "/Score"), rows[r].first) << row;
        EXPECT_EQ(Text(row + "/Name"), "Me") << row;
        EXPECT_EQ(GameObject::Find(row)->transform().Find("PlayerMark")->gameObject().activeSelf(), rows[r].second) << row;
    }
}

TEST_F(GameOverSceneTest, ThePayGoesIntoTheProfileOnceAndIsStoredAtOnce) {
    const std::int64_t coins = profile().coin;
    profile().exp = 100;
    OpenWith(Game(4, {1, 2, 3}));
    EXPECT_EQ(profile().coin, coins + 65);
    EXPECT_EQ(profile().exp, 165);
    EXPECT_EQ(profile().playCountGift, 1);
    EXPECT_EQ(profile().playCountRate, 1);
    const DataOfUser stored = Stored();
    EXPECT_EQ(stored.coin, coins + 65) << "a game closed on this screen keeps its pay";
    EXPECT_EQ(stored.exp, 165);
    EXPECT_EQ(Text("Canvas/CoinEarned/Text"), "You earned 65");

    world().LoadSceneImmediately(SectionSettings::GameOver);
    Frame();
    EXPECT_EQ(profile().coin, coins + 65) << "the same result opened again pays nothing more";
    EXPECT_EQ(profile().playCountGift, 1);
}

TEST_F(GameOverSceneTest, ExperienceLevelsUpAsOftenAsItFills) {
    profile().exp = 480;
    profile().level = 3;
    OpenWith(Game(2, {1, 0, 0}));  // first place: 25 + 20 = 45
    EXPECT_EQ(profile().level, 4);
    EXPECT_EQ(profile().exp, 25);
    EXPECT_TRUE(screen().doneLevelUp());
    EXPECT_EQ(Text("Canvas/Level"), "Lv. 4");
    Seconds(4);
    EXPECT_FLOAT_EQ(GameObject::Find("Canvas/ExperienceBar")->GetComponent<engine::Slider>()->value(), 0.05f);

    profile().exp = 990;
    DataGamePlay::instance()->SaveDataGamePlay();
    DataGamePlay::instance()->listDataGP = Game(1, {0, 0, 0});  // 25 + 10 = 35
    world().LoadSceneImmediately(SectionSettings::GameOver);
    Frame();
    EXPECT_EQ(profile().level, 6) << "1025 experience fill two levels";
    EXPECT_EQ(profile().exp, 25);
}

TEST_F(GameOverSceneTest, WithoutAFinishedGameNothingIsPaidAndTheWayBackStays) {
    for (const std::optional<Entries>& result : {std::optional<Entries>{}, std::optional<Entries>{Entries{}},
                                                 std::optional<Entries>{Game(7, {1})}}) {
        const DataOfUser before = profile();
        OpenWith(result);
        EXPECT_EQ(profile().coin, before.coin);
        EXPECT_EQ(profile().exp, before.exp);
        EXPECT_EQ(profile().playCountGift, before.playCountGift);
        EXPECT_EQ(GameObject::Find("Canvas/CoinEarned/Text"), nullptr) << "no pay line";
        EXPECT_TRUE(GameObject::Find("Canvas/BackToMenu")->activeInHierarchy());
        if (!DataGamePlay::instance()) GameObject::Create("DataGamePlay")->AddComponent<DataGamePlay>();
    }
}

TEST_F(GameOverSceneTest, BackToMenuClosesTheCurtainDropsTheResultAndOpensTheMenu) {
    PlayerPrefs::SetInt(MainMenuController::FirstOpent, 1);  // the menu stays open after a first launch
    OpenWith(Game(1, {0, 0, 0}));
    Seconds(1);
    GameObject::Find("Canvas/BackToMenu")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), SectionSettings::GameOver) << "the curtain closes first";
    Seconds(1.5);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), SectionSettings::MainMenu);
    ASSERT_NE(DataGamePlay::instance(), nullptr) << "the menu makes a fresh result holder";
    EXPECT_TRUE(DataGamePlay::instance()->listDataGP.empty()) << "the finished game's result is gone";
    EXPECT_EQ(Stored().coin, profile().coin);
}

TEST_F(GameOverSceneTest, EveryButtonIsLargeEnoughToPress) {
    OpenWith(Game(1, {0, 0, 0}));
    int buttons = 0;
    for (engine::Button* button : GameObject::Find("Canvas")->GetComponentsInChildren<engine::Button>()) {
        const engine::Rect r = engine::Canvas::ScreenRect(button->transform());
        ++buttons;
        EXPECT_GE(r.width, 120) << button->gameObject().name();
        EXPECT_GE(r.height, 120) << button->gameObject().name();
    }
    EXPECT_EQ(buttons, 1);
}

}  // namespace
