/*
 * Moves an agent over a navigation mesh in steps. Enabling registers it with the NavigationWorld
 * and tries to place it; SetDestination then fills corridor_, the polygons to cross, and Step
 * accelerates, walks the surface and writes the transform. Corners and remaining distance are
 * derived from the corridor and location_ when first read, so code that changes either must set
 * steeringDirty_ or reset the path. A move that invalidates the corridor leads to a new plan
 * toward the same target_.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavigationWorld.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

NavMeshAgent::NavMeshAgent() {
    corridor_.reserve(NavMeshQuery::kMaxPathPolygons);
    corners_.reserve(kMaxSteeringCorners);
}

NavMeshAgent::~NavMeshAgent() {
    if (world_ != nullptr) world_->Unregister(*this);
}

// Looks the mesh up by id on each call instead of keeping a pointer, which could outlive a removed
// mesh. Null while the agent is off the mesh.
NavMeshQuery* NavMeshAgent::query() const { return world_ != nullptr && onMesh_ ? world_->FindMesh(meshId_) : nullptr; }

void NavMeshAgent::OnEnable() {
    world_ = &gameObject().world().Service<NavigationWorld>();
    world_->Register(*this);
    velocity_ = Vector3::zero();
    TryPlace();
}

void NavMeshAgent::OnDisable() {
    LeaveMesh();
    if (world_ != nullptr) world_->Unregister(*this);
}

bool NavMeshAgent::TryPlace() {
    if (world_ == nullptr) return false;
    // Recorded before the search, so after a failed placement Step waits for the count to change
    // instead of searching again in each frame.
    meshesSeen_ = world_->meshesAdded();
    int meshId = 0;
    const NavMeshLocation at = world_->FindNearest(transform().position(), kPlaceHalfExtents, meshId);
    if (!at.valid()) {
        onMesh_ = false;
        return false;
    }
    meshId_ = meshId;
    location_ = at;
    onMesh_ = true;
    steeringDirty_ = true;
    if (updatePosition_) WriteTransform();
    return true;
}

void NavMeshAgent::LeaveMesh() {
    ResetPath();
    onMesh_ = false;
    meshId_ = 0;
    location_ = NavMeshLocation{};
    velocity_ = Vector3::zero();
}

void NavMeshAgent::OnMeshRemoved(int meshId) {
    if (onMesh_ && meshId_ == meshId) LeaveMesh();
}

void NavMeshAgent::WriteTransform() {
    transform().SetPosition(location_.position);
    // Read back from the transform, not copied from location_, so that Step compares against the
    // value the transform really reports.
    lastWritten_ = transform().position();
}

void NavMeshAgent::SetUpdatePosition(bool on) {
    // Without this write, Step would find the transform away from lastWritten_ and pull the agent
    // to it, when nextPosition is meant to win.
    if (on && !updatePosition_ && onMesh_) {
        updatePosition_ = true;
        WriteTransform();
    }
    updatePosition_ = on;
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    NavMeshQuery* q = query();
    if (q == nullptr || !isActiveAndEnabled()) {
        Debug::LogError("NavMeshAgent.SetDestination: \"" + gameObject().name() + "\" is not on a navigation mesh");
        ResetPath();
        return false;
    }
    destination_ = target;
    // A target with NaN or infinity skips the search and fails like one far from the mesh; either
    // way the previous path is dropped.
    target_ = Finite(target) ? q->FindNearest(target, kDestinationHalfExtents) : NavMeshLocation{};
    if (!target_.valid() || !Replan()) {
        ResetPath();
        return false;
    }
    return true;
}

// Plans from the current location to the stored target_ without searching for its mesh point
// again. On a partial path pathEnd_ falls short of target_.
bool NavMeshAgent::Replan() {
    NavMeshQuery* q = query();
    corridorStale_ = false;
    if (q == nullptr) return false;
    pathStatus_ = q->FindCorridor(location_, target_, corridor_, pathEnd_);
    hasPath_ = pathStatus_ != NavMeshPathStatus::PathInvalid;
    steeringDirty_ = true;
    return hasPath_;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    corridorStale_ = false;
    corridor_.clear();
    corners_.clear();
    remaining_ = 0.0f;
    // Nothing to refresh: no corners and a distance of 0 are already the right answer without a
    // path.
    steeringDirty_ = false;
    pathStatus_ = NavMeshPathStatus::PathInvalid;
}

void NavMeshAgent::RefreshSteering() const {
    if (!steeringDirty_) return;
    steeringDirty_ = false;
    corners_.clear();
    remaining_ = 0.0f;
    NavMeshQuery* q = query();
    if (!hasPath_ || q == nullptr) return;
    corners_.resize(kMaxSteeringCorners);
    const int n = q->StraightPath(location_.position, pathEnd_, corridor_, corners_.data(), kMaxSteeringCorners);
    corners_.resize(static_cast<std::size_t>(n));
    // Sums the legs from the agent on: standing at (0, 0, 0) with corners (0, 0, 0), (3, 0, 0) and
    // (3, 0, 4), the distance is 0 + 3 + 4 = 7.
    Vector3 from = location_.position;
    for (const Vector3& c : corners_) {
        remaining_ += Vector3::Distance(from, c);
        from = c;
    }
    // More corners than kept: the rest is at least the straight line to the end.
    if (n == kMaxSteeringCorners) remaining_ += Vector3::Distance(from, pathEnd_);
}

float NavMeshAgent::remainingDistance() const {
    RefreshSteering();
    return remaining_;
}

Vector3 NavMeshAgent::steeringTarget() const {
    RefreshSteering();
    // The first corner is where the agent stands.
    for (const Vector3& c : corners_)
        if (Vector3::SqrMagnitude(c - location_.position) > 1e-6f) return c;
    // Reached when no corner is more than 1 mm away (1e-6 is a squared length).
    return corners_.empty() ? location_.position : corners_.back();
}

Vector3 NavMeshAgent::desiredVelocity() const {
    if (!hasPath_ || isStopped_ || !onMesh_) return Vector3::zero();
    const float remaining = remainingDistance();
    if (remaining <= stoppingDistance_) return Vector3::zero();
    const Vector3 toTarget = steeringTarget() - location_.position;
    float s = speed_;
    // At most two corners, the agent's own position and the end, means the last leg; earlier
    // corners are taken without braking. remainingDistance() above has just refreshed corners_.
    if (autoBraking_ && corners_.size() <= 2) {
        // Slow down so that the stop, at the agent's deceleration, lands on the stopping distance.
        const float left = remaining - stoppingDistance_;
        // From v * v = 2 * a * d: with acceleration 8 and 0.25 m left, the limit is 2 m/s. At a
        // speed of 3.5, braking starts about 0.77 m out.
        const float brake = std::sqrt(2.0f * acceleration_ * left);
        if (brake < s) s = brake;
    }
    return toTarget.normalized() * s;
}

void NavMeshAgent::SetNextPosition(Vector3 position) {
    NavMeshQuery* q = query();
    if (q == nullptr || !Finite(position)) return;
    bool corridorValid = false;
    location_ = q->MoveAlongSurface(location_, position, hasPath_ ? &corridor_ : nullptr, corridorValid);
    if (hasPath_ && !corridorValid) corridorStale_ = true;
    steeringDirty_ = true;
    if (corridorStale_) Replan();
    if (updatePosition_) WriteTransform();
}

void NavMeshAgent::FollowTransform(Vector3 position) {
    SetNextPosition(position);
    const Vector3 d = location_.position - position;
    // Height is ignored, since the transform may sit above or below the mesh. Ending within one
    // radius counts as having walked there; beyond it, the move is treated as a teleport.
    if (d.x * d.x + d.z * d.z <= radius_ * radius_) return;
    int meshId = 0;
    const NavMeshLocation at = world_->FindNearest(position, kPlaceHalfExtents, meshId);
    // Jumps stay on the agent's own mesh. Otherwise it remains where the walk ended, and
    // SetNextPosition has already put the transform there.
    if (!at.valid() || meshId != meshId_) return;
    location_ = at;
    steeringDirty_ = true;
    if (hasPath_ && !Replan()) ResetPath();
    WriteTransform();
}

// A failed warp leaves path and position as they were. Unlike the other moves it may change
// meshes, and it writes the transform even with updatePosition off.
bool NavMeshAgent::Warp(Vector3 position) {
    if (world_ == nullptr || !isActiveAndEnabled() || !Finite(position)) return false;
    int meshId = 0;
    const NavMeshLocation at = world_->FindNearest(position, kPlaceHalfExtents, meshId);
    if (!at.valid()) return false;
    ResetPath();
    meshId_ = meshId;
    location_ = at;
    onMesh_ = true;
    velocity_ = Vector3::zero();
    WriteTransform();
    return true;
}

void NavMeshAgent::Step(float dt) {
    if (!onMesh_) {
        // The mesh went away (or never came): look again when a new one is added.
        if (world_->meshesAdded() != meshesSeen_) TryPlace();
        if (!onMesh_) return;
    }
    // Someone moved the transform: the agent follows it over the mesh, or jumps there when
    // that was a teleport the walk over the mesh does not reach.
    if (updatePosition_ && transform().position() != lastWritten_) FollowTransform(transform().position());
    if (corridorStale_ && !Replan()) ResetPath();
    // A paused frame still follows a moved transform and repairs a stale path above, but does not
    // move or turn the agent.
    if (dt <= 0.0f) return;

    const Vector3 desired = desiredVelocity();
    // Limits the change in velocity, turns included: at acceleration 8 and dt 0.02 it is 0.16 m/s
    // a step, so reaching 3.5 m/s from rest takes 22 steps.
    velocity_ = Vector3::MoveTowards(velocity_, desired, acceleration_ * dt);
    Vector3 step = velocity_ * dt;
    if (hasPath_ && corners_.size() <= 2) {
        // Heading for the end: never past it.
        const Vector3 toEnd = pathEnd_ - location_.position;
        if (step.sqrMagnitude() > toEnd.sqrMagnitude()) step = toEnd;
    }
    if (step.sqrMagnitude() > 0.0f) {
        NavMeshQuery* q = query();
        bool corridorValid = false;
        location_ = q->MoveAlongSurface(location_, location_.position + step, hasPath_ ? &corridor_ : nullptr,
                                        corridorValid);
        if (hasPath_ && !corridorValid && !Replan()) ResetPath();
        steeringDirty_ = true;
    }
    if (updatePosition_) WriteTransform();
    if (updateRotation_) {
        // Dropping the vertical part keeps the agent upright on slopes.
        const Vector3 flat(velocity_.x, 0.0f, velocity_.z);
        // At 1 mm/s or less there is no usable direction, so the agent keeps its heading.
        if (flat.sqrMagnitude() > 1e-6f) {
            Transform& t = transform();
            t.SetRotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(flat), angularSpeed_ * dt));
        }
    }
}

}  // namespace engine
