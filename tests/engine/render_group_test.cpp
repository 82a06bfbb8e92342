/*
 * Checks that a group of layers drawn from one composed picture shows the pixels its layers give
 * when drawn one by one, and that the picture is used just when the tests expect it. SetUp builds
 * the scene, Draw renders it with the fixture's renderer, and the tests read that renderer's stats
 * and pixels. The pixels are then compared with those of a second software renderer drawing the
 * same world_, usually through Ungrouped. A change to the scene has to come before Draw, or the
 * two renderers would see different states.
 */
#include <cstdlib>
#include <memory>

#include "engine/render/RenderGroup.h"
#include "engine/ui/SpriteRenderer.h"
#include "render_test_support.h"

using namespace engine;
using engine::testing::RenderFixture;

namespace {

// A picture of three layers under one group: an opaque backdrop, a translucent layer that
// reaches past its edge, and a small opaque piece on top.
class RenderGroupTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        picture_ = GameObject::Create("Picture");
        group_ = picture_->AddComponent<RenderGroup>();
        Layer("Backdrop", {0, 0}, 3, 1, 0);
        // square.svg is 40x20 pixels at 100 pixels per unit, so the backdrop covers 120x60 around
        // the centre. The veil is 80x40 with its centre 50 pixels to the right: it spans x 10 to
        // 90, while the backdrop ends at 60.
        Layer("Veil", {0.5f, 0.3f}, 2, 0.5f, 1);
        // Created last and sorted highest: the tests that fetch GetChild(2) rely on this order of
        // creation.
        Layer("Piece", {-0.3f, -0.1f}, 1, 1, 2);
    }

    void Layer(const char* name, Vec2 at, float scale, float alpha, int order) {
        GameObject* object = GameObject::Create(name, &picture_->transform());
        object->transform().SetLocalPosition({at.x, at.y, 0});
        object->transform().SetLocalScale({scale, scale, 1});
        auto* sprite = object->AddComponent<SpriteRenderer>();
        sprite->sprite = Fixture("square.svg");
        sprite->color = Color(1, 1, 1, alpha);
        sprite->sortingOrder = order;
    }

    // The same world drawn layer by layer, without the group.
    PixelImage Ungrouped() {
        // The group is left enabled afterwards whatever it was before, so a test that wants it off
        // cannot call this midway. The new renderer brings nothing over from earlier frames.
        group_->SetEnabled(false);
        auto plain = Renderer::CreateSoftware(kWidth, kHeight);
        plain->RenderFrame(*world_);
        group_->SetEnabled(true);
        return plain->ReadPixels();
    }

    // Counts pixels, not channels: the break leaves at the first colour byte that is off by more
    // than the tolerance. Shifts 0, 8 and 16 pass over the alpha byte. Both images must have the
    // same size, since a's length bounds the index into b.
    static int Differences(const PixelImage& a, const PixelImage& b, int tolerance) {
        int changed = 0;
        for (size_t i = 0; i < a.argb.size(); ++i) {
            for (int shift = 0; shift < 24; shift += 8) {
                if (std::abs(int(a.argb[i] >> shift & 0xFF) - int(b.argb[i] >> shift & 0xFF)) > tolerance) {
                    ++changed;
                    break;
                }
            }
        }
        return changed;
    }

    GameObject* picture_ = nullptr;
    RenderGroup* group_ = nullptr;
};

TEST_F(RenderGroupTest, AGroupAtRestLooksAsItsLayersDrawnOneByOne) {
    for (int frame = 0; frame < 3; ++frame) Draw();
    EXPECT_EQ(renderer_->stats().composedCalls, 3) << "all three layers come from the composed picture";
    // Where the veil lies over the black background its colour is blended twice: rounding only.
    EXPECT_EQ(Differences(renderer_->ReadPixels(), Ungrouped(), 2), 0);
}

TEST_F(RenderGroupTest, ASwayingGroupIsComposedOnceAndStretchedLookingNearlyTheSame) {
    auto plain = Renderer::CreateSoftware(kWidth, kHeight);
    // Unlike Ungrouped, this renderer draws with the group enabled, so its pixels must match
    // exactly, without a tolerance.
    plain->UseFrameShortcuts(false);
    for (int frame = 0; frame < 30; ++frame) {  // the layers' pictures settle at their size
        Draw();
        plain->RenderFrame(*world_);
    }
    group_->HoldRest();
    for (int step = 1; step <= 8; ++step) {
        const float scale = 1 + 0.005f * float(step);
        picture_->transform().SetLocalScale({scale, scale, 1});
        Draw();
        plain->RenderFrame(*world_);
        EXPECT_EQ(renderer_->stats().composedCalls, 3) << "step " << step;
        // Compared twice: exactly with plain, then loosely with Ungrouped. The loose bound is 680
        // pixels, the outlines of the 120x60 backdrop and the 80x40 veil with ten pixels added to
        // each side length.
        const PixelImage now = renderer_->ReadPixels();
        EXPECT_EQ(now.argb, plain->ReadPixels().argb) << "composed again every frame it looks the same, step " << step;
        // Stretched as one picture, a layer's edge may fall a pixel apart from where it falls
        // stretched on its own: a thin line round each layer at most.
        EXPECT_LT(Differences(now, Ungrouped(), 6), 2 * (130 + 70 + 90 + 50)) << "step " << step;
    }
    picture_->transform().SetLocalScale({1, 1, 1});
    group_->Release();
    Draw();
    EXPECT_EQ(Differences(renderer_->ReadPixels(), Ungrouped(), 2), 0) << "back at rest";
}

TEST_F(RenderGroupTest, ALayerThatChangesIsDrawnAboveThePictureOfTheLayersUnderIt) {
    for (int frame = 0; frame < 30; ++frame) Draw();
    auto* piece = picture_->transform().GetChild(2)->gameObject().GetComponent<SpriteRenderer>();
    for (int step = 1; step <= 3; ++step) {
        piece->color = Color(1, 1, 1, 1 - 0.2f * float(step));  // fading out
        Draw();
        EXPECT_EQ(renderer_->stats().composedCalls, 2) << "backdrop and veil, step " << step;
        EXPECT_EQ(Differences(renderer_->ReadPixels(), Ungrouped(), 2), 0) << "step " << step;
    }
}

TEST_F(RenderGroupTest, LayersFromTheGroupsCeilingUpChangeWithoutThePictureComposedAgain) {
    // The backdrop (0) and the veil (1) lie below 2; the piece, at 2, does not.
    group_->ComposeBelow(2);
    for (int frame = 0; frame < 40; ++frame) Draw();
    EXPECT_EQ(renderer_->stats().composedCalls, 2) << "the piece stays out of the picture, though it stays the same";
    auto* piece = picture_->transform().GetChild(2)->gameObject().GetComponent<SpriteRenderer>();
    group_->HoldRest();
    for (int step = 1; step <= 3; ++step) {
        piece->color = Color(1, 1, 1, 1 - 0.2f * float(step));  // fading out while the picture sways
        const float scale = 1 + 0.005f * float(step);
        picture_->transform().SetLocalScale({scale, scale, 1});
        Draw();
        // No picture is composed in this frame, yet two calls are still served from the one made
        // earlier.
        EXPECT_EQ(renderer_->stats().composedPictures, 0) << "step " << step;
        EXPECT_EQ(renderer_->stats().composedCalls, 2) << "step " << step;
    }
    picture_->transform().SetLocalScale({1, 1, 1});
    group_->Release();
    Draw();
    EXPECT_EQ(Differences(renderer_->ReadPixels(), Ungrouped(), 2), 0) << "back at rest";
}

TEST_F(RenderGroupTest, ATurnedGroupIsDrawnLayerByLayer) {
    Draw();
    group_->HoldRest();
    picture_->transform().SetLocalRotation(10);
    Draw();
    EXPECT_EQ(renderer_->stats().composedCalls, 0);
    EXPECT_EQ(renderer_->ReadPixels().argb, Ungrouped().argb);
}

}  // namespace
