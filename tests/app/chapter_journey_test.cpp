#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "JourneyDrawing.h"
#include "JourneySession.h"

// A new player plays the whole first chapter with the game's own demonstration drawings, takes
// every after-win panel as it comes, and arrives at the first level of the second chapter.
namespace {

using nlohmann::json;

constexpr int kLevelsPerChapter = 10;
constexpr std::int64_t kCoinsPerNext = 50;
constexpr std::int64_t kCoinsPerGiftBox = 50;
constexpr int kGiftKeys = 3;

// Game seconds.
constexpr double kLookEvery = 1;
constexpr double kStrokePause = 0.3;
constexpr double kRecognitionTimeout = 8;
constexpr double kPopupTimeout = 10;
constexpr double kPanelWatch = 4;  // after the popup opens: the later panel comes 2.5 s in, behind a curtain
constexpr double kButtonTimeout = 6;
constexpr double kPanelCloseTimeout = 4;
constexpr int kFirstRatingLevel = 5;
constexpr const char* kRatePrompt = "Canvas/PanelRate";
constexpr double kNextLevelTimeout = 6;
constexpr double kCurtainTimeout = 2;

const std::string kWinPopup = "Canvas/WinPopup";
const std::string kNextButton = "Canvas/WinPopup/Card/NextButton";
const std::string kResultText = "Canvas/Result";
const std::string kClearButton = "Canvas/ClearButton";
const std::string kInterstitialClose = "/FullScreenAd/Close";
const std::string kSurpriseBox = "PanelSupriseBox";
const std::string kLevelUp = "PanelLevelUp";
const std::string kRandomGift = "PanelRandomGift";
const std::string kNoThanks = "NoThank";
const std::string kGiftBack = "BtnBackPanel";
constexpr int kCoinGift = 0, kHintGift = 1;

struct ChapterLevel {
    int id;
    std::string keyword;
};

std::vector<ChapterLevel> FirstLevels(int count) {
    std::ifstream file("data/LevelResources/ChapterLevelResources.json");
    const json data = json::parse(file);
    std::vector<ChapterLevel> levels;
    for (const auto& level : data["listLevel"]) {
        if (static_cast<int>(levels.size()) == count) break;
        levels.push_back({level["id"].get<int>(), level["keyword"].get<std::string>()});
    }
    return levels;
}

// What the win popup of one chapter plays: the animation and the times of its progress events.
struct ChapterScene {
    std::string nameAnim;
    std::map<std::string, double> eventTimes;
    std::string prefix;
};

ChapterScene ReadChapterScene(int chapter) {
    static const char* const kDataSets[] = {"Type1", "Type2", "Type3", "Type5"};
    std::ifstream recordFile("data/LevelResources/ChapterLevels/ChapterLevel" + std::to_string(chapter) + ".json");
    const json record = json::parse(recordFile);
    const int type = record["typeAnimChapter"].get<int>();
    std::ifstream setFile(std::string("data/Skeletons/Chapters/") + kDataSets[type >= 0 && type <= 3 ? type : 0] + ".json");
    const json set = json::parse(setFile);
    ChapterScene scene{record["NameAnim"].get<std::string>(), {}, record["TypeStringEvent"].get<std::string>()};
    for (const auto& event : set["animations"][scene.nameAnim]["events"]) {
        scene.eventTimes.emplace(event["name"].get<std::string>(), event["time"].get<double>());
    }
    return scene;
}

std::string Slug(std::string word) {
    for (char& c : word) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// --- Reading a dump -------------------------------------------------------------------------

const json* FindObject(const json& objects, const std::function<bool(const json&)>& match) {
    for (const auto& object : objects) {
        if (match(object)) return &object;
        if (object.contains("children")) {
            if (const json* found = FindObject(object["children"], match)) return found;
        }
    }
    return nullptr;
}

const json* ObjectAt(const json& dump, const std::string& path) {
    return FindObject(dump["objects"], [&](const json& o) { return o.value("path", "") == path; });
}

const json* ObjectWith(const json& dump, const std::string& component) {
    return FindObject(dump["objects"], [&](const json& o) {
        return o.contains("components") && o["components"].contains(component);
    });
}

void CollectWith(const json& object, const std::string& component, std::vector<const json*>& found) {
    if (object.contains("components") && object["components"].contains(component)) found.push_back(&object);
    if (object.contains("children")) {
        for (const auto& child : object["children"]) CollectWith(child, component, found);
    }
}

// Every object with that component, in a list of objects or in one object's tree.
std::vector<const json*> ObjectsWith(const json& objects, const std::string& component) {
    std::vector<const json*> found;
    if (!objects.is_array()) CollectWith(objects, component, found);
    else for (const auto& object : objects) CollectWith(object, component, found);
    return found;
}

json StateOf(const json& dump, const std::string& component) {
    const json* object = ObjectWith(dump, component);
    return object ? (*object)["components"][component] : json::object();
}

// Active with a visible size: a button grown in from scale 0 has a rectangle of its own.
bool Shown(const json* object) {
    if (!object || !object->contains("rect")) return false;
    const json& rect = (*object)["rect"];
    return rect[2].get<double>() > 0 && rect[3].get<double>() > 0;
}

// The picture's object of that name, when it is on screen.
const json* PictureObject(const json& dump, const std::string& name) { return ObjectAt(dump, "Picture/" + name); }

std::int64_t Wallet(const json& dump, const char* key) {
    const json state = StateOf(dump, "DataUser");
    return state.contains("dataOfUser") ? state["dataOfUser"].value(key, std::int64_t{-1}) : -1;
}

std::int64_t Coins(const json& dump) { return Wallet(dump, "coin"); }
std::int64_t Hints(const json& dump) { return Wallet(dump, "hint"); }

int Pref(const json& dump, const char* key) { return dump.contains("prefs") ? dump["prefs"].value(key, -1) : -1; }

// The free paper between the comment line above the board and the buttons below it.
JourneyDrawing::Box BoardBox(const json& dump) {
    const json& result = (*ObjectAt(dump, kResultText))["rect"];
    const json& clear = (*ObjectAt(dump, kClearButton))["rect"];
    const json& screen = (*ObjectAt(dump, "Canvas"))["rect"];
    const double top = result[1].get<double>() + result[3].get<double>();
    const double bottom = clear[1].get<double>();
    return {screen[2].get<double>() / 2, (top + bottom) / 2, 0.9 * (bottom - top)};
}

// No curtain is drawn or moving: the screen takes the player's input again.
bool CurtainOpen(const json& dump) {
    for (const json* curtain : ObjectsWith(dump["objects"], "FadeScene5")) {
        if ((*curtain)["components"]["FadeScene5"].value("isAnimation", false)) return false;
    }
    return true;
}

// A line on what the screen showed, for failure messages.
std::string Describe(const json& dump) {
    if (dump.is_null()) return "the game stopped answering";
    const json controller = StateOf(dump, "GameChapterController");
    std::string text = "level id " + std::to_string(controller.value("id", -1)) +
                       (controller.value("doneCheck", false) ? " (won)" : "");
    if (ObjectAt(dump, kWinPopup)) text += ", win popup";
    if (Shown(ObjectAt(dump, kNextButton))) text += " with its next button";
    for (const std::string& panel : {kSurpriseBox, kLevelUp, kRandomGift})
        if (const json* open = ObjectWith(dump, panel)) text += ", " + (*open)["path"].get<std::string>();
    if (!CurtainOpen(dump)) text += ", curtain closed or moving";
    if (FindObject(dump["objects"], [](const json& o) { return o.value("path", "").find("FullScreenAd") != std::string::npos; }))
        text += ", interstitial";
    return text;
}

// What the random gift gave: boxes opened, and what they held.
struct GiftTally {
    int opened = 0;
    std::int64_t coins = 0;
    std::int64_t hints = 0;
};

GiftTally TallyGifts(const json& panel) {
    GiftTally tally;
    for (const json* box : ObjectsWith(panel, "GiftItem")) {
        const json& item = (*box)["components"]["GiftItem"];
        if (!item.value("isClick", false)) continue;
        ++tally.opened;
        if (item["type"] == kCoinGift) tally.coins += kCoinsPerGiftBox;
        if (item["type"] == kHintGift) ++tally.hints;
    }
    return tally;
}

// --- The player -----------------------------------------------------------------------------

class ChapterJourney : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("doodle-atlas-journey-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        game_ = std::make_unique<JourneySession>(dir_);
    }

    void TearDown() override {
        const int status = game_->Finish();
        EXPECT_EQ(status, 0) << game_->Errors();
        game_.reset();
        if (HasFailure()) std::fprintf(stderr, "the game's log and data are kept in %s\n", dir_.c_str());
        else std::filesystem::remove_all(dir_);
    }

    // A dump of the objects (and the prefs when asked); the reward panels on screen are noted
    // against the level being played.
    json Look(bool withPrefs = false) {
        json dump = withPrefs ? game_->Dump({"objects", "prefs"}) : game_->Dump({"objects"});
        if (dump.is_null() || !dump.contains("objects")) return last_ = nullptr;
        last_ = dump;
        for (const std::string& panel : {kSurpriseBox, kLevelUp, kRandomGift}) {
            if (ObjectWith(dump, panel)) panelsSeen_[panel].insert(levelId_);
        }
        return dump;
    }

    // Looks again and again until the condition holds; null when it did not within the time.
    json WaitUntil(const std::function<bool(const json&)>& condition, double seconds) {
        for (double t = 0;; t += kLookEvery) {
            json dump = Look();
            if (dump.is_null() || condition(dump)) return dump;
            if (t >= seconds) return nullptr;
            game_->Wait(kLookEvery);
        }
    }

    // Interstitials follow wins from the fifth level on; the player closes them. True when one was
    // on screen.
    bool CloseInterstitial(const json& dump) {
        const json* close = FindObject(dump["objects"], [](const json& o) {
            const std::string path = o.value("path", "");
            return path.size() > kInterstitialClose.size() &&
                   path.compare(path.size() - kInterstitialClose.size(), kInterstitialClose.size(), kInterstitialClose) == 0;
        });
        if (!close) return false;
        game_->Send({{"click", (*close)["path"]}});
        game_->Wait(kLookEvery);
        return true;
    }

    // Presses a button that is on screen once no curtain is moving (a moving curtain refuses the
    // transition a button starts); false when it is not there.
    bool Press(const std::string& path) {
        json dump = WaitUntil(CurtainOpen, kCurtainTimeout);
        if (dump.is_null()) return false;
        if (CloseInterstitial(dump)) dump = Look();
        if (dump.is_null() || !Shown(ObjectAt(dump, path))) return false;
        game_->Send({{"click", path}});
        return true;
    }

    static bool Won(const json& dump) {
        return StateOf(dump, "GameChapterController").value("doneCheck", false) || ObjectAt(dump, kWinPopup);
    }

    // Draws stroke after stroke, stopping as soon as the board names the word.
    bool DrawUntilWon(const JourneyDrawing& drawing) {
        for (const json& stroke : drawing.StrokeCommands(board_)) {
            game_->Send(stroke);
            game_->Wait(kStrokePause);
            json dump = Look();
            if (dump.is_null()) return false;
            if (Won(dump)) return true;
        }
        return !WaitUntil(Won, kRecognitionTimeout).is_null();
    }

    // Waits for the panel's "no thanks" to grow in, presses it and waits for the panel to go.
    void Decline(const json& dump, const std::string& panel) {
        const json* open = ObjectWith(dump, panel);
        ASSERT_NE(open, nullptr) << panel << " is not on screen";
        const std::string button = (*open)["path"].get<std::string>() + "/" + kNoThanks;
        ASSERT_FALSE(WaitUntil([&](const json& d) { return Shown(ObjectAt(d, button)); }, kButtonTimeout).is_null())
            << button << " did not appear; screen: " << Describe(last_);
        ASSERT_TRUE(Press(button)) << button << "; screen: " << Describe(last_);
        ASSERT_FALSE(WaitUntil([&](const json& d) { return !ObjectWith(d, panel); }, kPanelCloseTimeout).is_null())
            << panel << " stayed on screen after " << button << " was pressed; screen: " << Describe(last_);
    }

    // Opens one box per key, then closes the panel with its back button.
    GiftTally OpenGiftBoxes() {
        json dump = WaitUntil([](const json& d) { return ObjectWith(d, kRandomGift) != nullptr; }, kPanelCloseTimeout);
        if (dump.is_null()) {
            ADD_FAILURE() << "the random gift did not open after the level-up panel closed; screen: " << Describe(last_);
            return {};
        }
        const json& panel = *ObjectWith(dump, kRandomGift);
        const std::string panelPath = panel["path"].get<std::string>();
        std::vector<std::string> boxes;
        for (const json* box : ObjectsWith(panel, "GiftItem")) boxes.push_back((*box)["path"].get<std::string>());
        if (boxes.size() < static_cast<size_t>(kGiftKeys)) {
            ADD_FAILURE() << "the random gift shows " << boxes.size() << " boxes";
            return {};
        }
        for (int key = 0; key < kGiftKeys; ++key) {
            EXPECT_TRUE(Press(boxes[key])) << boxes[key];
            game_->Wait(kLookEvery);
        }
        const std::string back = panelPath + "/" + kGiftBack;
        dump = WaitUntil([&](const json& d) { return Shown(ObjectAt(d, back)); }, kButtonTimeout);
        if (dump.is_null()) {
            ADD_FAILURE() << back << " did not appear after " << kGiftKeys << " boxes; screen: " << Describe(last_);
            return {};
        }
        const GiftTally tally = TallyGifts(*ObjectAt(dump, panelPath));
        EXPECT_EQ(tally.opened, kGiftKeys);
        EXPECT_TRUE(Press(back)) << back << "; screen: " << Describe(last_);
        EXPECT_FALSE(WaitUntil([](const json& d) { return !ObjectWith(d, kRandomGift); }, kPanelCloseTimeout).is_null())
            << "the random gift stayed on screen after " << back << " was pressed; screen: " << Describe(last_);
        return tally;
    }

    // The rating prompt asks a second after the sixth level shows; the player answers later.
    void DeclineRating() {
        ASSERT_FALSE(WaitUntil([](const json& d) { return Shown(ObjectAt(d, kRatePrompt)); }, kButtonTimeout).is_null())
            << "no rating prompt; screen: " << Describe(last_);
        game_->Wait(1);  // its opening has played
        ASSERT_TRUE(Press(std::string(kRatePrompt) + "/Content/Later"));
        ASSERT_FALSE(WaitUntil([](const json& d) { return !ObjectAt(d, kRatePrompt); }, kPanelCloseTimeout).is_null())
            << "the rating prompt stayed; screen: " << Describe(last_);
    }

    // Draws the level's word until the board names it, then waits for the win popup.
    void WinLevel(const ChapterLevel& level, const JourneyDrawing& drawing) {
        const json dump = Look();
        ASSERT_EQ(StateOf(dump, "GameChapterController").value("id", -1), level.id);
        CloseInterstitial(dump);
        if (level.id == kFirstRatingLevel) ASSERT_NO_FATAL_FAILURE(DeclineRating());
        ASSERT_TRUE(DrawUntilWon(drawing)) << "the demo drawing of \"" << level.keyword << "\" was not recognised within "
                                           << kRecognitionTimeout << " s; screen: " << Describe(last_);
        ASSERT_FALSE(WaitUntil([](const json& d) { return ObjectAt(d, kWinPopup) != nullptr; }, kPopupTimeout).is_null())
            << "no win popup; screen: " << Describe(last_);
    }

    // The after-win panels come on their own while the popup waits; the player declines the
    // surprise box and the level-up gift, and opens the random gift that follows the latter.
    void TakeAfterWinPanels() {
        const json dump = WaitUntil([](const json& d) { return ObjectWith(d, kSurpriseBox) || ObjectWith(d, kLevelUp); },
                                    kPanelWatch);
        if (dump.is_null()) return;
        if (ObjectWith(dump, kSurpriseBox)) {
            ASSERT_NO_FATAL_FAILURE(Decline(dump, kSurpriseBox));
            return;
        }
        ASSERT_NO_FATAL_FAILURE(Decline(dump, kLevelUp));
        const GiftTally opened = OpenGiftBoxes();
        gifts_.coins += opened.coins;
        gifts_.hints += opened.hints;
    }

    // Presses the popup's next button and waits until the next level is on screen.
    void PressNextTo(int nextId) {
        ASSERT_FALSE(WaitUntil([](const json& d) { return Shown(ObjectAt(d, kNextButton)); }, kButtonTimeout).is_null())
            << "the next button did not appear; screen: " << Describe(last_);
        ASSERT_TRUE(Press(kNextButton)) << "screen: " << Describe(last_);
        ASSERT_FALSE(WaitUntil(
                         [&](const json& d) {
                             return StateOf(d, "GameChapterController").value("id", -1) == nextId &&
                                    !ObjectAt(d, kWinPopup) && CurtainOpen(d);
                         },
                         kNextLevelTimeout)
                         .is_null())
            << "level id " << nextId << " did not follow; screen: " << Describe(last_);
    }

    std::filesystem::path dir_;
    std::unique_ptr<JourneySession> game_;
    JourneyDrawing::Box board_{};
    json last_;  // the latest look, for failure messages
    int levelId_ = -1;
    std::map<std::string, std::set<int>> panelsSeen_;  // panel -> levels after whose win it was up
    GiftTally gifts_;  // what the random gift gave so far
};

TEST_F(ChapterJourney, FirstChapterWithTheDemoDrawingsLeadsToTheSecondChapter) {
    const std::vector<ChapterLevel> levels = FirstLevels(kLevelsPerChapter + 1);
    ASSERT_EQ(levels.size(), static_cast<size_t>(kLevelsPerChapter + 1));
    const auto drawings = JourneyDrawing::LoadDemo();

    game_->Wait(1);
    const json first = Look(true);
    ASSERT_FALSE(first.is_null()) << game_->Errors();
    ASSERT_EQ(Pref(first, "CurrentLevelKey"), 0);
    ASSERT_TRUE(ObjectAt(first, kResultText) && ObjectAt(first, kClearButton)) << "the board's surroundings moved";
    board_ = BoardBox(first);
    const std::int64_t startCoins = Coins(first), startHints = Hints(first);
    ASSERT_GE(startCoins, 0);

    for (int index = 0; index < kLevelsPerChapter; ++index) {
        const ChapterLevel& level = levels[index];
        SCOPED_TRACE("level id " + std::to_string(level.id) + ", \"" + level.keyword + "\"");
        ASSERT_EQ(level.id, index);
        ASSERT_TRUE(drawings.count(level.keyword)) << "no demo drawing of \"" << level.keyword << "\"";
        levelId_ = level.id;
        ASSERT_NO_FATAL_FAILURE(WinLevel(level, drawings.at(level.keyword)));
        ASSERT_NO_FATAL_FAILURE(TakeAfterWinPanels());
        ASSERT_NO_FATAL_FAILURE(PressNextTo(levels[index + 1].id));
        EXPECT_EQ(Coins(last_), startCoins + (index + 1) * kCoinsPerNext + gifts_.coins);
    }

    levelId_ = levels[kLevelsPerChapter].id;
    const json last = Look(true);
    ASSERT_FALSE(last.is_null()) << game_->Errors();
    EXPECT_EQ(StateOf(last, "GameChapterController").value("id", -1), levels[kLevelsPerChapter].id);
    EXPECT_EQ(Pref(last, "LastWinLevelKey"), kLevelsPerChapter - 1);
    EXPECT_EQ(Pref(last, "LastProcessingLevelKey"), kLevelsPerChapter);
    EXPECT_EQ(Pref(last, "CurrentLevelKey"), kLevelsPerChapter);
    EXPECT_EQ(Coins(last), startCoins + kLevelsPerChapter * kCoinsPerNext + gifts_.coins);
    EXPECT_EQ(Hints(last), startHints + gifts_.hints);

    // The surprise box follows every fourth level but a chapter's tenth; the level-up panel,
    // and the random gift after it, follow the tenth.
    EXPECT_EQ(panelsSeen_[kSurpriseBox], (std::set<int>{3, 7}));
    EXPECT_EQ(panelsSeen_[kLevelUp], (std::set<int>{9}));
    EXPECT_EQ(panelsSeen_[kRandomGift], (std::set<int>{9}));
}

// Every chapter of the journey, one level each, entered from stored progress: the level's demo
// drawing wins it, the picture changes to its after state, and the win popup plays the chapter
// animation's stretch of that level, from the level's mark to the next one.
TEST_F(ChapterJourney, OneLevelOfEveryChapterPlaysFromTheStoredProgress) {
    const std::vector<ChapterLevel> levels = FirstLevels(1 << 20);
    const int chapters = static_cast<int>(levels.size()) / kLevelsPerChapter;
    ASSERT_GE(chapters, 1);
    const auto drawings = JourneyDrawing::LoadDemo();
    game_->Wait(1);
    const json first = Look();
    ASSERT_FALSE(first.is_null()) << game_->Errors();
    board_ = BoardBox(first);

    for (int chapter = 0; chapter < chapters; ++chapter) {
        const int inChapter = 1 + chapter % 8;  // a level with a stretch before and after it
        const ChapterLevel& level = levels[chapter * kLevelsPerChapter + inChapter];
        SCOPED_TRACE("chapter " + std::to_string(chapter + 1) + ", level id " + std::to_string(level.id) + ", \"" +
                     level.keyword + "\"");
        ASSERT_TRUE(drawings.count(level.keyword)) << "no demo drawing of \"" << level.keyword << "\"";
        levelId_ = level.id;
        for (const char* key : {"LastProcessingLevelKey", "CurrentLevelKey"}) {
            game_->Send({{"pref", {{"key", key}, {"int", level.id}}}});
        }
        game_->Send({{"pref", {{"key", "LastWinLevelKey"}, {"int", level.id - 1}}}});
        game_->Send({{"load", "GamePlayLevelMode"}});
        ASSERT_FALSE(WaitUntil(
                         [&](const json& d) {
                             return StateOf(d, "GameChapterController").value("id", -1) == level.id && CurtainOpen(d);
                         },
                         kNextLevelTimeout)
                         .is_null())
            << "the stored frontier did not open level id " << level.id << "; screen: " << Describe(last_);
        const std::string placed = Slug(level.keyword) + "_placed";
        EXPECT_NE(PictureObject(last_, "spot"), nullptr) << "the before state marks no spot";
        EXPECT_EQ(PictureObject(last_, placed), nullptr) << "the after state shows before the win";

        ASSERT_NO_FATAL_FAILURE(WinLevel(level, drawings.at(level.keyword)));
        const ChapterScene scene = ReadChapterScene(chapter);
        const std::string startMark = scene.prefix + std::to_string(inChapter + 1);
        const std::string stopMark = scene.prefix + std::to_string(inChapter + 2);
        ASSERT_TRUE(scene.eventTimes.count(startMark) && scene.eventTimes.count(stopMark)) << scene.nameAnim;
        const json popup = StateOf(last_, "WinPopup");
        EXPECT_EQ(popup.value("inAnim", ""), scene.nameAnim);
        EXPECT_NEAR(popup.value("trackTime", -1.0), scene.eventTimes.at(startMark), 1e-4);
        EXPECT_NE(PictureObject(last_, placed), nullptr) << "the drawn object is not in the after state";
        EXPECT_EQ(PictureObject(last_, "spot"), nullptr) << "the spot stayed after the win";

        // At the popup's slow speed the stretch takes a few seconds and stops at the next mark.
        const json stopped = WaitUntil([](const json& d) { return StateOf(d, "WinPopup").value("chapterTimeScale", 1.0) == 0; },
                                       kPopupTimeout);
        ASSERT_FALSE(stopped.is_null()) << "the chapter animation did not stop; screen: " << Describe(last_);
        EXPECT_NEAR(StateOf(stopped, "WinPopup").value("chapterAnimationTime", -1.0), scene.eventTimes.at(stopMark), 0.02);
    }
}

}  // namespace
