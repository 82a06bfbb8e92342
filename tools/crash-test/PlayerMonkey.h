#pragma once

#include <map>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "JourneyDrawing.h"

// A restless player: on a board it mostly draws the word asked for (the game's demonstration
// drawing of it), otherwise it presses one of the buttons on screen or the back key. It never
// spends hints or skips a level, so that what it owns only grows except for pens it buys.
class PlayerMonkey {
public:
    explicit PlayerMonkey(unsigned seed);

    // The commands of one move on the screen of `dump` (objects), ending with a wait.
    std::vector<nlohmann::json> NextMove(const nlohmann::json& dump);

private:
    std::vector<nlohmann::json> DrawTheWord(const nlohmann::json& objects, const std::string& word);
    std::vector<std::string> PressableButtons(const nlohmann::json& objects) const;
    std::string PickButton(const std::vector<std::string>& buttons);
    double Chance() { return std::uniform_real_distribution<double>(0, 1)(random_); }

    std::mt19937 random_;
    std::map<std::string, JourneyDrawing> drawings_;
    std::map<std::string, int> attempts_;
};
