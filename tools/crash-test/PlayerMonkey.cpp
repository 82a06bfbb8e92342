#include "PlayerMonkey.h"

#include "ScreenDump.h"

namespace {

constexpr const char* kBoard = "Canvas/Result";
constexpr const char* kClear = "Canvas/ClearButton";
constexpr double kStrokePause = 0.3;

// Buttons whose price is paid in hints or that give a level up unplayed.
bool SpendsWhatIsWon(const std::string& path) {
    return path.find("Hint") != std::string::npos || path.find("Skip") != std::string::npos;
}

void CollectButtons(const nlohmann::json& objects, std::vector<std::string>& out) {
    for (const nlohmann::json& object : objects) {
        const nlohmann::json& components = object.value("components", nlohmann::json::object());
        if (components.contains("Button") && components["Button"].value("interactable", false) &&
            components["Button"].value("listeners", 0) > 0) {
            out.push_back(object.value("path", ""));
        }
        if (object.contains("children")) CollectButtons(object["children"], out);
    }
}

// The word the play screen asks for, as the recognizer names it (the screen shows it in the
// player's language): the chapter level's, else the Online round's.
std::string WordAsked(const nlohmann::json& objects) {
    const nlohmann::json chapter = ScreenDump::State(objects, "GameChapterController");
    if (!chapter.empty()) {
        if (chapter.value("doneCheck", false)) return "";
        return ScreenDump::State(objects, "LevelMode.LevelManager").value("keyword", "");
    }
    const nlohmann::json online = ScreenDump::State(objects, "GameController");
    if (online.empty() || online.value("doneCheck", false)) return "";
    return ScreenDump::State(objects, "LevelManager").value("keyword", "");
}

// A drawing was just recognised and the success sequence is playing.
bool WatchingTheWin(const nlohmann::json& objects) {
    for (const char* controller : {"GameChapterController", "GameController"})
        if (ScreenDump::State(objects, controller).value("doneCheck", false)) return true;
    return false;
}

}  // namespace

PlayerMonkey::PlayerMonkey(unsigned seed) : random_(seed), drawings_(JourneyDrawing::LoadDemo()) {}

std::vector<nlohmann::json> PlayerMonkey::NextMove(const nlohmann::json& dump) {
    const nlohmann::json& objects = dump["objects"];
    std::vector<nlohmann::json> move;
    const std::string word = WordAsked(objects);
    const bool boardShown = ScreenDump::At(objects, kBoard) && ScreenDump::At(objects, kClear);
    if (boardShown && drawings_.count(word) && Chance() < 0.9) {
        move = DrawTheWord(objects, word);
    } else if (WatchingTheWin(objects) && Chance() < 0.85) {
        // The success sequence plays; the win popup comes after it.
    } else if (Chance() < 0.04) {
        move.push_back({{"key", "escape"}});
    } else if (const std::vector<std::string> buttons = PressableButtons(objects); !buttons.empty()) {
        move.push_back({{"click", PickButton(buttons)}});
    }
    move.push_back({{"wait", std::uniform_real_distribution<double>(0.2, 2.5)(random_)}});
    return move;
}

std::vector<nlohmann::json> PlayerMonkey::DrawTheWord(const nlohmann::json& objects, const std::string& word) {
    std::vector<nlohmann::json> strokes;
    // A drawing that was not taken the first time is erased before the next try.
    if (attempts_[word]++ > 0) strokes.push_back({{"click", kClear}});
    // A short pause after each stroke, as a hand lifts and moves on; the board answers in it.
    for (const nlohmann::json& stroke : drawings_.at(word).StrokeCommands(JourneyDrawing::BoardOf(objects))) {
        strokes.push_back(stroke);
        strokes.push_back({{"wait", kStrokePause}});
    }
    return strokes;
}

// Buttons that lead on through the game are pressed more often than the rest, as a player
// keen to play does.
std::string PlayerMonkey::PickButton(const std::vector<std::string>& buttons) {
    std::vector<double> weights;
    for (const std::string& path : buttons) {
        double weight = 1;
        for (const char* onward : {"Next", "Classic", "Online", "Play", "Continue", "Claim", "Open", "Gift", "Box"})
            if (path.find(onward) != std::string::npos) weight = 6;
        // The settings are looked at now and then, not all the time.
        if (path.find("PanelSetting/Content/") != std::string::npos || path.find("HomeButton") != std::string::npos)
            weight = 0.3;
        weights.push_back(weight);
    }
    return buttons[std::discrete_distribution<size_t>(weights.begin(), weights.end())(random_)];
}

std::vector<std::string> PlayerMonkey::PressableButtons(const nlohmann::json& objects) const {
    std::vector<std::string> all, pressable;
    CollectButtons(objects, all);
    for (const std::string& path : all)
        if (!path.empty() && !SpendsWhatIsWon(path)) pressable.push_back(path);
    return pressable;
}
