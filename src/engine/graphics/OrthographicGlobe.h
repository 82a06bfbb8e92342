#pragma once
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/core/Object.h"
#include "engine/render/Renderable.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A globe seen from far away (orthographic projection), drawn from an equirectangular map of
// the Earth as a textured sphere mesh filling the object's rectangle (the largest circle in it).
// The longitude facing the viewer can follow a bone of a skeleton graphic: a bone turned by r
// degrees faces longitude 180 - r, so an animation that turns the bone once spins the globe once.
class OrthographicGlobe : public Graphic, public Renderable {
public:
    OrthographicGlobe() { raycastTarget = false; }

    // Equirectangular image: longitude -180 at the left edge, the north pole at the top.
    std::string mapImage = "/usr/share/xplanet/images/earth.jpg";
    float centerLongitude = 0;
    // The latitude facing the viewer: positive tilts the north pole towards them.
    float centerLatitude = 20;
    Ref<SkeletonGraphic> spinSource;
    std::string spinBone = "spin";
    int sortingOrder = 0;

    // Longitude facing the viewer now (from the spin bone when there is one).
    float FacingLongitude() const;
    // Where a place appears, from the globe's centre, as a share of the radius (x right, y up);
    // `visible` is false for places on the far side.
    static Vec2 Project(float latitude, float longitude, float facingLongitude, float facingLatitude, bool* visible);

    void Render(DrawContext& context) override;
    int SortingOrder() const override { return sortingOrder; }
    std::string TypeName() const override { return "OrthographicGlobe"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void BuildMesh(const Affine2D& objectToPixels, Vec2 centre, float radius, SDL_Color color);

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace engine
