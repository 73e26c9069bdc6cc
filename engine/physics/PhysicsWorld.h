#pragma once
// The physics of one engine::World (World::Service<PhysicsWorld>()), on
// Bullet. Stepped once per fixed step of the frame loop with exactly one
// Bullet substep of Time::fixedDeltaTime(), so runs are deterministic.
//
// Per fixed step: transforms moved by game code are read in (static and
// kinematic colliders follow, dynamic bodies are placed where they were put),
// the world steps, dynamic bodies write their poses into their transforms
// (parents before children), then trigger enter/stay/exit are sent.
//
// Triggers: a trigger collider reports every non-trigger collider it overlaps,
// whether that one is on a dynamic or kinematic body or static (a character
// moved by its transform alone counts). OnTriggerEnter/Stay/Exit(other) go to
// the MonoBehaviours of both objects, and of the attached rigidbodies' objects
// when those differ. Stay comes every fixed step of an overlap, including the
// step of the enter. When a side is disabled, deactivated or destroyed, the
// other side gets Exit at once (the removed side too while it stays active).
//
// No heap allocation in a steady step or query; Bullet allocates when objects
// are added or their shapes change.
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CapsuleMove.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Joint;
class Rigidbody;
class World;
struct PhysicsWorldImpl;

class PhysicsWorld final : public System {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The current world's physics (made on first use); throws without a world.
    static PhysicsWorld& Current();

    // One simulation step of `dt` seconds with trigger dispatch. The frame
    // loop calls it at each fixed step; tests may call it directly.
    void Step(float dt);
    void SyncTransforms();

    bool Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, LayerMask mask,
                 QueryTriggerInteraction triggers);
    int RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                   LayerMask mask, QueryTriggerInteraction triggers);
    bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                    LayerMask mask, QueryTriggerInteraction triggers);
    CapsuleMoveResult CapsuleMoveAndSlide(const CapsuleMove& move);

    int colliderCount() const;
    int bodyCount() const;
    int jointCount() const;  // joints made in Bullet

    // --- engine: component registration -------------------------------------
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void RebuildCollider(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void RebuildJoint(Joint& joint);

    void Run(FramePhase phase) override;

private:
    friend struct PhysicsWorldImpl;  // the physics sources reach the internals through it
    World& world_;
    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace engine
