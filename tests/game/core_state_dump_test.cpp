/*
 * Checks that the state dumps of the four game-wide components contain the expected field names;
 * the values are not looked at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_test_world.h"
#include "game/core/DataGamePlay.h"
#include "game/core/GameBootstrap.h"
#include "game/core/GameHandler.h"
#include "game/economy/DataUser.h"
#include "game/economy/PenManager.h"

namespace {

using StateDumpTest = GameWorldTest;

// State dumps name each component's fields as the game does.
TEST_F(StateDumpTest, GameWideComponentsShowTheirFields) {
    // No frame follows, so WriteState has to work on components that have not been through one
    // yet.
    GameBootstrap::CreateGameWideObjects();
    struct Case {
        const engine::Component* component;
        std::vector<std::string> fields;
    };
    for (const Case& c : {Case{GameHandler::instance(),
                               {"playerName", "listPenView", "linePrefab", "effectPen", "currentState",
                                "useOfflineModel", "ExecuteOnMainThread"}},
                          Case{DataGamePlay::instance(), {"listDataGP"}},
                          Case{DataUser::instance(), {"jsonRead", "dataOfUser"}},
                          Case{PenManager::instance(), {"penResources", "listPens", "dataOfUser"}}}) {
        // Starts empty for each component: dataOfUser belongs to two of them, and a shared object
        // would hide its absence in the second.
        nlohmann::json state;
        c.component->WriteState(state);
        for (const auto& field : c.fields) EXPECT_TRUE(state.contains(field)) << c.component->TypeName() << "." << field;
    }
}

}  // namespace
