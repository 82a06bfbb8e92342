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

// A new player plays the first three chapters with the game's own demonstration drawings, each
// ended with a dot or a short flick, takes every reward panel both ways (the rewarded video and
// the decline), and arrives at the first level of the fourth chapter with what the panels gave,
// stored.
namespace {

using nlohmann::json;

constexpr int kLevelsPerChapter = 10;
constexpr int kChapters = 3;
constexpr int kLevels = kChapters * kLevelsPerChapter;
constexpr std::int64_t kCoinsPerNext = 50;
constexpr std::int64_t kCoinsPerVideo = 200;
constexpr std::int64_t kCoinsPerGiftBox = 50;
constexpr int kGiftKeys = 3;

// Game seconds.
constexpr double kLookEvery = 1;
constexpr double kStrokePause = 0.3;
constexpr double kRecognitionTimeout = 8;
constexpr double kPopupTimeout = 10;
constexpr double kPanelWatch = 4;  // after the popup opens: the surprise box comes 2.5 s in, behind a curtain
constexpr double kButtonTimeout = 6;
constexpr double kPanelCloseTimeout = 4;
constexpr int kFirstRatingLevel = 5, kSecondRatingLevel = 20;
constexpr const char* kRatePrompt = "Canvas/PanelRate";
constexpr double kChestCloseTimeout = 9;  // the opened chest closes itself 5 s after its prize
constexpr double kNextLevelTimeout = 8;
constexpr double kCurtainTimeout = 2;
constexpr double kAdTimeout = 4;
constexpr double kVideoTimeout = 8;  // a rewarded video plays 5 s

const std::string kWinPopup = "Canvas/WinPopup";
const std::string kNextButton = "Canvas/WinPopup/Card/NextButton";
const std::string kVideoButton = "Canvas/WinPopup/Card/VideoButton";
const std::string kResultText = "Canvas/Result";
const std::string kClearButton = "Canvas/ClearButton";
const std::string kAdClose = "/FullScreenAd/Close";
const std::string kRewardEarned = "Reward earned!";
const std::string kSurpriseBox = "PanelSupriseBox";
const std::string kLevelUp = "PanelLevelUp";
const std::string kRandomGift = "PanelRandomGift";
const std::string kNoThanks = "NoThank";
const std::string kClaim = "ButtonGetIt";
const std::string kOpenChest = "OpenNow/ButtonOpen";
const std::string kGiftBack = "BtnBackPanel";
const std::string kMoreKeys = "BtnMoreKey";
const std::string kWorldMapContinue = "Canvas/WorldMapPopup/BtnNextScene";
// The chapter animation runs to its mark and slows for 3 s, then the globe spins to the city.
constexpr double kIntroductionTimeout = 30;
constexpr int kCoinGift = 0, kHintGift = 1, kPenGift = 2;

// How the player takes each panel: both ways in every chapter.
bool WatchesThePopupVideo(int levelId) { return levelId % kLevelsPerChapter == 4; }
bool OpensTheChest(int levelId) { return levelId == 7 || levelId == 15 || levelId == 27; }
bool ClaimsTheLevelUpGift(int levelId) { return levelId / kLevelsPerChapter != 1; }
bool WatchesForMoreKeys(int levelId) { return levelId / kLevelsPerChapter != 1; }

// The levels of a list that are played before `end`.
std::set<int> WonBefore(int end, std::set<int> ids) {
    std::erase_if(ids, [end](int id) { return id >= end; });
    return ids;
}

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
JourneyDrawing::Box BoardBox(const json& dump) { return JourneyDrawing::BoardOf(dump["objects"]); }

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
    const json ad = StateOf(dump, "HouseAdScreens");
    if (ad.value("fullScreen", false)) text += ", full-screen ad \"" + ad.value("countdown", "") + "\"";
    return text;
}

// The pens' stored flags, by position in the pen list.
json Pens(const json& dump) {
    const json state = StateOf(dump, "DataUser");
    return state.contains("dataOfUser") ? state["dataOfUser"].value("listPenData", json::array()) : json::array();
}

// The countdown of the full-screen ad on screen: empty for an interstitial or when none is up.
std::string VideoCountdown(const json& dump) {
    const json ad = StateOf(dump, "HouseAdScreens");
    return ad.value("fullScreen", false) ? ad.value("countdown", "") : std::string();
}

// "x2" -> 2.
int Amount(const std::string& label) { return label.size() > 1 && label[0] == 'x' ? std::stoi(label.substr(1)) : 0; }

// What the random gift gave: boxes opened, and what they held.
struct GiftTally {
    int opened = 0;
    std::int64_t coins = 0;
    std::int64_t hints = 0;
    int pens = 0;
};

GiftTally TallyGifts(const json& panel) {
    GiftTally tally;
    for (const json* box : ObjectsWith(panel, "GiftItem")) {
        const json& item = (*box)["components"]["GiftItem"];
        if (!item.value("isClick", false)) continue;
        ++tally.opened;
        if (item["type"] == kCoinGift) tally.coins += kCoinsPerGiftBox;
        if (item["type"] == kHintGift) ++tally.hints;
        if (item["type"] == kPenGift) ++tally.pens;
    }
    return tally;
}

// --- The player -----------------------------------------------------------------------------

// What the panels said they gave, to hold the stored profile against.
struct Expected {
    std::int64_t coins = 0;
    std::int64_t hints = 0;
    std::map<int, std::pair<bool, bool>> pens;  // pen position -> (received, usable)
};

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

    static const json* AdClose(const json& dump) {
        return FindObject(dump["objects"], [](const json& o) {
            const std::string path = o.value("path", "");
            return path.size() > kAdClose.size() && path.compare(path.size() - kAdClose.size(), kAdClose.size(), kAdClose) == 0;
        });
    }

    // Interstitials follow wins from the fifth level on; the player closes them (a rewarded video
    // is left to play). True when one was on screen.
    bool CloseInterstitial(const json& dump) {
        const json* close = AdClose(dump);
        if (!close || !VideoCountdown(dump).empty()) return false;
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

    // Presses a button that asks for a rewarded video, watches it to the end and closes it.
    void WatchVideo(const std::string& button) {
        ASSERT_FALSE(WaitUntil([&](const json& d) { return Shown(ObjectAt(d, button)); }, kButtonTimeout).is_null())
            << button << " did not appear; screen: " << Describe(last_);
        ASSERT_TRUE(Press(button)) << button << "; screen: " << Describe(last_);
        ASSERT_FALSE(WaitUntil([](const json& d) { return !VideoCountdown(d).empty(); }, kAdTimeout).is_null())
            << "no video after " << button << "; screen: " << Describe(last_);
        const json end = WaitUntil([](const json& d) { return VideoCountdown(d) == kRewardEarned; }, kVideoTimeout);
        ASSERT_FALSE(end.is_null()) << "the video did not play to its reward; screen: " << Describe(last_);
        ASSERT_NE(AdClose(end), nullptr);
        game_->Send({{"click", (*AdClose(end))["path"]}});
        game_->Wait(kLookEvery);
    }

    static bool Won(const json& dump) {
        return StateOf(dump, "GameChapterController").value("doneCheck", false) || ObjectAt(dump, kWinPopup);
    }

    // Draws stroke after stroke, stopping as soon as the board names the word.
    bool DrawUntilWon(const JourneyDrawing& drawing) {
        for (const json& stroke : drawing.StrokeCommands(board_, !quickDots_)) {
            game_->Send(stroke);
            game_->Wait(kStrokePause);
            json dump = Look();
            if (dump.is_null()) return false;
            if (Won(dump)) return true;
        }
        return !WaitUntil(Won, kRecognitionTimeout).is_null();
    }

    std::string PanelPath(const json& dump, const std::string& panel) {
        const json* open = ObjectWith(dump, panel);
        return open ? (*open)["path"].get<std::string>() : std::string();
    }

    void WaitGone(const std::string& panel, double seconds) {
        ASSERT_FALSE(WaitUntil([&](const json& d) { return !ObjectWith(d, panel); }, seconds).is_null())
            << panel << " stayed on screen; screen: " << Describe(last_);
    }

    // Waits for the panel's "no thanks" to grow in, presses it and waits for the panel to go.
    void Decline(const json& dump, const std::string& panel) {
        const std::string path = PanelPath(dump, panel);
        ASSERT_FALSE(path.empty()) << panel << " is not on screen";
        const std::string button = path + "/" + kNoThanks;
        ASSERT_FALSE(WaitUntil([&](const json& d) { return Shown(ObjectAt(d, button)); }, kButtonTimeout).is_null())
            << button << " did not appear; screen: " << Describe(last_);
        ASSERT_TRUE(Press(button)) << button << "; screen: " << Describe(last_);
        ASSERT_NO_FATAL_FAILURE(WaitGone(panel, kPanelCloseTimeout));
    }

    // The chest opened by a video: its prize label says what was given.
    void OpenChest(const json& dump) {
        const std::string path = PanelPath(dump, kSurpriseBox);
        const json pensBefore = Pens(dump);
        ASSERT_NO_FATAL_FAILURE(WatchVideo(path + "/" + kOpenChest));
        const json opened = WaitUntil([](const json& d) { return !StateOf(d, "SupriseBox").value("button", true); },
                                      kButtonTimeout);
        ASSERT_FALSE(opened.is_null()) << "the chest did not open; screen: " << Describe(last_);
        const int amount = Amount(StateOf(opened, "SupriseBox").value("text", ""));
        const json pensAfter = Pens(opened);
        if (pensAfter == pensBefore) {
            ASSERT_GT(amount, 0);
            expected_.hints += amount;
        } else {
            for (size_t i = 0; i < pensAfter.size(); ++i) {
                if (pensAfter[i] != pensBefore[i]) expected_.pens[static_cast<int>(i)] = {true, true};
            }
        }
        ASSERT_NO_FATAL_FAILURE(WaitGone(kSurpriseBox, kChestCloseTimeout));
    }

    // The level-up gift as offered: a pen (its position) or hints.
    void NoteLevelUpGift(const json& dump, bool claimed) {
        const json gift = StateOf(dump, "LevelUpGift");
        if (gift.value("giftPen", false)) {
            expected_.pens[gift.value("newIndexPen", -1)] = {true, claimed};
        } else if (claimed) {
            expected_.hints += Amount(gift.value("text", ""));
        }
    }

    void NoteGifts(const GiftTally& tally, const json& panel) {
        expected_.coins += tally.coins;
        expected_.hints += tally.hints;
        if (tally.pens > 0) {
            // A pen from a box is usable; whether it is listed as received stays as it was.
            const int pen = panel["components"].value("RandomGift", json::object()).value("newIndexPen", -1);
            ASSERT_GE(pen, 0);
            auto given = expected_.pens.try_emplace(pen, startPens_[pen].value("penReceive", false), true).first;
            given->second.second = true;
        }
    }

    // Opens boxes until the keys are used: with the more-keys video, three more; then the close.
    void OpenGiftBoxes(bool moreKeys) {
        json dump = WaitUntil([](const json& d) { return ObjectWith(d, kRandomGift) != nullptr; }, kPanelCloseTimeout);
        ASSERT_FALSE(dump.is_null()) << "the random gift did not open after the level-up panel closed; screen: "
                                     << Describe(last_);
        const std::string panelPath = PanelPath(dump, kRandomGift);
        std::vector<std::string> boxes;
        for (const json* box : ObjectsWith(*ObjectWith(dump, kRandomGift), "GiftItem"))
            boxes.push_back((*box)["path"].get<std::string>());
        ASSERT_GE(boxes.size(), static_cast<size_t>(2 * kGiftKeys));
        auto openRound = [&](int first) {
            for (int key = 0; key < kGiftKeys; ++key) {
                EXPECT_TRUE(Press(boxes[first + key])) << boxes[first + key];
                game_->Wait(kLookEvery);
            }
        };
        openRound(0);
        if (moreKeys) {
            ASSERT_NO_FATAL_FAILURE(WatchVideo(panelPath + "/" + kMoreKeys));
            openRound(kGiftKeys);
        }
        const std::string back = panelPath + "/" + kGiftBack;
        dump = WaitUntil([&](const json& d) { return Shown(ObjectAt(d, back)); }, kButtonTimeout);
        ASSERT_FALSE(dump.is_null()) << back << " did not appear after the keys were used; screen: " << Describe(last_);
        const json& panel = *ObjectAt(dump, panelPath);
        const GiftTally tally = TallyGifts(panel);
        EXPECT_EQ(tally.opened, (moreKeys ? 2 : 1) * kGiftKeys);
        NoteGifts(tally, panel);
        EXPECT_TRUE(Press(back)) << back << "; screen: " << Describe(last_);
        ASSERT_NO_FATAL_FAILURE(WaitGone(kRandomGift, kPanelCloseTimeout));
    }

    // The rating prompt asks a second after the sixth level shows, and may ask again at the
    // twenty-first; the player answers later.
    void DeclineRating(bool mustAsk) {
        const json asked = WaitUntil([](const json& d) { return Shown(ObjectAt(d, kRatePrompt)); }, kButtonTimeout);
        if (asked.is_null() && !mustAsk) return;
        ASSERT_FALSE(asked.is_null()) << "no rating prompt; screen: " << Describe(last_);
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
        if (level.id == kFirstRatingLevel || level.id == kSecondRatingLevel)
            ASSERT_NO_FATAL_FAILURE(DeclineRating(level.id == kFirstRatingLevel));
        ASSERT_TRUE(DrawUntilWon(drawing)) << "the demo drawing of \"" << level.keyword << "\" was not recognised within "
                                           << kRecognitionTimeout << " s; screen: " << Describe(last_);
        ASSERT_FALSE(WaitUntil([](const json& d) { return ObjectAt(d, kWinPopup) != nullptr; }, kPopupTimeout).is_null())
            << "no win popup; screen: " << Describe(last_);
    }

    // The surprise box comes on its own while the popup waits: opened by a video or declined.
    void TakeSurpriseBox(int levelId) {
        const json dump = WaitUntil([](const json& d) { return ObjectWith(d, kSurpriseBox) != nullptr; }, kPanelWatch);
        if (dump.is_null()) return;
        if (OpensTheChest(levelId)) ASSERT_NO_FATAL_FAILURE(OpenChest(dump));
        else ASSERT_NO_FATAL_FAILURE(Decline(dump, kSurpriseBox));
    }

    // A chapter's tenth level: the level-up panel follows the player's way out of the popup;
    // the random gift follows it.
    void TakeLevelUpPanels(int levelId) {
        const json dump = WaitUntil([](const json& d) { return ObjectWith(d, kLevelUp) != nullptr; }, kButtonTimeout);
        ASSERT_FALSE(dump.is_null()) << "no level-up panel after the chapter; screen: " << Describe(last_);
        const bool claim = ClaimsTheLevelUpGift(levelId);
        NoteLevelUpGift(dump, claim);
        if (claim) {
            ASSERT_NO_FATAL_FAILURE(WatchVideo(PanelPath(dump, kLevelUp) + "/" + kClaim));
            ASSERT_NO_FATAL_FAILURE(WaitGone(kLevelUp, kPanelCloseTimeout));
        } else {
            ASSERT_NO_FATAL_FAILURE(Decline(dump, kLevelUp));
        }
        ASSERT_NO_FATAL_FAILURE(OpenGiftBoxes(WatchesForMoreKeys(levelId)));
    }

    // Leaves the popup by its next button or its video, and waits until the next level is on
    // screen.
    void LeavePopupTo(int levelId, int nextId) {
        if (WatchesThePopupVideo(levelId)) {
            ASSERT_NO_FATAL_FAILURE(WatchVideo(kVideoButton));
            expected_.coins += kCoinsPerVideo;
        } else {
            ASSERT_FALSE(WaitUntil([](const json& d) { return Shown(ObjectAt(d, kNextButton)); }, kButtonTimeout).is_null())
                << "the next button did not appear; screen: " << Describe(last_);
            ASSERT_TRUE(Press(kNextButton)) << "screen: " << Describe(last_);
            expected_.coins += kCoinsPerNext;
        }
        if (levelId % kLevelsPerChapter == kLevelsPerChapter - 1) {
            ASSERT_NO_FATAL_FAILURE(TakeLevelUpPanels(levelId));
            ASSERT_NO_FATAL_FAILURE(PassChapterIntroduction());
        }
        ASSERT_FALSE(WaitUntil(
                         [&](const json& d) {
                             return StateOf(d, "GameChapterController").value("id", -1) == nextId &&
                                    !ObjectAt(d, kWinPopup) && CurtainOpen(d);
                         },
                         kNextLevelTimeout)
                         .is_null())
            << "level id " << nextId << " did not follow; screen: " << Describe(last_);
    }

    // A new chapter opens with its animation and the globe; the player taps on once the marker
    // has landed on the city.
    void PassChapterIntroduction() {
        const json map = WaitUntil([](const json& d) { return StateOf(d, "WorldMapPopup").value("canContinue", false); },
                                   kIntroductionTimeout);
        ASSERT_FALSE(map.is_null()) << "the world map gave no way on; screen: " << Describe(last_);
        game_->Send({{"click", kWorldMapContinue}});
    }

    void ExpectProfile(const json& dump, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(Coins(dump), expected_.coins);
        EXPECT_EQ(Hints(dump), expected_.hints);
        const json pens = Pens(dump);
        ASSERT_EQ(pens.size(), startPens_.size());
        for (size_t i = 0; i < pens.size(); ++i) {
            const auto given = expected_.pens.find(static_cast<int>(i));
            if (given == expected_.pens.end()) {
                EXPECT_EQ(pens[i], startPens_[i]) << "pen " << i << " was given by no panel";
                continue;
            }
            EXPECT_EQ(pens[i].value("penReceive", false), given->second.first) << "pen " << i << " received";
            EXPECT_EQ(pens[i].value("penLock", true), !given->second.second) << "pen " << i << " usable";
        }
    }

    std::filesystem::path dir_;
    std::unique_ptr<JourneySession> game_;
    JourneyDrawing::Box board_{};
    json last_;  // the latest look, for failure messages
    int levelId_ = -1;
    std::map<std::string, std::set<int>> panelsSeen_;  // panel -> levels after whose win it was up
    Expected expected_;
    json startPens_;
    bool quickDots_ = false;  // dots and flicks are drawn as the quick touches they are
};

TEST_F(ChapterJourney, ThreeChaptersEndedInDotsWithEveryRewardPanelTakenBothWaysArriveStored) {
    const std::vector<ChapterLevel> levels = FirstLevels(kLevels + 1);
    ASSERT_EQ(levels.size(), static_cast<size_t>(kLevels + 1));
    const auto drawings = JourneyDrawing::LoadDemo();

    game_->Wait(1);
    const json first = Look(true);
    ASSERT_FALSE(first.is_null()) << game_->Errors();
    ASSERT_EQ(Pref(first, "CurrentLevelKey"), 0);
    ASSERT_TRUE(ObjectAt(first, kResultText) && ObjectAt(first, kClearButton)) << "the board's surroundings moved";
    board_ = BoardBox(first);
    expected_.coins = Coins(first);
    expected_.hints = Hints(first);
    startPens_ = Pens(first);
    ASSERT_GE(expected_.coins, 0);
    quickDots_ = true;

    for (int index = 0; index < kLevels; ++index) {
        const ChapterLevel& level = levels[index];
        SCOPED_TRACE("level id " + std::to_string(level.id) + ", \"" + level.keyword + "\"");
        ASSERT_EQ(level.id, index);
        ASSERT_TRUE(drawings.count(level.keyword)) << "no demo drawing of \"" << level.keyword << "\"";
        levelId_ = level.id;
        ASSERT_NO_FATAL_FAILURE(WinLevel(level, drawings.at(level.keyword).EndingShort()));
        ASSERT_NO_FATAL_FAILURE(TakeSurpriseBox(level.id));
        ASSERT_NO_FATAL_FAILURE(LeavePopupTo(level.id, levels[index + 1].id));
        EXPECT_EQ(Coins(last_), expected_.coins);
    }

    levelId_ = levels[kLevels].id;
    const json last = Look(true);
    ASSERT_FALSE(last.is_null()) << game_->Errors();
    EXPECT_EQ(StateOf(last, "GameChapterController").value("id", -1), levels[kLevels].id);
    EXPECT_EQ(Pref(last, "LastWinLevelKey"), kLevels - 1);
    EXPECT_EQ(Pref(last, "LastProcessingLevelKey"), kLevels);
    EXPECT_EQ(Pref(last, "CurrentLevelKey"), kLevels);
    ExpectProfile(last, "in play");

    // The surprise box follows every fourth level but a chapter's tenth; the level-up panel,
    // and the random gift after it, follow the tenth.
    EXPECT_EQ(panelsSeen_[kSurpriseBox], WonBefore(kLevels, {3, 7, 11, 15, 23, 27}));
    EXPECT_EQ(panelsSeen_[kLevelUp], WonBefore(kLevels, {9, 19, 29}));
    EXPECT_EQ(panelsSeen_[kRandomGift], WonBefore(kLevels, {9, 19, 29}));

    // What was stored is what the next launch finds.
    ASSERT_EQ(game_->Finish(), 0) << game_->Errors();
    game_ = std::make_unique<JourneySession>(dir_);
    game_->Wait(1);
    const json again = Look(true);
    ASSERT_FALSE(again.is_null()) << game_->Errors();
    EXPECT_EQ(Pref(again, "CurrentLevelKey"), kLevels);
    EXPECT_EQ(Pref(again, "LastProcessingLevelKey"), kLevels);
    ExpectProfile(again, "after a new launch");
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
