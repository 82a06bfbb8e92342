/*
 * Follows a picture record from JSON to live objects: LevelPrefab loads and checks the file,
 * Instantiate builds the object tree from its templates, and the tests read back the transforms,
 * sprites and skeletons. The fixture writes one picture and one skeleton before each test, so both
 * exist by the time a load asks for them. Faulty records are parsed directly, which gives access
 * to the errors vector with the place of each fault.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_test_folder.h"
#include "core_test_world.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/chapter/LevelPrefab.h"
#include "game/chapter/PrefabAttribute.h"
#include "game/chapter/SetAnimInLevel.h"

namespace {

// Positions are in hundredths of a world unit, so [140, -60] becomes (1.4, -0.6). Opacity
// multiplies the alpha of the colour. The key " sleep" has a leading space on purpose, to show
// that it is trimmed.
constexpr const char* kPicture = R"({
  "id": 3,
  "item": [ { "name": "apple", "image": "Pictures/apple", "position": [140, -60], "opacity": 0, "sortingOrder": 6 } ],
  "objBefore": [ { "name": "sad", "image": "Pictures/sad", "color": "#FF000080", "opacity": 0.5 } ],
  "objAfter": [
    { "name": "happy", "position": [-200, 50], "rotation": 30, "scale": [2, 0.5], "children": [
      { "name": "girl", "image": "Pictures/girl", "sortingOrder": 4 },
      { "name": "shine", "image": "Pictures/shine", "position": [0, 180], "opacity": 0.6, "tag": "abc" }
    ] }
  ],
  "listPrefab": [
    { "name": "background", "image": "Pictures/room" },
    { "name": "cat", "skeleton": "Skeletons/Cat", "animKey": " sleep", "loop": false, "scale": 0.8, "sortingOrder": 3 }
  ]
})";

// Two animations contain "sleep", so the choice between them shows: the later one, sleep_b, has to
// win.
constexpr const char* kCat = R"({
  "bones": [ { "name": "root" } ],
  "animations": { "idle": { "duration": 1 }, "sleep_a": { "duration": 1 }, "sleep_b": { "duration": 2 } }
})";

class PictureTemplateTest : public GameWorldTest {
protected:
    PictureTemplateTest() {
        // The file is number 4 because the tests load index 3, and picture files are numbered from
        // one.
        folder_.Write("LevelPrefab/LevelPrefab4.json", std::string(kPicture));
        folder_.Write("Skeletons/Cat.json", std::string(kCat));
    }
    ContentTestFolder folder_;
};

TEST_F(PictureTemplateTest, BuildsTheObjectTreeWithPlacementTagsAndOpacity) {
    const auto prefab = LevelPrefab::Load(3);
    ASSERT_TRUE(prefab);
    EXPECT_EQ(prefab->id, 3);
    ASSERT_EQ(prefab->item.size(), 1u);
    ASSERT_EQ(prefab->objAfter.size(), 1u);
    ASSERT_EQ(prefab->listPrefab.size(), 2u);

    engine::GameObject* apple = engine::Instantiate(prefab->item[0]);
    EXPECT_EQ(apple->name(), "apple");
    EXPECT_FLOAT_EQ(apple->transform().localPosition().x, 1.4f);
    EXPECT_FLOAT_EQ(apple->transform().localPosition().y, -0.6f);
    auto* appleSprite = apple->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(appleSprite);
    EXPECT_EQ(appleSprite->sprite, "Pictures/apple");
    // An opacity of 0 makes the sprite transparent but does not leave it out: the renderer exists
    // and keeps its picture and order.
    EXPECT_FLOAT_EQ(appleSprite->color.a, 0);
    EXPECT_EQ(appleSprite->sortingOrder, 6);

    auto* sad = engine::Instantiate(prefab->objBefore[0])->GetComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(sad);
    EXPECT_FLOAT_EQ(sad->color.r, 1);
    EXPECT_FLOAT_EQ(sad->color.g, 0);
    // 80 in hexadecimal is 128, so the colour's alpha is 128/255, about 0.502, and the opacity of
    // 0.5 halves it to about 0.251.
    EXPECT_NEAR(sad->color.a, 128 / 255.f * 0.5f, 1e-4);

    engine::GameObject* happy = engine::Instantiate(prefab->objAfter[0]);
    EXPECT_FALSE(happy->GetComponent<engine::SpriteRenderer>()) << "a container has no graphic of its own";
    EXPECT_FLOAT_EQ(happy->transform().localRotation(), 30);
    EXPECT_FLOAT_EQ(happy->transform().localScale().x, 2);
    EXPECT_FLOAT_EQ(happy->transform().localScale().y, 0.5f);
    // Children keep the order of the file, which is why girl is child 0 and shine is child 1
    // below.
    ASSERT_EQ(happy->transform().childCount(), 2);
    engine::GameObject& shine = happy->transform().GetChild(1)->gameObject();
    EXPECT_EQ(shine.name(), "shine");
    EXPECT_EQ(shine.tag(), "abc");
    EXPECT_FLOAT_EQ(shine.transform().localPosition().y, 1.8f);
    EXPECT_NEAR(shine.GetComponent<engine::SpriteRenderer>()->color.a, 0.6f, 1e-6);
    // The girl has no tag in the record and ends up with the default one.
    EXPECT_EQ(happy->transform().GetChild(0)->gameObject().tag(), "Untagged");
}

// The animation is already chosen when Instantiate returns: the test never calls SetStringName
// itself, yet sleep_b is on track 0.
TEST_F(PictureTemplateTest, SkeletonObjectsPickTheirAnimationByKey) {
    const auto prefab = LevelPrefab::Load(3);
    ASSERT_TRUE(prefab);
    engine::GameObject* cat = engine::Instantiate(prefab->listPrefab[1]);
    auto* graphic = cat->GetComponent<engine::SkeletonGraphic>();
    ASSERT_TRUE(graphic);
    EXPECT_TRUE(graphic->IsValid());
    // The same reduction by a hundred as for positions. The record's scale of 0.8 is not folded
    // in, which would give 0.008.
    EXPECT_FLOAT_EQ(graphic->scale, 0.01f);
    EXPECT_EQ(graphic->sortingOrder, 3);
    EXPECT_FALSE(graphic->startingLoop);
    ASSERT_TRUE(cat->GetComponent<SetAnimInLevel>());
    EXPECT_EQ(cat->GetComponent<SetAnimInLevel>()->CurrentNameAmin, "sleep_b");
    EXPECT_EQ(graphic->animationState()->GetCurrent(0)->animation().name, "sleep_b");
}

// Record notes the placement while the object is still as built, and Apply puts it back after the
// move. What is kept is local: under a parent at (5, 5) the x position is still -2, not the -7
// that would hold its place in the world.
TEST_F(PictureTemplateTest, CopiesKeepTheirPlacementWhenMovedUnderAnotherParent) {
    const auto prefab = LevelPrefab::Load(3);
    engine::GameObject* happy = engine::Instantiate(prefab->objAfter[0]);
    const PrefabAttribute recorded = PrefabAttribute::Record(*happy);
    engine::GameObject* parent = engine::GameObject::Create("parent");
    parent->transform().SetLocalPosition({5, 5, 0});
    // Spoils the scale after recording, so the 2 checked at the end can only come from Apply.
    happy->transform().SetLocalScale({1, 1, 1});
    recorded.Apply(&parent->transform());
    EXPECT_EQ(happy->transform().parent(), &parent->transform());
    EXPECT_FLOAT_EQ(happy->transform().localPosition().x, -2);
    EXPECT_NEAR(happy->transform().rotation(), 30, 1e-4);
    EXPECT_FLOAT_EQ(happy->transform().localScale().x, 2);
}

// Each fault is reported with its path inside the record, down to nested children, as in
// item[0].children[0].name. Only the first error is compared, so each record carries a single
// fault.
TEST_F(PictureTemplateTest, FaultyPicturesAreRefusedWithTheirPlaces) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // The numeric limits lie close to the edge: a float ends at about 3.4e38, so 3.5e38 is already
    // too large, and 4294967296 is 2 to the 32nd, which would wrap to 0 in 32 bits.
    const Case cases[] = {
        {R"({"item": []})", "item: needs at least one object"},
        {R"({"item": [{"name": "a", "opacity": 2}]})", "item[0].opacity: must be between 0 and 1"},
        {R"({"item": [{"name": "a", "image": "x", "skeleton": "y"}]})", "item[0].image: an object has an image or a skeleton"},
        {R"({"item": [{"name": "a", "children": [{"image": "x"}]}]})", "item[0].children[0].name: missing"},
        {R"({"item": [{"name": "a", "positon": [1, 2]}]})", "item[0].positon: unknown field"},
        {R"({"item": [{"name": "a", "color": "red"}]})", "item[0].color: must be"},
        {R"({"item": [{"name": "a", "animation": "idle"}]})", "item[0].animation: needs a skeleton"},
        {R"({"item": [{"name": "a"}], "listPrefab": {}})", "listPrefab: must be a list"},
        // Numbers a float or an int cannot hold would place the object at infinity or wrap.
        {R"({"item": [{"name": "a", "rotation": 1e39}]})", "item[0].rotation: must be a number a float holds"},
        {R"({"item": [{"name": "a", "position": [0, -1e39]}]})", "item[0].position: must be [x, y]"},
        {R"({"item": [{"name": "a", "scale": 3.5e38}]})", "item[0].scale: must be a number or [x, y]"},
        {R"({"item": [{"name": "a", "sortingOrder": 4294967296}]})",
         "item[0].sortingOrder: must be a whole number of 32 bits"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        LevelPrefab::FromJson(nlohmann::ordered_json::parse(c.json), errors);
        // Has to stop the test, since front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty()) << c.json;
        EXPECT_NE(errors.front().find(c.fault), std::string::npos) << errors.front();
    }
    // The same check through Load: index 8 reads file number 9, which holds the record with
    // opacity 2. That is valid JSON, so the null result comes from the field check and not from
    // the parser.
    folder_.Write("LevelPrefab/LevelPrefab9.json", std::string(cases[1].json));
    EXPECT_FALSE(LevelPrefab::Load(8));
}

}  // namespace
