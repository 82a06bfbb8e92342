#pragma once
#include <string>

#include <nlohmann/json.hpp>

// Reading the headless driver's dump of active objects.
struct ScreenDump {
    // The object at a hierarchy path, or null.
    static const nlohmann::json* At(const nlohmann::json& objects, const std::string& path) {
        for (const auto& object : objects) {
            if (object.value("path", "") == path) return &object;
            if (object.contains("children")) {
                if (const nlohmann::json* found = At(object["children"], path)) return found;
            }
        }
        return nullptr;
    }

    // The state of the first component of that type, or an empty object.
    static nlohmann::json State(const nlohmann::json& objects, const std::string& component) {
        for (const auto& object : objects) {
            if (object.contains("components") && object["components"].contains(component)) {
                return object["components"][component];
            }
            if (object.contains("children")) {
                if (auto found = State(object["children"], component); !found.empty()) return found;
            }
        }
        return nlohmann::json::object();
    }
};
