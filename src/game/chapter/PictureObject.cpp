/*
 * Turns authored JSON into trees of PictureObject and gathers the faults in one pass instead of
 * stopping at the first. FromJson reads the fields through a Reader, checks the rules that span
 * several fields, then calls itself for the children. The place text grows with each level, so a
 * message points at the exact object. Objects with faults are still returned, so a caller must
 * look at `errors` to know whether the result is usable.
 */
#include "game/chapter/PictureObject.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "game/chapter/RecordNumber.h"

namespace {

// A new field must be added here as well as read in FromJson, or its key is reported as unknown.
constexpr std::array<std::string_view, 14> kFields = {"name",     "image",        "skeleton", "animation", "loop",
                                                      "animKey",  "position",     "rotation", "scale",     "color",
                                                      "opacity",  "tag",          "sortingOrder", "children"};

// Accepts "#" with six or eight hex digits. "#ff8000" passes, "#fff" fails on length, and
// "#12345g" fails in the search, which starts at 1 to skip the "#".
bool IsColorText(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    return text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
}

// Keeps references only, so the JSON, the place text and the error list must outlive the reader.
class Reader {
public:
    Reader(const nlohmann::ordered_json& json, const std::string& place, std::vector<std::string>& errors)
        : json_(json), place_(place), errors_(errors) {}

    void Fail(std::string_view field, std::string_view fault) {
        errors_.push_back(place_ + "." + std::string(field) + ": " + std::string(fault));
    }

    void Text(const char* field, std::string& out) {
        // Indexing a const JSON object with a missing key is not allowed, so each read method asks
        // contains first. An absent field leaves `out` at its default without a fault.
        if (!json_.contains(field)) return;
        if (json_[field].is_string()) out = json_[field].get<std::string>();
        else Fail(field, "must be text");
    }
    void Number(const char* field, float& out) {
        if (!json_.contains(field)) return;
        if (RecordNumber::FitsFloat(json_[field])) out = json_[field].get<float>();
        else Fail(field, "must be a number a float holds");
    }
    void Integer(const char* field, int& out) {
        if (!json_.contains(field)) return;
        // The type test refuses 3.0, which the JSON library holds as a floating-point number,
        // while 3 passes.
        if (json_[field].is_number_integer() && RecordNumber::FitsInt32(json_[field])) out = json_[field].get<int>();
        else Fail(field, "must be a whole number of 32 bits");
    }
    void Flag(const char* field, bool& out) {
        if (!json_.contains(field)) return;
        if (json_[field].is_boolean()) out = json_[field].get<bool>();
        else Fail(field, "must be true or false");
    }
    void Pair(const char* field, engine::Vec2& out, bool numberMeansBoth) {
        if (!json_.contains(field)) return;
        const auto& value = json_[field];
        // With numberMeansBoth, 2 becomes {2, 2} and [2, 0.5] is taken as it stands. Position
        // passes false, so a bare number there is a fault.
        if (numberMeansBoth && RecordNumber::FitsFloat(value)) {
            out = {value.get<float>(), value.get<float>()};
        } else if (value.is_array() && value.size() == 2 && RecordNumber::FitsFloat(value[0]) &&
                   RecordNumber::FitsFloat(value[1])) {
            out = {value[0].get<float>(), value[1].get<float>()};
        } else {
            Fail(field, numberMeansBoth ? "must be a number or [x, y]" : "must be [x, y]");
        }
    }

private:
    const nlohmann::ordered_json& json_;
    const std::string& place_;
    std::vector<std::string>& errors_;
};

}  // namespace

PictureObject PictureObject::FromJson(const nlohmann::ordered_json& json, const std::string& place,
                                      std::vector<std::string>& errors) {
    PictureObject object;
    if (!json.is_object()) {
        errors.push_back(place + ": must be an object");
        return object;
    }
    Reader read(json, place, errors);
    for (const auto& [key, value] : json.items()) {
        if (std::find(kFields.begin(), kFields.end(), key) == kFields.end()) read.Fail(key, "unknown field");
    }
    read.Text("name", object.name);
    // Catches an absent and an empty name alike. A name of the wrong type adds this fault to the
    // one from Text.
    if (object.name.empty()) read.Fail("name", "missing");
    read.Text("image", object.image);
    read.Text("skeleton", object.skeleton);
    read.Text("animation", object.animation);
    read.Flag("loop", object.loop);
    read.Text("animKey", object.animKey);
    read.Pair("position", object.position, false);
    read.Number("rotation", object.rotation);
    read.Pair("scale", object.scale, true);
    std::string color;
    read.Text("color", color);
    // An empty colour text counts as absent and keeps the default white.
    if (!color.empty()) {
        if (IsColorText(color)) object.color = engine::Color::FromHex(color.c_str());
        else read.Fail("color", "must be \"#RRGGBB\" or \"#RRGGBBAA\"");
    }
    read.Number("opacity", object.opacity);
    // The default of 1 passes, so an absent or wrongly typed opacity adds no second fault here.
    if (object.opacity < 0 || object.opacity > 1) read.Fail("opacity", "must be between 0 and 1");
    read.Text("tag", object.tag);
    read.Integer("sortingOrder", object.sortingOrder);
    if (!object.image.empty() && !object.skeleton.empty()) read.Fail("image", "an object has an image or a skeleton, not both");
    if (object.skeleton.empty() && (!object.animation.empty() || !object.animKey.empty())) {
        // The fault is placed on animKey when that is set, even if animation is set too.
        read.Fail(object.animKey.empty() ? "animation" : "animKey", "needs a skeleton");
    }
    if (json.contains("children")) {
        const auto& children = json["children"];
        if (!children.is_array()) {
            read.Fail("children", "must be a list");
        } else {
            for (std::size_t i = 0; i < children.size(); ++i) {
                // For the place "item[2]", the first child gets "item[2].children[0]", and its
                // lack of a name reads "item[2].children[0].name: missing".
                const std::string childPlace = place + ".children[" + std::to_string(i) + "]";
                object.children.push_back(FromJson(children[i], childPlace, errors));
            }
        }
    }
    return object;
}

std::vector<PictureObject> PictureObject::ListFromJson(const nlohmann::ordered_json& list, const std::string& place,
                                                       std::vector<std::string>& errors) {
    std::vector<PictureObject> objects;
    // Null stands for an absent list and gives no fault, whereas a null "children" inside an
    // object is reported as not being a list.
    if (list.is_null()) return objects;
    if (!list.is_array()) {
        errors.push_back(place + ": must be a list");
        return objects;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A faulty entry still takes its slot, so positions in the result match those in the file.
        objects.push_back(FromJson(list[i], place + "[" + std::to_string(i) + "]", errors));
    }
    return objects;
}
