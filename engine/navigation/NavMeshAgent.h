#pragma once
// Walks its object over the navigation mesh. When enabled it is placed on the nearest mesh
// point; SetDestination plans the path at once (no pending state). In the frame's navigation
// phase it accelerates toward the next corner of its path, brakes to stop within the stopping
// distance of the end, and moves its transform (updatePosition) and turns it toward where it
// goes (updateRotation). With updatePosition off only the simulated position (nextPosition)
// moves: the caller keeps the transform and nextPosition in step, as root-motion walking does.
// Agents do not avoid one another.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshQuery.h"

namespace engine {

class NavigationWorld;

class NavMeshAgent final : public Behaviour {
public:
    // Half size of the box searched around the object for the mesh when the agent is placed.
    static constexpr Vector3 kPlaceHalfExtents{2.0f, 4.0f, 2.0f};
    // Half size of the box searched around a destination for the mesh.
    static constexpr Vector3 kDestinationHalfExtents{5.0f, 5.0f, 5.0f};

    NavMeshAgent();
    ~NavMeshAgent() override;

    // --- path ------------------------------------------------------------------
    // Plans to the mesh point nearest `target` (a partial path when it cannot be reached:
    // it then ends at the reachable point nearest it). False, with no path, when the agent is
    // not on a mesh or no mesh point lies near the target.
    bool SetDestination(Vector3 target);
    Vector3 destination() const { return destination_; }
    void ResetPath();
    bool hasPath() const { return hasPath_; }
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const { return pathStatus_; }
    // Along the path's corners from the agent to the end; 0 without a path.
    float remainingDistance() const;
    // The corner the agent is heading for (its position without a path).
    Vector3 steeringTarget() const;

    // --- placement -------------------------------------------------------------
    bool isOnNavMesh() const { return onMesh_; }
    // The simulated position. Setting it moves the agent over the mesh toward the point (it
    // stops at borders) and, with updatePosition on, moves the transform there too.
    Vector3 nextPosition() const { return location_.position; }
    void SetNextPosition(Vector3 position);
    // Puts the agent on the mesh point nearest `position`, dropping its path. False when none.
    bool Warp(Vector3 position);

    // --- motion ----------------------------------------------------------------
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 v) { velocity_ = v; }
    Vector3 desiredVelocity() const;
    bool isStopped() const { return isStopped_; }
    void SetIsStopped(bool stopped) { isStopped_ = stopped; }
    float speed() const { return speed_; }
    void SetSpeed(float metresPerSecond) { speed_ = metresPerSecond; }
    float angularSpeed() const { return angularSpeed_; }
    void SetAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    float acceleration() const { return acceleration_; }
    void SetAcceleration(float metresPerSecond2) { acceleration_ = metresPerSecond2; }
    float stoppingDistance() const { return stoppingDistance_; }
    void SetStoppingDistance(float metres) { stoppingDistance_ = metres; }
    bool autoBraking() const { return autoBraking_; }
    void SetAutoBraking(bool on) { autoBraking_ = on; }
    // Radius and height describe the agent to game code; the mesh was built for the surface's
    // agent settings, which are what keep it off walls.
    float radius() const { return radius_; }
    void SetRadius(float metres) { radius_ = metres; }
    float height() const { return height_; }
    void SetHeight(float metres) { height_ = metres; }
    bool updatePosition() const { return updatePosition_; }
    // Turning it on puts the transform at nextPosition.
    void SetUpdatePosition(bool on);
    bool updateRotation() const { return updateRotation_; }
    void SetUpdateRotation(bool on) { updateRotation_ = on; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;
    static constexpr int kMaxSteeringCorners = 64;

    void Step(float dt);
    bool TryPlace();
    void LeaveMesh();
    void OnMeshRemoved(int meshId);
    bool Replan();
    void RefreshSteering() const;
    void WriteTransform();
    void FollowTransform(Vector3 position);
    NavMeshQuery* query() const;

    NavigationWorld* world_ = nullptr;
    int meshId_ = 0;
    int meshesSeen_ = -1;
    NavMeshLocation location_;
    bool onMesh_ = false;

    Vector3 destination_;
    NavMeshLocation target_;  // on the mesh, where the path is meant to end
    Vector3 pathEnd_;         // where the corridor really ends
    std::vector<NavPolyRef> corridor_;
    bool hasPath_ = false;
    bool corridorStale_ = false;
    NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;

    // Corners from the current position, refreshed when read after a move.
    mutable std::vector<Vector3> corners_;
    mutable float remaining_ = 0.0f;
    mutable bool steeringDirty_ = true;

    Vector3 velocity_;
    Vector3 lastWritten_;
    bool isStopped_ = false;
    float speed_ = 3.5f;
    float angularSpeed_ = 120.0f;
    float acceleration_ = 8.0f;
    float stoppingDistance_ = 0.0f;
    bool autoBraking_ = true;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
};

}  // namespace engine
