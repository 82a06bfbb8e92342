/*
 * Turns a parsed JSON document into a SkeletonData and stops at the first fault by throwing. Bones
 * are read first, then slots, attachments and animations, because each later section looks up
 * names from the earlier ones and stores them as indices. Along the way a path such as
 * "slots[1].color" is extended by Field and Item, so that Fail can say where the fault lies. The
 * partly built data set in data_ and the names in pendingSetupAttachments_ carry the results from
 * one step to the next.
 */
#include "engine/skeleton/SkeletonJsonReader.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
// An empty path means the document itself, so "name" there stays "name", while key "parent" under
// "bones[2]" becomes "bones[2].parent".
std::string Field(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}
std::string Item(const std::string& where, size_t index) { return where + "[" + std::to_string(index) + "]"; }
}  // namespace

// Creates the data set that the section readers fill, then moves it out to the caller, which
// leaves data_ null.
std::shared_ptr<SkeletonData> SkeletonJsonReader::Read(const Json& document) {
    data_ = std::make_shared<SkeletonData>();
    RequireObject(document, "document");
    CheckKeys(document, {"name", "bones", "slots", "attachments", "animations"}, "");
    if (document.contains("name")) data_->name = RequireString(document, "name", "");
    if (!document.contains("bones")) Fail("bones", "is missing; a data set needs at least one bone");
    ReadBones(document["bones"], "bones");
    if (document.contains("slots")) ReadSlots(document["slots"], "slots");
    if (document.contains("attachments")) ReadAttachments(document["attachments"], "attachments");
    // Runs even when the document has no attachments section, so that a slot naming a setup
    // attachment is then reported.
    ResolveSetupAttachments();
    if (document.contains("animations")) ReadAnimations(document["animations"], "animations");
    return std::move(data_);
}

void SkeletonJsonReader::ReadBones(const Json& bones, const std::string& where) {
    RequireArray(bones, where);
    if (bones.empty()) Fail(where, "is empty; a data set needs at least one bone");
    for (size_t i = 0; i < bones.size(); ++i) {
        std::string at = Item(where, i);
        const Json& entry = RequireObject(bones[i], at);
        CheckKeys(entry, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY"}, at);
        BoneData bone;
        bone.name = RequireString(entry, "name", at);
        bone.index = static_cast<int>(i);
        // The new bone is not in the list yet, so a match here can only be an earlier bone.
        if (data_->FindBone(bone.name)) Fail(at, "bone name '" + bone.name + "' is used twice");
        if (entry.contains("parent") && !entry["parent"].is_null()) {
            std::string parent = RequireString(entry, "parent", at);
            // Only bones already added can be found, so a parent's index is lower than its
            // child's, and a bone can be neither its own parent nor part of a cycle. A missing or
            // null parent leaves parentIndex at BoneData's default.
            const BoneData* parentBone = data_->FindBone(parent);
            if (!parentBone) Fail(Field(at, "parent"), "'" + parent + "' is not a bone listed before this one");
            bone.parentIndex = parentBone->index;
        }
        bone.x = OptionalNumber(entry, "x", 0, at);
        bone.y = OptionalNumber(entry, "y", 0, at);
        bone.rotation = OptionalNumber(entry, "rotation", 0, at);
        bone.scaleX = OptionalNumber(entry, "scaleX", 1, at);
        bone.scaleY = OptionalNumber(entry, "scaleY", 1, at);
        data_->bones.push_back(std::move(bone));
    }
}

// A slot's setup attachment is resolved once the attachments are read.
void SkeletonJsonReader::ReadSlots(const Json& slots, const std::string& where) {
    RequireArray(slots, where);
    pendingSetupAttachments_.clear();
    for (size_t i = 0; i < slots.size(); ++i) {
        std::string at = Item(where, i);
        const Json& entry = RequireObject(slots[i], at);
        CheckKeys(entry, {"name", "bone", "color", "attachment"}, at);
        SlotData slot;
        slot.name = RequireString(entry, "name", at);
        slot.index = static_cast<int>(i);
        if (data_->FindSlot(slot.name)) Fail(at, "slot name '" + slot.name + "' is used twice");
        // The bone is required, unlike the colour and the attachment: each slot must hang on a
        // bone read before.
        std::string boneName = RequireString(entry, "bone", at);
        const BoneData* bone = data_->FindBone(boneName);
        if (!bone) Fail(Field(at, "bone"), "'" + boneName + "' is not a bone");
        slot.boneIndex = bone->index;
        if (entry.contains("color")) slot.color = ReadColor(entry["color"], Field(at, "color"));
        if (entry.contains("attachment") && !entry["attachment"].is_null()) {
            // One entry is added for each slot, so entry i belongs to slots[i] later.
            // RequireString refuses an empty text, which leaves the empty entry below free to mean
            // "none".
            pendingSetupAttachments_.push_back(RequireString(entry, "attachment", at));
        } else {
            pendingSetupAttachments_.emplace_back();
        }
        data_->slots.push_back(std::move(slot));
    }
}

// Turns the remembered names into indices. The search covers only the slot's own attachments, so
// an attachment of the same name under another slot does not count.
void SkeletonJsonReader::ResolveSetupAttachments() {
    for (size_t i = 0; i < pendingSetupAttachments_.size(); ++i) {
        const std::string& wanted = pendingSetupAttachments_[i];
        if (wanted.empty()) continue;
        SlotData& slot = data_->slots[i];
        slot.setupAttachment = slot.FindAttachment(wanted);
        if (slot.setupAttachment < 0) {
            Fail(Field(Item("slots", i), "attachment"), "'" + wanted + "' is not an attachment of slot '" + slot.name + "'");
        }
    }
}

void SkeletonJsonReader::ReadAttachments(const Json& attachments, const std::string& where) {
    RequireObject(attachments, where);
    // The outer keys are slot names and the inner keys attachment names. nlohmann::json goes
    // through object keys in sorted order by default, not in document order, so attachments "b"
    // and "a" of one slot get the indices 1 and 0.
    for (const auto& [slotName, perSlot] : attachments.items()) {
        std::string slotWhere = Field(where, slotName);
        auto slot = std::find_if(data_->slots.begin(), data_->slots.end(),
                                 [&](const SlotData& s) { return s.name == slotName; });
        if (slot == data_->slots.end()) Fail(slotWhere, "'" + slotName + "' is not a slot");
        RequireObject(perSlot, slotWhere);
        for (const auto& [name, entry] : perSlot.items()) {
            slot->attachments.push_back(ReadAttachment(name, entry, Field(slotWhere, name)));
        }
    }
}

AttachmentData SkeletonJsonReader::ReadAttachment(const std::string& name, const Json& entry, const std::string& where) {
    RequireObject(entry, where);
    CheckKeys(entry, {"image", "width", "height", "x", "y", "rotation", "scaleX", "scaleY", "pivotX", "pivotY"}, where);
    AttachmentData attachment;
    attachment.name = name;
    // The name is an object key, which RequireString never sees, and JSON allows an empty key.
    // Slot::SetAttachment takes an empty name as a request to hide the image, so such an
    // attachment could not be chosen by name.
    if (name.empty()) Fail(where, "an attachment needs a name");
    attachment.image = RequireString(entry, "image", where);
    attachment.width = RequireNumber(entry, "width", where);
    attachment.height = RequireNumber(entry, "height", where);
    // Only the size must be positive; scaleX and scaleY below may be negative or 0.
    if (attachment.width <= 0 || attachment.height <= 0) Fail(where, "width and height must be greater than 0");
    attachment.x = OptionalNumber(entry, "x", 0, where);
    attachment.y = OptionalNumber(entry, "y", 0, where);
    attachment.rotation = OptionalNumber(entry, "rotation", 0, where);
    attachment.scaleX = OptionalNumber(entry, "scaleX", 1, where);
    attachment.scaleY = OptionalNumber(entry, "scaleY", 1, where);
    attachment.pivotX = OptionalNumber(entry, "pivotX", 0.5f, where);
    attachment.pivotY = OptionalNumber(entry, "pivotY", 0.5f, where);
    return attachment;
}

void SkeletonJsonReader::ReadAnimations(const Json& animations, const std::string& where) {
    RequireObject(animations, where);
    for (const auto& [name, entry] : animations.items()) {
        data_->animations.push_back(ReadAnimation(name, entry, Field(where, name)));
    }
}

Animation SkeletonJsonReader::ReadAnimation(const std::string& name, const Json& entry, const std::string& where) {
    RequireObject(entry, where);
    CheckKeys(entry, {"duration", "bones", "slots", "events"}, where);
    Animation animation;
    animation.name = name;
    if (entry.contains("bones")) ReadBoneTimelines(animation, entry["bones"], Field(where, "bones"));
    if (entry.contains("slots")) ReadSlotTimelines(animation, entry["slots"], Field(where, "slots"));
    if (entry.contains("events")) ReadEvents(animation, entry["events"], Field(where, "events"));

    // The time of the last key or event is both the default duration and the shortest one
    // accepted. With the last key at 0.5 and an event at 0.8, a missing duration becomes 0.8, 1.2
    // is kept and 0.6 fails. With no keys and no events it stays 0.
    float latest = 0;
    // back() relies on ReadKeys, which refuses an empty list and times that go down, so the last
    // key exists and is the latest.
    for (const auto& t : animation.boneTimelines) latest = std::max(latest, t.keys().back().time);
    for (const auto& t : animation.colorTimelines) latest = std::max(latest, t.keys().back().time);
    for (const auto& t : animation.attachmentTimelines) latest = std::max(latest, t.keys().back().time);
    for (const auto& e : animation.events) latest = std::max(latest, e.time);
    animation.duration = OptionalNumber(entry, "duration", latest, where);
    if (animation.duration < latest) {
        Fail(Field(where, "duration"), "is shorter than its last key or event (" + std::to_string(latest) + " s)");
    }
    return animation;
}

void SkeletonJsonReader::ReadBoneTimelines(Animation& animation, const Json& bones, const std::string& where) {
    RequireObject(bones, where);
    // Makes a value reader with the neutral value built in, for axes a key leaves out: {"x": 2}
    // reads as (2, 0) for translate and as (2, 1) for scale.
    auto readPair = [](float defaultValue) {
        return [defaultValue](const Json& key, const std::string& at) {
            return Vec2{OptionalNumber(key, "x", defaultValue, at), OptionalNumber(key, "y", defaultValue, at)};
        };
    };
    // The three bone properties share one timeline type with Vec2 values, so an angle travels in x
    // and y stays 0. The angle has no default and must be given in each key.
    auto readAngle = [](const Json& key, const std::string& at) { return Vec2{RequireNumber(key, "angle", at), 0}; };
    for (const auto& [boneName, perBone] : bones.items()) {
        std::string boneWhere = Field(where, boneName);
        // Bones are looked up by name once, here; the timelines keep only the index.
        const BoneData* bone = data_->FindBone(boneName);
        if (!bone) Fail(boneWhere, "'" + boneName + "' is not a bone");
        RequireObject(perBone, boneWhere);
        CheckKeys(perBone, {"translate", "rotate", "scale"}, boneWhere);
        using Property = BoneTimeline::Property;
        if (perBone.contains("translate")) {
            animation.boneTimelines.emplace_back(
                bone->index, Property::Translate,
                ReadKeys<Vec2>(perBone["translate"], Field(boneWhere, "translate"), {"x", "y"}, readPair(0)));
        }
        if (perBone.contains("rotate")) {
            animation.boneTimelines.emplace_back(bone->index, Property::Rotate,
                                                 ReadKeys<Vec2>(perBone["rotate"], Field(boneWhere, "rotate"), {"angle"}, readAngle));
        }
        if (perBone.contains("scale")) {
            animation.boneTimelines.emplace_back(bone->index, Property::Scale,
                                                 ReadKeys<Vec2>(perBone["scale"], Field(boneWhere, "scale"), {"x", "y"}, readPair(1)));
        }
    }
}

void SkeletonJsonReader::ReadSlotTimelines(Animation& animation, const Json& slots, const std::string& where) {
    RequireObject(slots, where);
    for (const auto& [slotName, perSlot] : slots.items()) {
        std::string slotWhere = Field(where, slotName);
        const SlotData* slot = data_->FindSlot(slotName);
        if (!slot) Fail(slotWhere, "'" + slotName + "' is not a slot");
        RequireObject(perSlot, slotWhere);
        CheckKeys(perSlot, {"color", "attachment"}, slotWhere);
        if (perSlot.contains("color")) {
            auto readColor = [](const Json& key, const std::string& at) {
                // Colour has no default within a key, although a slot's own colour may be left
                // out.
                if (!key.contains("color")) Fail(at, "needs a \"color\"");
                return ReadColor(key["color"], Field(at, "color"));
            };
            animation.colorTimelines.emplace_back(slot->index,
                                                  ReadKeys<Color>(perSlot["color"], Field(slotWhere, "color"), {"color"}, readColor));
        }
        if (perSlot.contains("attachment")) {
            // Captures the slot so that names are looked up among its attachments only. A null
            // name gives -1, the index that Slot::SetAttachmentIndex takes as "show nothing"; a
            // missing name is a fault.
            auto readAttachment = [slot](const Json& key, const std::string& at) {
                if (!key.contains("name")) Fail(at, "needs a \"name\" (an attachment name, or null for none)");
                if (key["name"].is_null()) return -1;
                std::string name = RequireString(key, "name", at);
                int index = slot->FindAttachment(name);
                if (index < 0) Fail(Field(at, "name"), "'" + name + "' is not an attachment of slot '" + slot->name + "'");
                return index;
            };
            auto keys = ReadKeys<int>(perSlot["attachment"], Field(slotWhere, "attachment"), {"name"}, readAttachment);
            // Replaces any curve the key gave, because indices cannot be blended: halfway between
            // attachments 1 and 3 would be attachment 2, an unrelated image. ReadCurve has still
            // checked the curve field by then.
            for (auto& key : keys) key.curve = Curve::Stepped();
            animation.attachmentTimelines.emplace_back(slot->index, std::move(keys));
        }
    }
}

void SkeletonJsonReader::ReadEvents(Animation& animation, const Json& events, const std::string& where) {
    RequireArray(events, where);
    for (size_t i = 0; i < events.size(); ++i) {
        std::string at = Item(where, i);
        const Json& entry = RequireObject(events[i], at);
        CheckKeys(entry, {"name", "time", "int", "float", "string"}, at);
        AnimationEvent event;
        event.name = RequireString(entry, "name", at);
        event.time = RequireNumber(entry, "time", at);
        if (event.time < 0) Fail(Field(at, "time"), "must not be negative");
        if (entry.contains("int")) {
            // Goes by how the number is written: 5 passes, while 5.0 is parsed as a floating-point
            // number and refused.
            if (!entry["int"].is_number_integer()) Fail(Field(at, "int"), "must be a whole number");
            event.intValue = entry["int"].get<int>();
        }
        event.floatValue = OptionalNumber(entry, "float", 0, at);
        // An empty text is refused as well; an event without a text must leave the field out.
        if (entry.contains("string")) event.stringValue = RequireString(entry, "string", at);
        animation.events.push_back(std::move(event));
    }
    // Events may be listed in any order, unlike keys, and are put in time order here. The stable
    // sort keeps events with equal times in the order of the document.
    std::stable_sort(animation.events.begin(), animation.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

// Does the work common to the timeline kinds: the list itself, the times and the curves. The
// caller supplies readValue, which turns one key object into a Value, and valueFields, the field
// names it reads, so that CheckKeys accepts them beside "time" and "curve".
template <class Value, class ReadValue>
std::vector<Keyframe<Value>> SkeletonJsonReader::ReadKeys(const Json& keys, const std::string& where,
                                                          std::initializer_list<std::string_view> valueFields,
                                                          ReadValue readValue) {
    RequireArray(keys, where);
    if (keys.empty()) Fail(where, "needs at least one key");
    std::vector<Keyframe<Value>> out;
    for (size_t i = 0; i < keys.size(); ++i) {
        std::string at = Item(where, i);
        const Json& key = RequireObject(keys[i], at);
        CheckKeys(key, {"time", "curve"}, valueFields, at);
        Keyframe<Value> frame;
        frame.time = RequireNumber(key, "time", at);
        if (frame.time < 0) Fail(Field(at, "time"), "must not be negative");
        // Equal times pass, so keys at 0.5 and 0.5 are accepted, while 0.5 followed by 0.4 fails.
        // Keys are not sorted for the writer of the document.
        if (!out.empty() && frame.time < out.back().time) {
            Fail(Field(at, "time"), "comes before the previous key's time");
        }
        frame.value = readValue(key, at);
        frame.curve = ReadCurve(key, at);
        out.push_back(std::move(frame));
    }
    return out;
}

Curve SkeletonJsonReader::ReadCurve(const Json& key, const std::string& where) {
    // Only a missing curve means linear; an explicit null is neither text nor array and fails
    // below.
    if (!key.contains("curve")) return Curve::Linear();
    const Json& curve = key["curve"];
    std::string at = Field(where, "curve");
    if (curve.is_string()) {
        if (curve == "linear") return Curve::Linear();
        if (curve == "stepped") return Curve::Stepped();
        Fail(at, "must be \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
    }
    // The array must hold exactly four numbers before they are converted, since get<float>()
    // throws the library's own error, without this path, on a text or null.
    if (!curve.is_array() || curve.size() != 4 ||
        !std::all_of(curve.begin(), curve.end(), [](const Json& v) { return v.is_number(); })) {
        Fail(at, "must be \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]");
    }
    float cx1 = curve[0].get<float>(), cy1 = curve[1].get<float>();
    float cx2 = curve[2].get<float>(), cy2 = curve[3].get<float>();
    // Only the x values are limited. In an easing curve from (0, 0) to (1, 1) this keeps x from
    // running backwards, so a moment has a single value. cy1 and cy2 may leave the range to
    // overshoot: [0.3, -0.5, 0.7, 1.5] passes.
    if (cx1 < 0 || cx1 > 1 || cx2 < 0 || cx2 > 1) Fail(at, "cx1 and cx2 must lie between 0 and 1");
    return Curve::Bezier(cx1, cy1, cx2, cy2);
}

void SkeletonJsonReader::CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                                   const std::string& where) {
    CheckKeys(object, allowed, {}, where);
}

// Fails on a field found in neither list, so a misspelt "rotatoin" is reported instead of quietly
// leaving the rotation at its default.
void SkeletonJsonReader::CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                                   std::initializer_list<std::string_view> alsoAllowed, const std::string& where) {
    auto known = [](std::initializer_list<std::string_view> names, const std::string& key) {
        return std::find(names.begin(), names.end(), key) != names.end();
    };
    for (const auto& [key, value] : object.items()) {
        if (!known(allowed, key) && !known(alsoAllowed, key)) {
            Fail(Field(where, key), "is not a field of this format");
        }
    }
}

// Hands back the same reference so that a check and a use fit in one expression; it is valid as
// long as the caller's document.
const nlohmann::json& SkeletonJsonReader::RequireObject(const Json& value, const std::string& where) {
    if (!value.is_object()) Fail(where, "must be an object");
    return value;
}

const nlohmann::json& SkeletonJsonReader::RequireArray(const Json& value, const std::string& where) {
    if (!value.is_array()) Fail(where, "must be an array");
    return value;
}

std::string SkeletonJsonReader::RequireString(const Json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) Fail(Field(where, key), "is missing");
    // On a const object operator[] must not be given an absent key, so the contains() test has to
    // come first.
    const Json& value = object[key];
    if (!value.is_string()) Fail(Field(where, key), "must be a string");
    std::string text = value.get<std::string>();
    if (text.empty()) Fail(Field(where, key), "must not be empty");
    return text;
}

float SkeletonJsonReader::RequireNumber(const Json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) Fail(Field(where, key), "is missing");
    // The key is known to exist here, so the fallback of 0 is never returned.
    return OptionalNumber(object, key, 0, where);
}

float SkeletonJsonReader::OptionalNumber(const Json& object, const char* key, float fallback, const std::string& where) {
    if (!object.contains(key)) return fallback;
    const Json& value = object[key];
    // The fallback stands in for a missing key only; a null or a text such as "1" is a fault.
    if (!value.is_number()) Fail(Field(where, key), "must be a number");
    float number = value.get<float>();
    // JSON has no way to write infinity, but a number such as 1e300 is beyond the range of float
    // and becomes infinite in the conversion.
    if (!std::isfinite(number)) Fail(Field(where, key), "must be a finite number");
    return number;
}

// "#RRGGBB" or "#RRGGBBAA".
Color SkeletonJsonReader::ReadColor(const Json& value, const std::string& where) {
    constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";
    if (!value.is_string()) Fail(where, "must be a colour text \"#RRGGBB\" or \"#RRGGBBAA\"");
    std::string text = value.get<std::string>();
    // The lengths count the '#', so 6 or 8 digits must follow, and the digit search starts behind
    // it. "#12G456" has the right length but fails on the G.
    bool wellFormed = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                      text.find_first_not_of(kHexDigits, 1) == std::string::npos;
    if (!wellFormed) Fail(where, "'" + text + "' is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    return Color::FromHex(text.c_str());
}

// Gives messages such as "bones[2].name: is missing"; with an empty path the message stands alone.
void SkeletonJsonReader::Fail(const std::string& where, const std::string& message) {
    throw std::runtime_error(where.empty() ? message : where + ": " + message);
}

}  // namespace engine
