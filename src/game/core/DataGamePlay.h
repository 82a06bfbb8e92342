#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"

class Users;

// Carries the entries of a finished Online game from the round to the result screen.
// A new holder replaces (and destroys) the one that survived from before.
class DataGamePlay : public engine::Component {
public:
    std::vector<std::shared_ptr<Users>> listDataGP;
    // The game's pay has been given: the result screen opened again pays nothing more.
    bool resultPaid = false;

    static DataGamePlay* instance();

    // The player's entry first, then every boss in order.
    void SaveDataGamePlay();

    void Awake() override;
    void OnDestroy() override;
    void WriteState(nlohmann::json& out) const override;
};
