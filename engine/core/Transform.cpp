/*
 * Stores each object's pose relative to its parent and derives the world pose through the chain of
 * parents. World values are worked out by KeepPose when first read and stay cached until they are
 * dropped down the tree. World-space setters convert into the parent's space and store local
 * values through Write. SetParent relinks the tree, then either restores the former world pose or
 * leaves the local numbers to be read under the new parent.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {
// A zero scale cannot be undone, so that axis gives 0 instead of infinity.
float SafeInverse(float v) { return v != 0.0f ? 1.0f / v : 0.0f; }
Vector3 InverseScale(Vector3 v, Vector3 s) { return {v.x * SafeInverse(s.x), v.y * SafeInverse(s.y), v.z * SafeInverse(s.z)}; }
}  // namespace

Transform::~Transform() = default;

// Fills parents first, so a transform with a kept pose has only ancestors with kept poses.
// DropPoseBelow depends on this.
void Transform::KeepPose() const {
    if (parent_ != nullptr) {
        if (!parent_->poseKept_) parent_->KeepPose();
        // The same chain as a fresh walk: the point through every parent's
        // local transform, rotations and scales composed from the top.
        worldPosition_ = parent_->TransformPoint(localPosition_);
        // The parent's cached fields can be read directly here, as its pose was filled above if it
        // was missing.
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        // Multiplied axis by axis, whatever the child's rotation: a parent of (2,1,1) and a child
        // of (3,1,1) give (6,1,1).
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    poseKept_ = true;
}

void Transform::DropPoseBelow() {
    poseKept_ = false;
    // A child without a kept pose has none kept below it either, so its whole branch can be
    // skipped.
    for (Transform* c : children_)
        if (c->poseKept_) c->DropPoseBelow();
}

Vector3 Transform::position() const {
    if (!poseKept_) KeepPose();
    return worldPosition_;
}

void Transform::SetPosition(Vector3 p) { Write(localPosition_, parent_ != nullptr ? parent_->InverseTransformPoint(p) : p); }

Quaternion Transform::rotation() const {
    if (!poseKept_) KeepPose();
    return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse goes on the left to leave the
    // local part.
    Write(localRotation_, parent_ != nullptr ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
    if (!poseKept_) KeepPose();
    return worldScale_;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
    Vector3 direction = worldPosition - position();
    if (direction.sqrMagnitude() < Vector3::kEpsilonNormalSqrt) return;  // already there: keep facing
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion turn = Quaternion::Euler(eulers);
    // Order decides the axes: a turn multiplied on the right is about the object's own axes, one
    // on the left is about the world's.
    if (relativeTo == Space::Self)
        Write(localRotation_, localRotation_ * turn);
    else
        SetRotation(turn * rotation());
}

void Transform::Rotate(Vector3 axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self)
        Write(localRotation_, localRotation_ * Quaternion::AngleAxis(angle, axis));
    else
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angle) {
    Quaternion turn = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the point: an object at (3,0,0) turned 180 degrees about Y around
    // (1,0,0) has offset (2,0,0), which becomes (-2,0,0), so it lands at (-1,0,0).
    SetPosition(point + turn * (position() - point));
    SetRotation(turn * rotation());
}

void Transform::Translate(Vector3 translation, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetPosition(position() + TransformDirection(translation));
    else
        SetPosition(position() + translation);
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    // Scale, then rotation, then position. Unrotated at (1,0,0) with scale 2, the point (1,0,0)
    // becomes (3,0,0).
    Vector3 inParent = localPosition_ + localRotation_ * Vector3::Scale(localScale_, p);
    return parent_ != nullptr ? parent_->TransformPoint(inParent) : inParent;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    // Undoes the steps in reverse, outermost parent first, so the point is in the parent's space
    // before this transform's own pose is removed.
    Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformPoint(p) : p;
    return InverseScale(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

// Positions are left out: a vector is turned and scaled but not shifted.
Vector3 Transform::TransformVector(Vector3 v) const {
    Vector3 inParent = localRotation_ * Vector3::Scale(localScale_, v);
    return parent_ != nullptr ? parent_->TransformVector(inParent) : inParent;
}

Vector3 Transform::InverseTransformVector(Vector3 v) const {
    Vector3 inParent = parent_ != nullptr ? parent_->InverseTransformVector(v) : v;
    return InverseScale(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf counts the transform itself, so this also refuses making it its own parent.
    if (parent != nullptr && parent->IsChildOf(*this)) {
        Debug::LogError("Transform.SetParent: '" + gameObject().name() + "' cannot become a child of its own descendant");
        return;
    }
    if (parent != nullptr && parent->gameObject().destroying_) {
        Debug::LogError("Transform.SetParent: '" + gameObject().name() + "' cannot join '" +
                        parent->gameObject().name() + "' while it is being destroyed");
        return;
    }
    Vector3 worldPosition;
    Quaternion worldRotation;
    Vector3 worldScale;
    // Read before unlinking, while the old parents still define the world pose.
    if (worldPositionStays) {
        worldPosition = position();
        worldRotation = rotation();
        worldScale = lossyScale();
    }
    if (parent_ != nullptr) parent_->RemoveChild(this);
    DropPose();
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    NoteHierarchyChanged();
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // Divides out the new parent's scale: a world scale of 6 under a parent of 2 is stored as
        // 3, and under a parent of 0 as 0.
        Write(localScale_, parent_ != nullptr ? InverseScale(worldScale, parent_->lossyScale()) : worldScale);
    }
    OnParentChanged(worldPositionStays);
    gameObject().world().RefreshActive(gameObject());
}

void Transform::RemoveChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

const Transform& Transform::root() const {
    const Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform.GetChild: index out of range");
        return nullptr;
    }
    return children_[static_cast<std::size_t>(index)];
}

// Follows direct children one name at a time. The first sibling with a matching name is taken,
// with no return to try a later one of the same name. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (next == nullptr) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return 0;
    auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the removal, when the list is one shorter: with three children, index 3
    // becomes 2, the last place. SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_ != nullptr) SetSiblingIndex(parent_->childCount());
}

// Each SetParent call removes the child from this list, which is what ends the loop. Children
// become roots and keep their world pose.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace engine
