#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Affine2D.h"
#include "engine/math/Rect.h"
#include "engine/math/Vec3.h"

namespace engine {

class GameObject;

// Position, rotation (about z, degrees) and scale of an object relative to its parent.
// Objects on a canvas also carry rect data (anchors, pivot, size) and are laid out from
// their parent's rectangle, the way UI rectangles are.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    Transform* Find(std::string_view path) const;  // "Child/GrandChild"
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* other) const;
    Transform* root();

    // Local values.
    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 p);
    float localRotation() const { return rotation_; }
    void SetLocalRotation(float degrees) { rotation_ = degrees; }
    Vec3 localScale() const { return scale_; }
    void SetLocalScale(Vec3 s) { scale_ = s; }

    // World values.
    Affine2D LocalToWorldMatrix() const;
    Affine2D LocalMatrix() const;
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    void SetRotation(float worldDegrees);
    Vec3 lossyScale() const;
    Vec2 TransformPoint(Vec2 local) const { return LocalToWorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return LocalToWorldMatrix().Inverse().Apply(world); }

    // Rect layout (meaningful when isRect()).
    bool isRect() const { return isRect_; }
    void MakeRect() { isRect_ = true; }
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchored_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchors(Vec2 min, Vec2 max) { anchorMin_ = min; anchorMax_ = max; isRect_ = true; }
    void SetPivot(Vec2 p) { pivot_ = p; isRect_ = true; }
    void SetAnchoredPosition(Vec2 p) { anchored_ = p; isRect_ = true; }
    void SetSizeDelta(Vec2 s) { sizeDelta_ = s; isRect_ = true; }
    // The rectangle in this object's own local space (pivot at the origin).
    Rect rect() const;
    // Size given directly: for the root of a canvas, whose parent has no rectangle.
    void SetRootRectSize(Vec2 size) { rootSize_ = size; isRect_ = true; }

private:
    friend class World;
    Rect ParentRect() const;
    void DetachFromParent();

    GameObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 position_{};
    float rotation_ = 0;
    Vec3 scale_{1, 1, 1};

    bool isRect_ = false;
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vec2 anchored_{}, sizeDelta_{100, 100};
    Vec2 rootSize_{-1, -1};
};

}  // namespace engine
