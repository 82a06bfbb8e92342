/*
 * Checks that skeleton files either load into complete data or give an error that says where the
 * trouble is. Broken snippets go through FromText and their messages are compared; a minimal
 * snippet shows the defaults; missing and existing resources are asked for by name. The last test
 * uses SkeletonDataLibrary, whose static calls share one store, so it clears that store before and
 * after itself.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/Resources.h"
#include "engine/skeleton/SkeletonDataLibrary.h"
#include "engine/skeleton/SkeletonDataLoader.h"

namespace engine {
namespace {

// One broken snippet, a label for its fault in failure output, and the part of the message that
// must appear. The cases point at string literals, so nothing has to be freed.
struct BadFile {
    const char* fault;
    const char* json;
    const char* messagePart;
};

TEST(SkeletonLoader, BadFilesGiveAnErrorNamingThePlace) {
    // A place is the path to the field, with list positions counted from 0, so the second rotate
    // key is rotate[1]. Some rules concern order: a parent stands before its child, and key times
    // do not fall. An event beyond a written duration is an error, here 2 against 1, although a
    // duration left out is taken from the latest event. Handle x values stay within 0 to 1 so that
    // a curve cannot run back in time.
    const std::vector<BadFile> cases = {
        {"not JSON", R"({"bones": [)", "not valid JSON"},
        {"not an object", R"([1, 2])", "must be an object"},
        {"no bones", R"({})", "bones: is missing"},
        {"nameless bone", R"({"bones": [{"x": 1}]})", "bones[0].name: is missing"},
        {"parent after child", R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
         "bones[0].parent: 'b' is not a bone listed before"},
        {"bone twice", R"({"bones": [{"name": "a"}, {"name": "a"}]})", "used twice"},
        {"number as text", R"({"bones": [{"name": "a", "x": "1"}]})", "bones[0].x: must be a number"},
        {"slot on a missing bone", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
         "slots[0].bone: 'b' is not a bone"},
        {"bad colour", R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})",
         "slots[0].color: 'red' is not a colour"},
        {"setup attachment missing",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}]})",
         "slots[0].attachment: 'x' is not an attachment of slot 's'"},
        {"attachment of no slot", R"({"bones": [{"name": "a"}], "attachments": {"s": {}}})",
         "attachments.s: 's' is not a slot"},
        {"attachment without size",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "attachments": {"s": {"x": {"image": "i", "width": 0, "height": 3}}}})",
         "attachments.s.x: width and height must be greater than 0"},
        {"unknown field", R"({"bones": [{"name": "a", "rotate": 3}]})", "bones[0].rotate: is not a field"},
        {"timeline of a missing bone", R"({"bones": [{"name": "a"}], "animations": {"go": {"bones": {"b": {}}}}})",
         "animations.go.bones.b: 'b' is not a bone"},
        {"keys out of order",
         R"({"bones": [{"name": "a"}], "animations": {"go": {"bones": {"a": {"rotate": [
             {"time": 1, "angle": 0}, {"time": 0.5, "angle": 3}]}}}}})",
         "animations.go.bones.a.rotate[1].time: comes before the previous key's time"},
        {"rotate key without angle",
         R"({"bones": [{"name": "a"}], "animations": {"go": {"bones": {"a": {"rotate": [{"time": 0}]}}}}})",
         "rotate[0].angle: is missing"},
        {"bad curve",
         R"({"bones": [{"name": "a"}], "animations": {"go": {"bones": {"a": {"translate": [
             {"time": 0, "curve": "bouncy"}]}}}}})",
         "translate[0].curve: must be \"linear\", \"stepped\""},
        {"bezier running back in time",
         R"({"bones": [{"name": "a"}], "animations": {"go": {"bones": {"a": {"scale": [
             {"time": 0, "curve": [1.5, 0, 0.5, 1]}]}}}}})",
         "cx1 and cx2 must lie between 0 and 1"},
        {"event past the end",
         R"({"bones": [{"name": "a"}], "animations": {"go": {"duration": 1, "events": [{"name": "e", "time": 2}]}}})",
         "animations.go.duration: is shorter than its last key or event"},
        {"attachment key of a missing attachment",
         R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "animations": {"go": {"slots": {"s": {"attachment": [{"time": 0, "name": "x"}]}}}}})",
         "attachment[0].name: 'x' is not an attachment of slot 's'"},
        {"fractional event int",
         R"({"bones": [{"name": "a"}], "animations": {"go": {"events": [{"name": "e", "time": 0, "int": 1.5}]}}})",
         "events[0].int: must be a whole number"},
    };
    for (const BadFile& c : cases) {
        SkeletonLoadResult result = SkeletonDataLoader::FromText(c.json, "bad.json");
        EXPECT_FALSE(result) << c.fault;
        // Looks for a part of the message, so the rest of the wording can change without breaking
        // the case.
        EXPECT_NE(result.error.find(c.messagePart), std::string::npos) << c.fault << ": " << result.error;
        // rfind from position 0 can match at the very start alone, so this checks that the message
        // begins with the name given to FromText.
        EXPECT_EQ(result.error.rfind("bad.json: ", 0), 0u) << c.fault << ": " << result.error;
    }
}

TEST(SkeletonLoader, DefaultsFillWhatTheAuthorLeftOut) {
    SkeletonLoadResult result = SkeletonDataLoader::FromText(
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
            "attachments": {"s": {"x": {"image": "i", "width": 2, "height": 3}}},
            "animations": {"go": {"events": [{"name": "late", "time": 2.5}, {"name": "early", "time": 0.5}]}}})");
    // Ends the test on a failed load, before result.data is dereferenced.
    ASSERT_TRUE(result) << result.error;
    const SkeletonData& data = *result.data;
    EXPECT_FLOAT_EQ(data.bones[0].scaleY, 1);
    EXPECT_EQ(data.slots[0].color, Color::White());
    // -1 stands for no attachment; 0 would be the first in the slot's list, which exists here.
    EXPECT_EQ(data.slots[0].setupAttachment, -1);
    EXPECT_FLOAT_EQ(data.slots[0].attachments[0].pivotX, 0.5f);
    const Animation& go = data.animations[0];
    // The length follows the latest event, 2.5, even though that one is listed first.
    EXPECT_FLOAT_EQ(go.duration, 2.5f);
    ASSERT_EQ(go.events.size(), 2u);
    // Events may be written in any order and come out sorted by time, unlike keys, which the
    // loader rejects when out of order.
    EXPECT_EQ(go.events[0].name, "early");
}

TEST(SkeletonLoader, MissingFilesAndResourcesAreErrors) {
    EXPECT_FALSE(SkeletonDataLoader::FromFile("/nonexistent/skeleton.json"));
    SkeletonLoadResult missing = SkeletonDataLoader::FromResource("Skeletons/NoSuchSet/Nothing");
    EXPECT_FALSE(missing);
    // The name is given without an extension, and the message has to show the file name with it.
    EXPECT_NE(missing.error.find("Skeletons/NoSuchSet/Nothing.json"), std::string::npos);
}

TEST(SkeletonExample, ExampleCharacterLoadsWithItsAnimationsEventsAndImages) {
    SkeletonLoadResult result = SkeletonDataLoader::FromResource("Skeletons/Example/Pip");
    ASSERT_TRUE(result) << result.error;
    const SkeletonData& data = *result.data;
    for (const char* name : {"idle", "wave", "jump"}) EXPECT_NE(data.FindAnimation(name), nullptr) << name;
    // An optional is true when it holds a value, so an event at time 0 would pass too.
    EXPECT_TRUE(data.FindEventTime("idle", "step"));
    EXPECT_TRUE(data.FindEventTime("jump", "land"));
    // Goes through every attachment, including those outside the setup pose, so an image that
    // cannot be found shows up without playing an animation.
    for (const SlotData& slot : data.slots) {
        for (const AttachmentData& attachment : slot.attachments) {
            EXPECT_FALSE(Resources::ResolveImage(attachment.image).empty()) << attachment.image;
        }
    }
}

// A set read ahead on its own thread is the one later asks get, read once; one that cannot be
// read is an error when asked for, as without the read ahead.
TEST(SkeletonLibrary, ASetReadAheadIsTheOneAskedForLater) {
    SkeletonDataLibrary::Clear();
    SkeletonDataLibrary::LoadAhead("Skeletons/Example/Pip");
    SkeletonDataLibrary::LoadAhead("Skeletons/Example/Pip");
    SkeletonDataLibrary::LoadAhead("Skeletons/NoSuchSet/Nothing");
    const SkeletonLoadResult first = SkeletonDataLibrary::Get("Skeletons/Example/Pip");
    ASSERT_TRUE(first) << first.error;
    EXPECT_NE(first.data->FindAnimation("wave"), nullptr);
    // Compares the pointers: the same object means the set was not read again.
    EXPECT_EQ(SkeletonDataLibrary::Get("Skeletons/Example/Pip").data, first.data);
    const SkeletonLoadResult missing = SkeletonDataLibrary::Get("Skeletons/NoSuchSet/Nothing");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("Skeletons/NoSuchSet/Nothing.json"), std::string::npos);
    // A clear forgets what was read ahead.
    SkeletonDataLibrary::Clear();
    // first still holds the old set, so a set read anew cannot reuse its address and the pointers
    // are bound to differ.
    EXPECT_NE(SkeletonDataLibrary::Get("Skeletons/Example/Pip").data, first.data);
    SkeletonDataLibrary::Clear();
}

}  // namespace
}  // namespace engine
