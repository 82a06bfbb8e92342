#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// What the headless driver prints for {"dump": [...]}: the active scene, the tree of active
// objects (path, screen rectangle with the origin at the top-left, text shown, each
// component's own state), every stored preference, and the log lines since the last dump.
class StateDump {
public:
    static nlohmann::ordered_json Build(const std::vector<std::string>& parts);
    static nlohmann::ordered_json Objects();
    static nlohmann::ordered_json Object(const GameObject& object);
    static nlohmann::ordered_json Prefs();
    static nlohmann::ordered_json RecentLog();
};

}  // namespace engine
