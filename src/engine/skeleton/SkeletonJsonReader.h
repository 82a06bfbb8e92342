/*
 * Reads a skeleton document in two layers: section readers that follow the nesting of the JSON,
 * and static helpers that check a single value. Read is the only public way in and runs the
 * section readers in the order in which they depend on each other. The path passed along as
 * `where` serves error messages only and has no effect on the result.
 */
#pragma once
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/skeleton/Curve.h"
#include "engine/skeleton/Keyframe.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

// Builds a SkeletonData from a parsed document, checking every field on the way.
// Faults are thrown as std::runtime_error with the JSON location in the message;
// SkeletonDataLoader turns them into a load error.
class SkeletonJsonReader {
public:
    // Never returns null: a fault ends in an exception, not in a partial data set.
    std::shared_ptr<SkeletonData> Read(const nlohmann::json& document);

private:
    using Json = nlohmann::json;

    void ReadBones(const Json& bones, const std::string& where);
    void ReadSlots(const Json& slots, const std::string& where);
    // Must follow ReadSlots and ReadAttachments, since it needs the remembered names and the
    // filled attachment lists.
    void ResolveSetupAttachments();
    void ReadAttachments(const Json& attachments, const std::string& where);
    AttachmentData ReadAttachment(const std::string& name, const Json& entry, const std::string& where);
    void ReadAnimations(const Json& animations, const std::string& where);
    Animation ReadAnimation(const std::string& name, const Json& entry, const std::string& where);
    void ReadBoneTimelines(Animation& animation, const Json& bones, const std::string& where);
    void ReadSlotTimelines(Animation& animation, const Json& slots, const std::string& where);
    void ReadEvents(Animation& animation, const Json& events, const std::string& where);

    // Defined in the .cpp, so it can be instantiated only there. readValue is called with the key
    // object and its path.
    template <class Value, class ReadValue>
    std::vector<Keyframe<Value>> ReadKeys(const Json& keys, const std::string& where,
                                          std::initializer_list<std::string_view> valueFields, ReadValue readValue);
    Curve ReadCurve(const Json& key, const std::string& where);

    static void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed, const std::string& where);
    static void CheckKeys(const Json& object, std::initializer_list<std::string_view> allowed,
                          std::initializer_list<std::string_view> alsoAllowed, const std::string& where);
    static const Json& RequireObject(const Json& value, const std::string& where);
    static const Json& RequireArray(const Json& value, const std::string& where);
    static std::string RequireString(const Json& object, const char* key, const std::string& where);
    static float RequireNumber(const Json& object, const char* key, const std::string& where);
    static float OptionalNumber(const Json& object, const char* key, float fallback, const std::string& where);
    static Color ReadColor(const Json& value, const std::string& where);
    // Callers count on this not returning: after a failed lookup they go on to use the pointer
    // without another test.
    [[noreturn]] static void Fail(const std::string& where, const std::string& message);

    // Holds the data set while Read builds it; the section readers look up earlier names in it.
    std::shared_ptr<SkeletonData> data_;
    std::vector<std::string> pendingSetupAttachments_;  // per slot, empty for none
};

}  // namespace engine
