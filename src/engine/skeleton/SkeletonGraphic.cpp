/*
 * Loads a data set into a live skeleton and an animation state, moves both on each frame and draws
 * the posed slots as textured quads. Initialize and SetSkeletonData both end in Rebuild, which
 * creates the pair that the other methods share; until then Update, ApplyPose and CollectDrawItems
 * do nothing. Posing has a fixed order: the state takes its time step, writes to the skeleton, and
 * only then are the world transforms computed that BoneToWorld reads.
 */
#include "engine/skeleton/SkeletonGraphic.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ImageRasterizer.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonDataLibrary.h"

namespace engine {

namespace {
constexpr Rect kFullUv{0, 0, 1, 1};

// Lengths of the axis vectors (a, b) and (c, d), so rotation does not change the result: a = 3, b
// = 4 gives x = 5.
Vec2 AxisScale(const Affine2D& m) {
    return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
}
}  // namespace

bool SkeletonGraphic::Initialize(bool overwrite) {
    if (IsValid() && !overwrite) return true;
    if (skeletonDataAsset.empty()) return false;
    SkeletonLoadResult loaded = SkeletonDataLibrary::Get(skeletonDataAsset);
    if (!loaded) return false;
    Rebuild(loaded.data);
    return true;
}

void SkeletonGraphic::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    if (data) Rebuild(std::move(data));
}

void SkeletonGraphic::Rebuild(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    skeleton_ = std::make_unique<Skeleton>(data_);
    // An existing state is handed the new data and stays the same object, while pointers taken
    // from skeleton() before the rebuild are no longer valid.
    if (state_) {
        state_->SetSkeletonData(data_);
    } else {
        state_ = std::make_unique<AnimationState>(data_);
    }
    if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
    // Poses at once, which matters for a frozen graphic because Update will not do it.
    ApplyPose();
}

void SkeletonGraphic::ApplyPose() {
    if (!IsValid()) return;
    state_->Update(0);
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

void SkeletonGraphic::Awake() {
    if (!skeletonDataAsset.empty()) Initialize(false);
}

void SkeletonGraphic::Start() {
    // Returns early when Awake has already succeeded; after a failed load it tries again.
    if (!skeletonDataAsset.empty()) Initialize(false);
}

void SkeletonGraphic::Update() {
    if (freeze || !IsValid()) return;
    Advance((unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * timeScale);
}

void SkeletonGraphic::Advance(float deltaSeconds) {
    // Neither pointer is checked here, so callers must test IsValid() first, as Update does.
    state_->Update(deltaSeconds);
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
}

Affine2D SkeletonGraphic::BoneToWorld(std::string_view boneName) const {
    const Bone* bone = skeleton_ ? skeleton_->FindBone(boneName) : nullptr;
    if (!bone) return {};
    return transform().LocalToWorldMatrix() * SkeletonToObject() * bone->worldTransform();
}

void SkeletonGraphic::CollectDrawItems(std::vector<SkeletonDrawItem>& out, const Affine2D& objectToTarget) const {
    if (!IsValid()) return;
    // The caller's list may already hold items; only those appended from here on are tinted.
    size_t first = out.size();
    skeleton_->CollectDrawItems(out, objectToTarget * SkeletonToObject());
    Color tint = EffectiveColor();
    for (size_t i = first; i < out.size(); ++i) out[i].color = out[i].color * tint;
}

void SkeletonGraphic::Render(DrawContext& context) {
    drawItems_.clear();
    CollectDrawItems(drawItems_, context.ObjectToPixels(transform()));
    for (const SkeletonDrawItem& item : drawItems_) {
        if (item.color.a <= 0 && !context.askingForFaded()) continue;
        Vec2 pixelsPerUnit = AxisScale(item.transform);
        // Rounds up to whole pixels: a width of 10 at 1.25 pixels per unit is 12.5 and asks for
        // 13. An axis scaled to 0 gives 0 and the item is skipped.
        int width = static_cast<int>(std::ceil(item.attachment->width * pixelsPerUnit.x));
        int height = static_cast<int>(std::ceil(item.attachment->height * pixelsPerUnit.y));
        if (width <= 0 || height <= 0) continue;
        TextureRef texture = context.renderer().Sprite(ImageRasterizer::Resolve(item.attachment->image), width, height);
        if (!texture) continue;
        context.DrawQuadPixels(texture, item.Corners(), kFullUv, item.color);
    }
}

void SkeletonGraphic::WriteState(nlohmann::json& out) const {
    Graphic::WriteState(out);
    out["skeletonDataAsset"] = skeletonDataAsset;
    out["timeScale"] = timeScale;
    out["freeze"] = freeze;
    nlohmann::json tracks = nlohmann::json::array();
    if (state_) {
        out["stateTimeScale"] = state_->timeScale();
        for (int track = 0; track < state_->trackCount(); ++track) {
            auto entry = state_->GetCurrent(track);
            // Empty tracks are left out, so each entry carries its own track number.
            if (!entry) continue;
            tracks.push_back({{"track", track},
                              {"animation", entry->animation().name},
                              {"loop", entry->loop()},
                              {"trackTime", entry->trackTime()},
                              {"timeScale", entry->timeScale()}});
        }
    }
    out["tracks"] = std::move(tracks);
}

}  // namespace engine
