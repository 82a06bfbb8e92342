/*
 * Converts a pen's stored state to JSON and back; both methods must use the same keys, or saved
 * values read back as defaults.
 */
#include "game/economy/PenData.h"

#include "game/economy/StoredNumber.h"

nlohmann::ordered_json PenData::GetJData() const {
    nlohmann::ordered_json json;
    json["id"] = id;
    json["penReceive"] = penReceive;
    json["penLock"] = penLock;
    return json;
}

PenData PenData::FromJData(const nlohmann::ordered_json& json) {
    PenData pen;
    pen.id = StoredNumber::Read<std::int32_t>(json, "id");
    auto flag = [&json](const char* key) {
        auto found = json.find(key);
        // A stored 1 or "true" is not a boolean and gives false.
        return found != json.end() && found->is_boolean() && found->get<bool>();
    };
    pen.penReceive = flag("penReceive");
    pen.penLock = flag("penLock");
    return pen;
}
