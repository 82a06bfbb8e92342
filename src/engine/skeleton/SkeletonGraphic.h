#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderable.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDrawItem.h"
#include "engine/ui/Graphic.h"

namespace engine {

// An animated figure on an object: a data set, its live Skeleton and the AnimationState
// that plays it. Each frame it advances by the frame time (times its own timeScale),
// poses the skeleton and draws the slots' images in draw order, tinted by the graphic's
// colour and the opacity of enclosing canvas groups. The skeleton's root sits at the
// object's origin; one skeleton unit is one unit of the object's space times `scale`
// (a canvas pixel on a canvas; use 0.01 for world objects, 100 pixels to the unit).
class SkeletonGraphic : public Graphic, public Renderable {
public:
    SkeletonGraphic() { raycastTarget = false; }

    // Resource path of the data set, e.g. "Skeletons/Example/Pip"; read by Initialize.
    std::string skeletonDataAsset;
    // Played looping or once on track 0 when the graphic is initialised; none when empty.
    std::string startingAnimation;
    bool startingLoop = false;
    float timeScale = 1;
    // A frozen graphic keeps its pose and does not advance.
    bool freeze = false;
    // Advances by unscaled frame time (ignores the game's time scale).
    bool unscaledTime = false;
    float scale = 1;
    int sortingOrder = 0;

    // Builds the skeleton and animation state from skeletonDataAsset. Without overwrite
    // an initialised graphic is left alone. A new data set clears the tracks but keeps
    // the listeners registered on the animation state. False when the data set cannot
    // be loaded (the graphic then shows nothing).
    bool Initialize(bool overwrite);
    // Uses a data set directly (no resource path) and initialises with it.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);
    bool IsValid() const { return skeleton_ != nullptr; }

    const std::shared_ptr<const SkeletonData>& skeletonData() const { return data_; }
    // None until initialised; the skeleton is replaced by each Initialize(true).
    Skeleton* skeleton() const { return skeleton_.get(); }
    AnimationState* animationState() const { return state_.get(); }

    // Poses the skeleton now from the current track times, without advancing.
    void ApplyPose();
    // From the skeleton's space to the object's own space.
    Affine2D SkeletonToObject() const { return Affine2D::Trs({}, 0, {scale, scale}); }
    // A bone's transform in world space (canvas space on a canvas); identity when the
    // graphic has no such bone.
    Affine2D BoneToWorld(std::string_view boneName) const;

    // The images to draw, back to front, mapped from the object's space by objectToTarget;
    // colours include the graphic's effective colour.
    void CollectDrawItems(std::vector<SkeletonDrawItem>& out, const Affine2D& objectToTarget) const;

    // Both initialise from skeletonDataAsset when it is set: Awake for graphics built
    // from templates, Start for graphics whose fields are set after AddComponent.
    void Awake() override;
    void Start() override;
    void Update() override;
    void Render(DrawContext& context) override;
    int SortingOrder() const override { return sortingOrder; }
    std::string TypeName() const override { return "SkeletonGraphic"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void Rebuild(std::shared_ptr<const SkeletonData> data);
    void Advance(float deltaSeconds);

    std::shared_ptr<const SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    std::vector<SkeletonDrawItem> drawItems_;
};

}  // namespace engine
