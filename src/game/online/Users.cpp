/*
 * Copies a scoreboard entry into its labels: Init writes them all, UpdateScore rewrites the score
 * alone, and a label that is missing is passed over.
 */
#include "game/online/Users.h"

void Users::Init() {
    if (nameText) nameText->text = nameUser;
    if (scoreText) scoreText->text = std::to_string(score);
    if (flagImage) flagImage->sprite = flag ? flag->image : std::string();
}

void Users::UpdateScore() {
    ++score;
    if (scoreText) scoreText->text = std::to_string(score);
}

nlohmann::json Users::State() const {
    return {{"nameUser", nameUser}, {"countryCode", countryCode}, {"score", score}, {"isPlayer", isPlayer},
            {"flag", flag ? flag->name : std::string()}};
}
