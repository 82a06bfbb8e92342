/*
 * Draws a globe by projecting a latitude and longitude grid onto a disc and texturing it with a
 * flat map. Render settles the colour, radius and map, then BuildMesh asks FacingLongitude for the
 * current spin and Project for each grid point. The mesh is rebuilt on each draw, so a turning
 * bone shows at once; the member buffers only pass it from BuildMesh to the draw call.
 */
#include "engine/graphics/OrthographicGlobe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ImageRasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {

// 6-degree cells: small enough that the limb looks round at full-screen size.
constexpr int kLatitudeSteps = 30;
constexpr int kLongitudeSteps = 60;
// Twice as wide as high, matching 360 degrees of longitude by 180 of latitude.
constexpr int kMapWidth = 2048, kMapHeight = 1024;

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.f; }

}  // namespace

// Longitudes need no wrapping, since they enter only through sine and cosine. Facing 0, 0, a place
// on the equator at longitude 30 lands at x 0.5, y 0.
Vec2 OrthographicGlobe::Project(float latitude, float longitude, float facingLongitude, float facingLatitude, bool* visible) {
    const float phi = Radians(latitude), dLambda = Radians(longitude - facingLongitude), phi0 = Radians(facingLatitude);
    const float x = std::cos(phi) * std::sin(dLambda);
    const float y = std::cos(phi0) * std::sin(phi) - std::sin(phi0) * std::cos(phi) * std::cos(dLambda);
    // The cosine of the angle between the place and the direction to the viewer: 1 at the centre
    // of the disc, 0 on the limb, which counts as visible, and negative behind.
    const float facing = std::sin(phi0) * std::sin(phi) + std::cos(phi0) * std::cos(phi) * std::cos(dLambda);
    if (visible) *visible = facing >= 0;
    return {x, y};
}

float OrthographicGlobe::FacingLongitude() const {
    if (SkeletonGraphic* source = spinSource.get()) {
        if (const Skeleton* skeleton = source->skeleton()) {
            if (const Bone* bone = skeleton->FindBone(spinBone)) {
                // The result runs from -180 to below 360: a rotation of 450 gives -270, then 90,
                // while -90 gives 270. Project treats angles a full turn apart alike.
                const float facing = std::fmod(180.f - bone->rotation, 360.f);
                return facing < -180.f ? facing + 360.f : facing;
            }
        }
    }
    // Used when the graphic, its skeleton or the named bone is absent.
    return centerLongitude;
}

void OrthographicGlobe::BuildMesh(const Affine2D& objectToPixels, Vec2 centre, float radius, SDL_Color color) {
    vertices_.clear();
    indices_.clear();
    const float facing = FacingLongitude();
    std::vector<bool> front;
    for (int i = 0; i <= kLatitudeSteps; ++i) {
        const float latitude = 90.f - 180.f * static_cast<float>(i) / kLatitudeSteps;
        // Both ends are included, so the 180 degree meridian has two columns, at u 0 and u 1.
        // Sharing one column would squeeze the whole map backwards into the last cell.
        for (int j = 0; j <= kLongitudeSteps; ++j) {
            const float longitude = -180.f + 360.f * static_cast<float>(j) / kLongitudeSteps;
            bool visible = false;
            Vec2 p = Project(latitude, longitude, facing, centerLatitude, &visible);
            // Points just behind the limb are laid on it, so cells that cross it close the disc.
            if (!visible) {
                const float length = std::sqrt(p.x * p.x + p.y * p.y);
                // The point directly behind the centre has length 0 and no direction to be pushed
                // in, so it stays put.
                if (length > 0) p = {p.x / length, p.y / length};
            }
            const Vec2 pixel = objectToPixels.Apply({centre.x + p.x * radius, centre.y + p.y * radius});
            SDL_Vertex vertex{};
            vertex.position = {pixel.x, pixel.y};
            vertex.color = color;
            vertex.tex_coord = {static_cast<float>(j) / kLongitudeSteps, static_cast<float>(i) / kLatitudeSteps};
            vertices_.push_back(vertex);
            // Shares its index with vertices_, which the cell test below relies on.
            front.push_back(visible);
        }
    }
    const int row = kLongitudeSteps + 1;
    for (int i = 0; i < kLatitudeSteps; ++i) {
        for (int j = 0; j < kLongitudeSteps; ++j) {
            // With 61 vertices in a row, the cell at i 1, j 2 has corners 63, 64, 124 and 125.
            const int a = i * row + j, b = a + 1, c = a + row, d = c + 1;
            // One visible corner keeps the cell, because its hidden corners already lie on the
            // limb.
            if (!front[a] && !front[b] && !front[c] && !front[d]) continue;
            indices_.insert(indices_.end(), {a, b, d, a, d, c});
        }
    }
}

void OrthographicGlobe::Render(DrawContext& context) {
    const Color color = EffectiveColor();
    if (color.a <= 0 && !context.askingForFaded()) return;  // faded in later: its map is asked for ahead
    const Rect rect = transform().rect();
    const float radius = std::min(rect.width, rect.height) / 2;
    if (radius <= 0) return;
    const std::filesystem::path file = ImageRasterizer::Resolve(mapImage);
    // Without a map nothing is drawn, not even a plain disc.
    if (file.empty()) return;
    const TextureRef texture = context.renderer().Sprite(file, kMapWidth, kMapHeight);
    if (!texture) return;
    const Affine2D m = context.ObjectToPixels(transform());
    BuildMesh(m, {rect.x + rect.width / 2, rect.y + rect.height / 2}, radius, DrawContext::ToSdl(color));
    context.DrawTriangles(texture, vertices_, indices_);
}

void OrthographicGlobe::WriteState(nlohmann::json& out) const {
    out["mapImage"] = mapImage;
    // Reports the longitude in effect, which differs from centerLongitude while a bone drives the
    // spin.
    out["facingLongitude"] = FacingLongitude();
    out["centerLatitude"] = centerLatitude;
}

}  // namespace engine
