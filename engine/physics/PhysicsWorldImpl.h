#pragma once
// Internals of PhysicsWorld shared by the physics sources: the Bullet world
// and the proxies that stand for colliders, bodies and joints in it. Not for
// use outside engine/physics.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SlotMap.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/AabbTree.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Joint;
class Rigidbody;
class World;

inline btVector3 ToBt(Vector3 v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(Quaternion q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vector3 FromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

// Broadphase groups: which kinds of object may touch.
namespace physics_group {
inline constexpr int kStatic = 1;
inline constexpr int kKinematic = 2;
inline constexpr int kDynamic = 4;
inline constexpr int kTrigger = 8;
inline constexpr int kQueryOnly = 16;  // a mesh riding on a body: rays only
}  // namespace physics_group

// What a btCollisionObject's user index 2 says it is.
enum class ProxyKind : int { Collider = 1, Body = 2 };

// A Bullet shape built for a collider at one scale, with the mesh data a
// triangle mesh shape points into.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    btTransform offset = btTransform::getIdentity();  // the collider's centre in its transform's space
};

// Empty when the shape cannot be built (a mesh collider without a usable mesh).
BuiltShape BuildShape(const ColliderShape& shape, Vector3 lossyScale);
// Whether `point` (world) lies inside a convex shape placed at `pose`.
bool PointInsideShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& point);
// Exact entry distance and normal of a ray (unit `dir`) into a box, sphere or
// capsule; false for other shapes or when the ray misses.
bool RayEntry(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& dir,
              btScalar& t, btVector3& normal);

struct ColliderProxy {
    Collider* collider = nullptr;  // null: a free slot
    Ref<Collider> ref;
    BuiltShape built;
    std::unique_ptr<btCollisionObject> object;  // standalone colliders only
    int body = -1;   // the attached body's proxy
    int child = -1;  // index in the body's compound; -1 when standalone
    int layer = 0;
    int group = 0;
    bool trigger = false;
    bool inBullet = false;
    std::uint64_t movedStep = 0;  // last step its pose or shape changed
    Vector3 position;  // transform pose last read
    Quaternion rotation;
    Vector3 scale;
};

struct BodyProxy {
    Rigidbody* rb = nullptr;  // null: a free slot
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<int> colliders;  // every attached collider proxy, children first
    int layer = 0;
    int depth = 0;  // transform depth, for writing parents before children
    bool kinematic = false;
    bool kinematicAsleep = false;
    bool hasMove = false;
    bool hasTurn = false;
    Vector3 movePosition;
    Quaternion moveRotation;
    Vector3 position;  // transform pose last read or written
    Quaternion rotation;
};

struct JointProxy {
    Joint* joint = nullptr;  // null: a free slot
    std::unique_ptr<btTypedConstraint> constraint;
    int bodyA = -1;
    int bodyB = -1;
};

struct TriggerEvent {
    enum class Type : std::uint8_t { Enter, Stay, Exit };
    Type type;
    Ref<Collider> trigger;
    Ref<Collider> other;
};

struct PhysicsWorldImpl {
    explicit PhysicsWorldImpl(World& w);
    ~PhysicsWorldImpl();

    static PhysicsWorldImpl& Of(PhysicsWorld& world) { return *world.impl_; }

    World& world;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    std::unique_ptr<btOverlapFilterCallback> filter;
    btEmptyShape emptyShape;

    // Proxy ids are slot indices (Bullet's user index, trigger pair keys); walks skip
    // the free slots by their null owner.
    SlotMap<ColliderProxy> colliders;
    SlotMap<BodyProxy> bodies;
    SlotMap<JointProxy> joints;
    int liveColliders = 0;
    int liveBodies = 0;
    int builtJoints = 0;

    // Trigger pairs (trigger proxy << 32 | other proxy), sorted. The lists are
    // kept from step to step; each trigger in the world makes room in them
    // for kPairsPerTrigger pairs as it comes in, so that a step allocates
    // nothing until a trigger touches more than that.
    static constexpr std::size_t kPairsPerTrigger = 16;
    std::size_t triggersInWorld = 0;
    void MakeTriggerRoom();
    std::vector<std::uint64_t> pairs;
    std::vector<std::uint64_t> newPairs;
    std::vector<TriggerEvent> events;
    std::vector<TriggerEvent> nestedEvents;
    int dispatchDepth = 0;

    std::vector<int> writeOrder;  // dynamic bodies, parents first
    bool jointsPending = false;
    unsigned settingsVersion = ~0u;
    std::uint64_t stepIndex = 1;
    std::uint64_t syncedFrame = ~0ull;

    // Ray queries (PhysicsQueries.cpp): standalone colliders without a body in
    // a tree of their broadphase boxes; everything that moves with a body in
    // a plain list.
    AabbTree rayTree;
    std::vector<const btCollisionObject*> rayMovers;
    bool rayTreeStale = true;   // a static collider came or went
    bool rayTreeMoved = false;  // one moved or was resized
    bool rayMoversStale = true;
    void UpdateRayQueries();

    // The live proxy of an id, or null (-1, out of range or a free slot).
    BodyProxy* Body(int id);
    const ColliderProxy* ColliderAt(int id) const;
    // What a collider in the world asks of its proxy.
    Rigidbody* AttachedBody(int colliderId) const;
    // The world-space box of the collider's shape as it is in Bullet; `out` is
    // left as it is while the collider has no shape there.
    void ColliderBounds(int colliderId, Bounds& out) const;

    // Registration.
    int NewCollider();
    int NewBody();
    int NewJoint();
    Rigidbody* FindAttachedBody(Collider& c) const;
    void InsertCollider(int id);   // builds the shape, joins a body or the world
    void EjectCollider(int id);    // leaves its body or the world
    // Frees the proxy; its trigger pairs end, with exits sent when `notify`.
    void RemoveCollider(Collider& c, bool notify);
    void RebuildCompound(int bodyId);
    void SetBodyKind(int bodyId);  // kinematic or dynamic, mass, gravity, group
    void AddToBullet(BodyProxy& b);
    void RemoveFromBullet(BodyProxy& b);
    void DestroyConstraintsOf(int bodyId);
    void BuildJoints();
    void DestroyConstraint(JointProxy& j);
    void Refilter();
    void ReAdd(ColliderProxy& p);  // back into the broadphase with fresh pairs

    // Stepping.
    void Sync();
    void SyncIfStale();
    void SyncChildren(BodyProxy& b, Vector3 bodyPosition, Quaternion bodyRotation);
    void WriteBack();
    void ApplyDrag(float dt);

    // Triggers (PhysicsTriggers.cpp).
    void ClearTriggerContacts();
    // Two static colliders (a trigger and a plain one) neither of which moved
    // this step: last step's contact result still holds.
    bool Unchanged(const btCollisionObject* a, const btCollisionObject* b) const;
    void FindTriggerPairs();
    void EndPairsOf(int colliderId, std::vector<TriggerEvent>& out);
    void Dispatch(std::vector<TriggerEvent>& list);
    static void Send(TriggerEvent::Type type, Collider& self, Collider& other);

    // Collider of a Bullet object, by the child index for bodies.
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;
    int ColliderIdOf(const btCollisionObject* object, int childIndex) const;
};

}  // namespace engine
