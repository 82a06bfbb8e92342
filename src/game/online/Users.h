#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/online/FlagPicture.h"

// One entry of an Online game's scoreboard: the player or a boss, with a name, a country, its
// flag and the words it has completed. Shared with the result screen, so the record outlives
// the play screen; its labels read as none once the screen is gone.
class Users {
public:
    std::string nameUser;
    std::string countryCode;
    std::int32_t score = 0;
    // Set only on the entry made for the player: the result screen pays this entry, whatever
    // names the bosses carry.
    bool isPlayer = false;
    std::optional<FlagPicture> flag;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Image> flagImage;

    // Shows the name, the score and the flag.
    void Init();
    // One more word completed.
    void UpdateScore();

    nlohmann::json State() const;
};
