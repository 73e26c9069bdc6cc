#pragma once
// Position, rotation and scale of a GameObject, and its place in the
// hierarchy. World values are derived from the parent chain when first read
// and kept until this transform or one above it changes (every write goes
// through this class, which drops what is kept below it); a kept value is
// exactly what the chain gives.
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    // --- pose ---------------------------------------------------------------
    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) { Write(localPosition_, p); }
    Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) { Write(localRotation_, q); }
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 euler) { SetRotation(Quaternion::Euler(euler)); }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 euler) { Write(localRotation_, Quaternion::Euler(euler)); }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) { Write(localScale_, s); }
    // World scale, ignoring any skew from rotated non-uniform parents.
    Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation);
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q) {
        Write(localPosition_, p);
        Write(localRotation_, q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 direction) { SetRotation(Quaternion::LookRotation(direction)); }

    // Turns so that forward points at the target; `worldUp` hints the up.
    void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3::up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::up()) { LookAt(target.position(), worldUp); }
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    void Rotate(float xAngle, float yAngle, float zAngle, Space relativeTo = Space::Self) {
        Rotate(Vector3(xAngle, yAngle, zAngle), relativeTo);
    }
    void Rotate(Vector3 axis, float angle, Space relativeTo);
    void RotateAround(Vector3 point, Vector3 axis, float angle);
    void Translate(Vector3 translation, Space relativeTo = Space::Self);

    Vector3 TransformPoint(Vector3 localPoint) const;
    Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    Vector3 TransformDirection(Vector3 localDirection) const { return rotation() * localDirection; }
    Vector3 InverseTransformDirection(Vector3 worldDirection) const {
        return Quaternion::Inverse(rotation()) * worldDirection;
    }
    // Directions with scale.
    Vector3 TransformVector(Vector3 localVector) const;
    Vector3 InverseTransformVector(Vector3 worldVector) const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    // --- hierarchy ------------------------------------------------------------
    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; false keeps the local values.
    // Refuses (logged) to make an object its own ancestor, and to join an
    // object whose destruction is running (from its OnDisable or OnDestroy; an
    // object made there as its child stays a root). An object being destroyed
    // may still be moved out of its tree: it goes all the same.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root();
    const Transform& root() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names ("Body/Head").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Changes whenever any parent link changes (in any world), and whenever a
    // component whose meaning depends on the tree says so (a canvas switched
    // on or off, added or removed). Lets a component keep what it found by
    // walking its ancestors until the tree changes.
    static std::uint64_t hierarchyVersion() { return hierarchyVersion_.load(std::memory_order_relaxed); }
    static void NoteHierarchyChanged() { hierarchyVersion_.fetch_add(1, std::memory_order_relaxed); }

protected:
    // After the parent changed (rect transforms recompute their layout; with
    // worldPositionStays false they keep their anchored placement).
    virtual void OnParentChanged(bool worldPositionStays) { (void)worldPositionStays; }

private:
    friend class World;
    friend class GameObject;
    void RemoveChild(Transform* child);

    // A local value changes: what is kept here and below is dropped, unless
    // the new value is bit for bit the old one.
    template <class T>
    void Write(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        DropPose();
    }
    void DropPose() {
        if (poseKept_) DropPoseBelow();
    }
    void DropPoseBelow();
    void KeepPose() const;

    static inline std::atomic<std::uint64_t> hierarchyVersion_{1};

    Vector3 localPosition_;
    Quaternion localRotation_ = Quaternion::identity();
    Vector3 localScale_ = Vector3::one();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // The world pose as of the last read; kept here implies kept in the parent.
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_;
    mutable bool poseKept_ = false;
};

}  // namespace engine
