/*
 * Maintains the parent and child links and converts between local and world placement. A parent's
 * children_ and each child's parent_ must agree, so both sides change together. World values are
 * worked out on each call by walking up to the root, with nothing cached. A rect transform under a
 * rect parent takes x and y from its anchors, pivot and anchored_, while position_ still supplies
 * z.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Finds the point that anchored_ is measured from. In a parent spanning (-100, -50) to (100, 50),
// anchors (0, 0) and (1, 1) with pivot (0.5, 0.5) give (0, 0); two equal anchors of (1, 1) give
// (100, 50) for any pivot.
Vec2 AnchorReference(const Rect& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot) {
    Vec2 lo = parent.min() + Vec2::Scale(anchorMin, parent.size());
    Vec2 hi = parent.min() + Vec2::Scale(anchorMax, parent.size());
    return lo + Vec2::Scale(hi - lo, pivot);
}
}  // namespace

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // Refusing a parent from below this transform prevents a loop, which would make the upward
    // walks endless.
    if (newParent == parent_ || newParent == this || (newParent && newParent->IsChildOf(this))) return;
    // World values must be read before detaching, as they depend on the old ancestors.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    owner_.OnParentChanged();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // On x and y, world scale 2 under parent scale 4 gives local 0.5; a parent scale of 0
        // cannot be divided out, so the result is 0.
        Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3::One();
        scale_ = {parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                  parentScale.y != 0 ? worldScale.y / parentScale.y : 0, worldScale.z};
    }
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

// "Panel/Button" takes the first child named Panel, then its first child named Button; a second
// Panel is not tried if that fails. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject().name() == name) { next = child; break; }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_.RootIndex();
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) { owner_.SetRootIndex(index); return; }
    auto& s = parent_->children_;
    // Removed first, so index is the final position: moving A to 2 in A, B, C leaves B, C and then
    // gives B, C, A.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A transform counts as a child of itself; a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == other) return true;
    }
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Rect Transform::ParentRect() const {
    if (parent_ && parent_->isRect_) return parent_->rect();
    return {};
}

Vec3 Transform::localPosition() const {
    if (!isRect_ || !parent_ || !parent_->isRect_) return position_;
    Vec2 p = AnchorReference(ParentRect(), anchorMin_, anchorMax_, pivot_) + anchored_;
    return {p.x, p.y, position_.z};
}

void Transform::SetLocalPosition(Vec3 p) {
    if (!isRect_ || !parent_ || !parent_->isRect_) { position_ = p; return; }
    // Inverse of localPosition(): with a reference point of (100, 50), p = (80, 40) stores
    // anchored_ = (-20, -10).
    anchored_ = p.xy() - AnchorReference(ParentRect(), anchorMin_, anchorMax_, pivot_);
    position_.z = p.z;
}

Rect Transform::rect() const {
    Vec2 size;
    if (rootSize_.x >= 0 && (!parent_ || !parent_->isRect_)) {
        size = rootSize_;
    } else {
        Rect pr = ParentRect();
        // Parent width 200, anchors 0 to 1 and sizeDelta_ -20 give width 180; pivot 0.5 then puts
        // the left edge at -90.
        size = Vec2::Scale(anchorMax_ - anchorMin_, pr.size()) + sizeDelta_;
    }
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Affine2D Transform::LocalMatrix() const {
    return Affine2D::Trs(localPosition().xy(), rotation_, scale_.xy());
}

Affine2D Transform::LocalToWorldMatrix() const {
    Affine2D m = LocalMatrix();
    // Parents multiply on the left, so a point passes through the local matrix first and the
    // root's last.
    for (const Transform* p = parent_; p; p = p->parent_) m = p->LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    Vec2 p = LocalToWorldMatrix().Apply({0, 0});
    float z = position_.z;
    for (const Transform* t = parent_; t; t = t->parent_) z += t->position_.z;
    return {p.x, p.y, z};
}

void Transform::SetPosition(Vec3 world) {
    // Only the ancestors' matrix is undone, so SetParent can restore rotation and scale after the
    // position.
    Vec2 local = parent_ ? parent_->LocalToWorldMatrix().Inverse().Apply(world.xy()) : world.xy();
    float z = world.z;
    for (const Transform* t = parent_; t; t = t->parent_) z -= t->position_.z;
    SetLocalPosition({local.x, local.y, z});
}

float Transform::rotation() const {
    float r = rotation_;
    for (const Transform* t = parent_; t; t = t->parent_) r += t->rotation_;
    return r;
}

void Transform::SetRotation(float worldDegrees) {
    rotation_ = worldDegrees - (parent_ ? parent_->rotation() : 0.f);
}

// Multiplies axis by axis up to the root and takes no account of rotation between levels.
Vec3 Transform::lossyScale() const {
    Vec3 s = scale_;
    for (const Transform* t = parent_; t; t = t->parent_) {
        s = {s.x * t->scale_.x, s.y * t->scale_.y, s.z * t->scale_.z};
    }
    return s;
}

}  // namespace engine
