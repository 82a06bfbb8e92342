/*
 * Checks the splitting of large textured triangles into smaller ones, first on plain vertex arrays
 * and then in a drawn frame. The array tests ask whether a split is needed, carry it out, and
 * compare area and texture coordinates with the original triangle. The frame test sends a large
 * turned square through a component's Render to the software renderer and counts the pixels of a
 * wrong colour.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderable.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureUpload.h"
#include "engine/render/TriangleSplitter.h"
#include "engine/ui/Canvas.h"

using namespace engine;

namespace {

// White leaves the texture's own colours unchanged when they are multiplied by the vertex colour.
SDL_Vertex Vertex(float x, float y, float u, float v) { return {{x, y}, {255, 255, 255, 255}, {u, v}}; }

// Textured triangles given in target pixels, drawn in a frame as a component draws them.
class PixelTriangles : public Component, public Renderable {
public:
    TextureRef texture;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // Hands the triangles over at full size, so whatever splitting they need has to happen behind
    // this call.
    void Render(DrawContext& context) override { context.DrawTriangles(texture, vertices, indices); }
};

// Half the cross product of two edges; the absolute value makes the result the same for either
// winding. Legs of 1000 and 1000 give 500000.
double Area(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return std::abs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                    (c.position.x - a.position.x) * (b.position.y - a.position.y)) / 2;
}

TEST(TriangleSplitter, SmallTrianglesAreLeftAlone) {
    const SDL_Vertex v[] = {Vertex(0, 0, 0, 0), Vertex(150, 0, 1, 0), Vertex(0, 150, 0, 1)};
    const int i[] = {0, 1, 2};
    EXPECT_FALSE(TriangleSplitter::NeedsSplit(v, i, 3));
}

TEST(TriangleSplitter, BigTrianglesBecomeSmallOnesCoveringTheSameTextureMapping) {
    // Texture coordinates follow position: u = x / 1000, v = y / 1000.
    const SDL_Vertex v[] = {Vertex(0, 0, 0, 0), Vertex(1000, 0, 1, 0), Vertex(0, 1000, 0, 1)};
    const int i[] = {0, 1, 2};
    ASSERT_TRUE(TriangleSplitter::NeedsSplit(v, i, 3));
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    TriangleSplitter::Split(v, i, 3, vertices, indices);
    ASSERT_EQ(indices.size() % 3, 0u);
    // One call has to finish the job: none of the resulting triangles may be big enough to need
    // another split.
    EXPECT_FALSE(TriangleSplitter::NeedsSplit(vertices.data(), indices.data(), int(indices.size())));
    double area = 0;
    for (size_t k = 0; k < indices.size(); k += 3) {
        area += Area(vertices[indices[k]], vertices[indices[k + 1]], vertices[indices[k + 2]]);
    }
    // A gap between the pieces would lower the sum and an overlap would raise it.
    EXPECT_NEAR(area, Area(v[0], v[1], v[2]), 1e-3);
    for (const SDL_Vertex& p : vertices) {
        // New corners have to be interpolated in texture space too: one at x = 250 needs u = 0.25,
        // or the picture would bend at the seams.
        EXPECT_NEAR(p.tex_coord.x, p.position.x / 1000, 1e-5);
        EXPECT_NEAR(p.tex_coord.y, p.position.y / 1000, 1e-5);
    }
}

TEST(TriangleSplitter, ABigTurnedSpriteOnTheSoftwareRendererShowsOnlyItsTexture) {
    constexpr int kSize = 1200;
    auto renderer = Renderer::CreateSoftware(kSize, kSize);
    ASSERT_NE(renderer, nullptr);
    // A large texture on a large turned square is what the rasterizer gets wrong unsplit.
    PixelImage plain(1400, 1400);
    // One flat opaque colour, so any other colour in the frame except the black background is an
    // error wherever it appears.
    for (auto& pixel : plain.argb) pixel = 0xFF28C85Au;
    TextureRef texture = UploadTexture(renderer->sdl(), plain);
    // An 800-pixel square turned by 30 degrees, centred.
    const float c = kSize / 2.f, half = 400, cs = std::cos(0.5236f) * half, sn = std::sin(0.5236f) * half;
    Input::SetScreenSize(kSize, kSize);
    World world;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* square = GameObject::Create("Square", &canvas->transform())->AddComponent<PixelTriangles>();
    square->texture = texture;
    // With cs about 346.4 and sn 200 the corners are near (454, 54), (1146, 454), (746, 1146) and
    // (54, 746): sides of 800, all inside the 1200-pixel target.
    square->vertices = {Vertex(c - cs + sn, c - sn - cs, 0, 0), Vertex(c + cs + sn, c + sn - cs, 1, 0),
                        Vertex(c + cs - sn, c + sn + cs, 1, 1), Vertex(c - cs - sn, c - sn + cs, 0, 1)};
    square->indices = {0, 1, 2, 0, 2, 3};
    renderer->RenderFrame(world);
    const PixelImage frame = renderer->ReadPixels();
    int wrong = 0, covered = 0;
    for (uint32_t pixel : frame.argb) {
        const uint32_t rgb = pixel & 0xFFFFFFu;
        covered += rgb == 0x28C85Au;
        wrong += rgb != 0x28C85Au && rgb != 0;
    }
    EXPECT_EQ(wrong, 0);
    // The tolerance of 6400 pixels is one percent of the area, about two pixels along the whole
    // edge.
    EXPECT_NEAR(covered, 800 * 800, 800 * 8);
    // The texture was made on this renderer's SDL renderer, so it is released while that one still
    // exists.
    ReleaseTexture(texture);
}

}  // namespace
