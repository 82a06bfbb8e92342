/*
 * Builds the JSON that a dump command prints. Build adds one entry per requested part, and the
 * object part walks down from the active roots, with Object calling itself for each child. The
 * world, the preferences and the log are reached through global access, so a World must be current
 * for the scene, objects and clock parts. Ordered JSON keeps keys in the order they are added.
 */
#include "engine/headless/StateDump.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
bool UnderCanvas(const GameObject& object) { return object.GetComponentInParent<Canvas>() != nullptr; }
}  // namespace

nlohmann::ordered_json StateDump::Build(const std::vector<std::string>& parts) {
    // Starts as null and becomes an object with the first part, so an empty request prints null.
    nlohmann::ordered_json out;
    for (const std::string& part : parts) {
        if (part == "scene") out["scene"] = World::Current()->activeSceneName();
        else if (part == "objects") out["objects"] = Objects();
        else if (part == "prefs") out["prefs"] = Prefs();
        else if (part == "log") out["log"] = RecentLog();
        else if (part == "clock") out["clock"] = {{"frames", World::Current()->frameCount()}, {"time", World::Current()->time()}};
    }
    return out;
}

nlohmann::ordered_json StateDump::Objects() {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (GameObject* root : World::Current()->RootObjects()) {
        if (root->activeSelf() && root->IsAlive()) list.push_back(Object(*root));
    }
    return list;
}

// An inactive or dead child is skipped with everything below it, as its subtree is never entered.
nlohmann::ordered_json StateDump::Object(const GameObject& object) {
    nlohmann::ordered_json node;
    node["path"] = object.Path();
    // The same test as in HeadlessDriver::Click, so an object with a rect is one that a click
    // places by its canvas rectangle.
    if (object.transform().isRect() && UnderCanvas(object)) {
        Rect r = Canvas::ScreenRect(object.transform());
        // Flips the upper edge to count from the top: on a screen 1920 high, y 100 and height 50
        // give 1770.
        float top = Input::screenHeight() - (r.y + r.height);
        node["rect"] = {std::lround(r.x), std::lround(top), std::lround(r.width), std::lround(r.height)};
    }
    nlohmann::ordered_json components = nlohmann::ordered_json::object();
    for (const auto& component : object.components()) {
        if (!component->IsAlive()) continue;
        nlohmann::json state = nlohmann::json::object();
        component->WriteState(state);
        // The first enabled component with a text provides the object's own text; a disabled one
        // still lists it in its state.
        if (component->enabled() && state.contains("text") && !node.contains("text")) node["text"] = state["text"];
        components[component->TypeName()] = state;
    }
    node["components"] = components;
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const Transform* child : object.transform().children()) {
        const GameObject& go = child->gameObject();
        if (go.activeSelf() && go.IsAlive()) children.push_back(Object(go));
    }
    // A leaf has no "children" key, whereas "components" is written even when empty.
    if (!children.empty()) node["children"] = children;
    return node;
}

nlohmann::ordered_json StateDump::Prefs() {
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    for (const PreferenceEntry& entry : PlayerPrefs::AllEntries()) {
        // The generic lambda keeps the stored type, so a number stays a number and a text stays
        // quoted.
        std::visit([&](const auto& v) { prefs[entry.key] = v; }, entry.value);
    }
    return prefs;
}

nlohmann::ordered_json StateDump::RecentLog() {
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const LogLine& line : Log::TakeRecentLines()) {
        lines.push_back(std::string(LogLevelName(line.level)) + ": " + line.text);
    }
    return lines;
}

}  // namespace engine
