/*
 * Draws a one-image skeleton and counts lit pixels in rectangles to check position, turn and
 * opacity. Barrel builds the graphic from the JSON snippet with its origin at pixel (100, 150);
 * the tests then change its animation or colour, draw and compare the counts.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/SkeletonDataLoader.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "render_test_support.h"

namespace engine {
namespace {

// One image (Pip's pencil barrel, which fills most of its rectangle) on a bone that an
// animation turns a quarter.
constexpr const char* kBarrelJson = R"json({
  "bones": [ { "name": "root" }, { "name": "arm", "parent": "root" } ],
  "slots": [ { "name": "barrel", "bone": "arm", "attachment": "barrel" } ],
  "attachments": { "barrel": { "barrel": { "image": "Skeletons/Example/Pip/body", "width": 40, "height": 60 } } },
  "animations": { "turn": { "bones": { "arm": { "rotate": [ { "time": 0, "angle": 90 } ] } } } }
})json";

class SkeletonRender : public engine::testing::RenderFixture {
protected:
    SkeletonGraphic* Barrel() {
        SkeletonLoadResult loaded = SkeletonDataLoader::FromText(kBarrelJson, "barrel");
        EXPECT_TRUE(loaded) << loaded.error;
        SkeletonGraphic* graphic = UiObject("Barrel", 100, 150, 0, 0)->AddComponent<SkeletonGraphic>();
        graphic->SetSkeletonData(loaded.data);
        return graphic;
    }
};

TEST_F(SkeletonRender, DrawsSlotImagesWhereTheBonesPutThem) {
    SkeletonGraphic* graphic = Barrel();
    Draw();
    // The image is 40 by 60 around (100, 150), so it covers x 80 to 120 and y 120 to 180. Asking
    // for three quarters of those 2400 pixels allows for the part it leaves unfilled.
    EXPECT_GT(LitPixels(80, 120, 120, 180), 40 * 60 * 3 / 4);
    EXPECT_EQ(LitPixels(0, 0, kWidth, 119), 0);
    EXPECT_EQ(LitPixels(122, 0, kWidth, kHeight), 0);

    graphic->animationState()->SetAnimation(0, "turn", false);
    // The single key at time 0 already holds 90 degrees, so no time has to pass before the turned
    // pose is applied.
    graphic->ApplyPose();
    Draw();
    EXPECT_GT(LitPixels(70, 130, 130, 170), 60 * 40 * 3 / 4);
    // The upright image reached y 180 while the turned one stops at 170. In exchange it now covers
    // x up to 130, beyond 122 where nothing was lit before.
    EXPECT_EQ(LitPixels(80, 172, 120, kHeight), 0);
    EXPECT_GT(LitPixels(122, 135, 130, 165), 0);
}

TEST_F(SkeletonRender, GraphicOpacityFadesTheWholeFigure) {
    SkeletonGraphic* graphic = Barrel();
    graphic->color = Color(1, 1, 1, 0);
    Draw();
    EXPECT_EQ(LitPixels(0, 0, kWidth, kHeight), 0);
}

}  // namespace
}  // namespace engine
