/*
 * Keeps a Bullet world and the engine's transforms in step. Colliders, bodies and joints sit in
 * slot tables, and the slot index serves as proxy id and as Bullet's user index, which leads from
 * a Bullet object back to its component. A fixed step pushes changed transforms into Bullet,
 * applies drag, simulates once, writes dynamic poses back and then finds and sends trigger events,
 * in that order. Solid colliders below a body become children of its compound, while statics,
 * triggers and meshes get objects of their own. Joints wait until their bodies are in the world.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BulletAllocator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/JointConstraint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

using namespace physics_group;

// The groups that a group may meet. The table is symmetric, as LayerFilter needs both sides to
// agree. Things that no force moves do not meet each other, nor do triggers meet triggers.
// kQueryOnly takes the default and so pairs with nothing.
int MaskFor(int group) {
    switch (group) {
        case kStatic: return kDynamic | kTrigger;
        case kKinematic: return kDynamic | kTrigger;
        case kDynamic: return kStatic | kKinematic | kDynamic | kTrigger;
        case kTrigger: return kStatic | kKinematic | kDynamic;
        default: return 0;
    }
}

// Bit-exact: any change written by game code counts, and our own write-back
// reads back the same bits.
bool Same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// q and -q are the same rotation but count as different here, which costs no more than a needless
// update.
bool Same(Quaternion a, Quaternion b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

// Decides what goes into a body's compound. Triggers need an object of their own for their group
// and flags, and meshes ride along as separate query objects.
bool ChildWorthy(const ColliderProxy& p) {
    return !p.trigger && p.built.shape && p.built.shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

// A root has depth 0. WriteBack sorts by this to handle parents before their children.
int DepthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) ++d;
    return d;
}

// Pairs only what the groups allow and the layer matrix does not exclude.
class LayerFilter final : public btOverlapFilterCallback {
public:
    explicit LayerFilter(const PhysicsWorldImpl& impl) : impl_(impl) {}
    // Bullet asks when two boxes begin to overlap and then keeps the pair. A later change of layer
    // or matrix therefore has no effect until the object is taken out and added again, as ReAdd
    // and Refilter do.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0) return false;
        if ((b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) return false;
        return !Physics::GetIgnoreLayerCollision(LayerOf(a), LayerOf(b));
    }

private:
    int LayerOf(const btBroadphaseProxy* proxy) const {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const auto id = static_cast<std::size_t>(o->getUserIndex());
        // The second user index tells which table the first one points into.
        if (o->getUserIndex2() == static_cast<int>(ProxyKind::Body))
            return id < impl_.bodies.size() ? impl_.bodies[id].layer : 0;
        return id < impl_.colliders.size() ? impl_.colliders[id].layer : 0;
    }
    const PhysicsWorldImpl& impl_;
};

// Level geometry touching a trigger volume: neither moves, so the pair's
// contacts from an earlier step stand and the narrow phase is skipped.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const auto* impl = static_cast<const PhysicsWorldImpl*>(a->getUserPointer());
    // Returning here leaves the manifold as it was. ClearTriggerContacts spares the same pairs by
    // the same test. If the two tests differed, a resting pair could lose its contacts and send a
    // false exit. Bodies carry no user pointer and go on to the normal test.
    if (impl != nullptr && impl->Unchanged(a, b)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

// ---------------------------------------------------------------------------
PhysicsWorldImpl::PhysicsWorldImpl(World& w) : world(w) {
    // Bullet keeps a bare pointer to the filter, so this object owns it for as long as the world
    // is in use.
    filter = std::make_unique<LayerFilter>(*this);
    dynamics.getPairCache()->setOverlapFilterCallback(filter.get());
    // Static objects get their boxes updated when they move, not every step.
    dynamics.setForceUpdateAllAabbs(false);
    dynamics.setGravity(ToBt(Physics::gravity()));
    settingsVersion = Physics::settingsVersion();
    // Bullet's default, fixed here: results must not change with the library.
    dynamics.getSolverInfo().m_numIterations = 10;
    // Compounds without a bounding-volume tree collide child by child (the
    // tree-against-tree algorithm allocates every step).
    btCollisionAlgorithmCreateFunc* compound =
        configuration.getCollisionAlgorithmCreateFunc(COMPOUND_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE);
    // Bullet picks the algorithm by the pair of shape types. Two compounds now get the one that a
    // compound and a box would get.
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, compound);
    dispatcher.setNearCallback(&NearCallback);
}

// Takes things apart from the outside in: constraints refer to bodies, so they go first, then
// bodies and collider objects leave the world while their shapes still exist. Components that are
// still registered are told to forget their link. No exit events are sent.
PhysicsWorldImpl::~PhysicsWorldImpl() {
    for (JointProxy& j : joints) DestroyConstraint(j);
    for (BodyProxy& b : bodies) {
        if (b.body) RemoveFromBullet(b);
        if (b.rb != nullptr) {
            b.rb->physicsLink().Forget(PhysicsLink::Key());
        }
    }
    for (ColliderProxy& p : colliders) {
        if (p.object && p.inBullet) dynamics.removeCollisionObject(p.object.get());
        if (p.collider != nullptr) {
            p.collider->physicsLink().Forget(PhysicsLink::Key());
        }
    }
    for (JointProxy& j : joints)
        if (j.joint != nullptr) {
            j.joint->physicsLink().Forget(PhysicsLink::Key());
        }
}

int PhysicsWorldImpl::NewCollider() { return static_cast<int>(colliders.Acquire().index); }
int PhysicsWorldImpl::NewBody() { return static_cast<int>(bodies.Acquire().index); }
int PhysicsWorldImpl::NewJoint() { return static_cast<int>(joints.Acquire().index); }

// The nearest body wins, starting with the collider's own object. A Rigidbody that is not in the
// physics world is passed over and the search goes on upwards.
Rigidbody* PhysicsWorldImpl::FindAttachedBody(Collider& c) const {
    for (Transform* t = &c.transform(); t != nullptr; t = t->parent())
        if (Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>(); rb != nullptr && rb->physicsProxy() >= 0)
            return rb;
    return nullptr;
}

// Files the collider according to its present state. The slot must be new or just ejected. It ends
// up without a shape and outside Bullet, as a child of a body's compound, or as a collision object
// of its own.
void PhysicsWorldImpl::InsertCollider(int id) {
    ColliderProxy& p = colliders[static_cast<std::size_t>(id)];
    Collider& c = *p.collider;
    Transform& t = c.transform();
    p.position = t.position();
    p.rotation = t.rotation();
    p.scale = t.lossyScale();
    p.layer = c.gameObject().layer();
    p.trigger = c.isTrigger();
    p.built = BuildShape(c.shape(), p.scale);
    p.child = -1;
    p.body = -1;
    if (!p.built.shape) return;  // nothing to collide with (a mesh collider without a mesh)
    // For a compound child this index is the way back from a contact to its collider, see
    // ColliderIdOf.
    p.built.shape->setUserIndex(id);
    // Makes Unchanged false for the coming step, so its pairs are tested at least once. Inserted
    // at stepIndex 7, it fails 7 < 7 in that step and passes 7 < 8 in the next.
    p.movedStep = stepIndex;
    if (Rigidbody* rb = FindAttachedBody(c)) p.body = rb->physicsProxy();

    if (p.body >= 0) {
        BodyProxy& b = bodies[static_cast<std::size_t>(p.body)];
        // Triggers and meshes are listed too, though they are not children, so that RemoveBody can
        // find and refile them.
        b.colliders.push_back(id);
        if (ChildWorthy(p)) {
            RebuildCompound(p.body);
            // True without an object of its own: the collider takes part through its body. Loops
            // over standalone objects must test p.object as well.
            p.inBullet = true;
            return;
        }
    }
    // Standalone: static, a trigger, or a mesh riding on a body.
    p.object = std::make_unique<btCollisionObject>();
    p.object->setCollisionShape(p.built.shape.get());
    p.object->setWorldTransform(ToBt(p.position, p.rotation) * p.built.offset);
    p.object->setUserIndex(id);
    p.object->setUserIndex2(static_cast<int>(ProxyKind::Collider));
    p.object->setUserPointer(this);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Contacts with a trigger, or with a mesh that rides on a body, must not push anything.
    if (p.trigger || p.body >= 0) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object->setCollisionFlags(flags);
    p.group = p.trigger ? kTrigger : (p.body >= 0 ? kQueryOnly : kStatic);
    dynamics.addCollisionObject(p.object.get(), p.group, MaskFor(p.group));
    if (p.trigger) {
        ++triggersInWorld;
        // Must follow the count above, from which the room is worked out.
        MakeTriggerRoom();
    }
    // Triggers test their overlaps every step; plain statics wait to be touched.
    p.object->forceActivationState(p.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    dynamics.updateSingleAabb(p.object.get());
    p.inBullet = true;
    (p.body >= 0 ? rayMoversStale : rayTreeStale) = true;
}

// Undoes InsertCollider but keeps the slot, the id and the trigger pairs, so the collider can be
// inserted again under the same id without a false exit and enter.
void PhysicsWorldImpl::EjectCollider(int id) {
    ColliderProxy& p = colliders[static_cast<std::size_t>(id)];
    if (p.body >= 0) {
        BodyProxy& b = bodies[static_cast<std::size_t>(p.body)];
        // Off the list first, or RebuildCompound would take the shape in again.
        b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), id), b.colliders.end());
        if (p.child >= 0) {
            p.child = -1;
            RebuildCompound(p.body);  // before the shape goes
        }
    }
    if (p.object) {
        if (p.trigger && triggersInWorld > 0) --triggersInWorld;
        if (p.inBullet) dynamics.removeCollisionObject(p.object.get());
        p.object.reset();
        (p.body >= 0 ? rayMoversStale : rayTreeStale) = true;
    }
    // The collision object holds a bare pointer to the shape, so the shape goes after it.
    p.built = BuiltShape{};
    p.body = -1;
    p.child = -1;
    p.inBullet = false;
}

void PhysicsWorldImpl::AddToBullet(BodyProxy& b) {
    const int group = b.kinematic ? kKinematic : kDynamic;
    const bool empty = b.compound == nullptr || b.compound->getNumChildShapes() == 0;
    // A body without child shapes is still simulated, so gravity and joints act on it, but mask 0
    // keeps it from meeting anything.
    dynamics.addRigidBody(b.body.get(), group, empty ? 0 : MaskFor(group));
    rayMoversStale = true;
}

void PhysicsWorldImpl::RemoveFromBullet(BodyProxy& b) {
    // A body has a broadphase handle just while it is in the world, which makes a second call
    // harmless. RebuildCompound relies on that, since it removes the body and then SetBodyKind
    // does so again.
    if (b.body && b.body->getBroadphaseHandle() != nullptr) dynamics.removeRigidBody(b.body.get());
    rayMoversStale = true;
}

// Builds a new compound from the body's list, so child indices run without gaps from 0 and each
// p.child is set afresh. The body leaves the world meanwhile and SetBodyKind puts it back.
void PhysicsWorldImpl::RebuildCompound(int bodyId) {
    BodyProxy& b = bodies[static_cast<std::size_t>(bodyId)];
    RemoveFromBullet(b);
    Transform& bt = b.rb->transform();
    // Brings world poses into the body's space. Without rotation, a body at x = 2 and a collider
    // at x = 5 give a child at x = 3.
    const btTransform toBody = ToBt(bt.position(), bt.rotation()).inverse();
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.colliders.size()));
    for (int id : b.colliders) {
        ColliderProxy& p = colliders[static_cast<std::size_t>(id)];
        if (!ChildWorthy(p)) {
            p.child = -1;
            continue;
        }
        Transform& ct = p.collider->transform();
        p.child = compound->getNumChildShapes();
        compound->addChildShape(toBody * ToBt(ct.position(), ct.rotation()) * p.built.offset, p.built.shape.get());
    }
    // The body must point to the new shape before the old compound is freed two lines down.
    b.body->setCollisionShape(compound->getNumChildShapes() > 0 ? static_cast<btCollisionShape*>(compound.get())
                                                                : &emptyShape);
    b.compound = std::move(compound);
    // Mass properties and collision mask depend on the children, so they are worked out again
    // here.
    SetBodyKind(bodyId);
}

// Applies kinematic or dynamic state, mass, gravity and layer from the Rigidbody. The body is out
// of the world during the change because Bullet files it by group and flags when it is added.
void PhysicsWorldImpl::SetBodyKind(int bodyId) {
    BodyProxy& b = bodies[static_cast<std::size_t>(bodyId)];
    Rigidbody& rb = *b.rb;
    RemoveFromBullet(b);
    btRigidBody& body = *b.body;
    b.kinematic = rb.isKinematic();
    b.layer = rb.gameObject().layer();
    const bool empty = b.compound == nullptr || b.compound->getNumChildShapes() == 0;
    if (b.kinematic) {
        // Mass 0 tells Bullet that no force or contact can move the body. Its pose comes from the
        // transform alone.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // The floor keeps a dynamic body from reaching mass 0, which Bullet would treat as static.
        const btScalar mass = std::max(rb.mass(), 1e-4f);
        // Stands in when there is no shape to work from: 2 kg gives 0.2 about each axis. Zero
        // inertia would keep the body from turning.
        btVector3 inertia(mass * 0.1f, mass * 0.1f, mass * 0.1f);
        if (!empty) b.compound->calculateLocalInertia(mass, inertia);
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(mass, inertia);
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    // Without this flag, adding the body to the world would overwrite its own gravity with the
    // world's, and useGravity would have no effect.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet turns this acceleration into a force with the body's mass, so it must come after
    // setMassProps.
    body.setGravity(rb.useGravity() && !b.kinematic ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
    body.updateInertiaTensor();
    AddToBullet(b);
    // Set again once the body is in, so that it stays awake whatever state adding it left.
    if (b.kinematic) body.forceActivationState(DISABLE_DEACTIVATION);
}

// Does nothing for a joint that has no constraint. Otherwise the joint counts as pending, and if
// it is still registered the next Sync builds it again.
void PhysicsWorldImpl::DestroyConstraint(JointProxy& j) {
    if (!j.constraint) return;
    dynamics.removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.bodyA = j.bodyB = -1;
    --builtJoints;
    jointsPending = true;
}

// A constraint refers to its bodies directly, so this must run before either body is deleted.
void PhysicsWorldImpl::DestroyConstraintsOf(int bodyId) {
    for (JointProxy& j : joints)
        if (j.constraint && (j.bodyA == bodyId || j.bodyB == bodyId)) DestroyConstraint(j);
}

void PhysicsWorldImpl::BuildJoints() {
    // Cleared first and set again by any joint that has to wait, so Sync keeps trying until none
    // is left.
    jointsPending = false;
    for (JointProxy& j : joints) {
        if (j.joint == nullptr || j.constraint) continue;
        Joint& joint = *j.joint;
        Rigidbody* own = joint.GetComponent<Rigidbody>();
        Rigidbody* other = joint.connectedBody();
        const int ownId = own != nullptr ? own->physicsProxy() : -1;
        const int otherId = other != nullptr ? other->physicsProxy() : -1;
        // Waits while its own body is missing or while a connected body is named but not in the
        // world. A joint from a body to itself waits as well. No connected body at all is fine,
        // and a null is passed on.
        if (ownId < 0 || (other != nullptr && otherId < 0) || other == own) {
            jointsPending = true;  // waits for its bodies
            continue;
        }
        btRigidBody& a = *bodies[static_cast<std::size_t>(ownId)].body;
        btRigidBody* b = other != nullptr ? bodies[static_cast<std::size_t>(otherId)].body.get() : nullptr;
        j.constraint = MakeJointConstraint(joint, own->transform().lossyScale(), a, b);
        j.bodyA = ownId;
        j.bodyB = otherId;
        // The true turns off collisions between the two joined bodies.
        dynamics.addConstraint(j.constraint.get(), true);
        ++builtJoints;
    }
}

// Leaving the world drops the object's pairs, so the filter is asked anew with the present layer.
// It needs an object of its own, which compound children lack.
void PhysicsWorldImpl::ReAdd(ColliderProxy& p) {
    dynamics.removeCollisionObject(p.object.get());
    dynamics.addCollisionObject(p.object.get(), p.group, MaskFor(p.group));
    p.object->forceActivationState(p.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    p.movedStep = stepIndex;  // its pairs are new: test them
}

void PhysicsWorldImpl::Refilter() {
    for (ColliderProxy& p : colliders)
        if (p.object && p.inBullet) ReAdd(p);
    // Compound children are covered by their body, which holds the pairs for them.
    for (BodyProxy& b : bodies)
        if (b.rb != nullptr) {
            RemoveFromBullet(b);
            AddToBullet(b);
        }
}

// ---------------------------------------------------------------------------
void PhysicsWorldImpl::Sync() {
    // Lets SyncIfStale skip the work for the rest of this frame. Step calls Sync regardless, as
    // transforms can change between two steps of one frame.
    syncedFrame = world.frameSerial();
    if (settingsVersion != Physics::settingsVersion()) {
        settingsVersion = Physics::settingsVersion();
        dynamics.setGravity(ToBt(Physics::gravity()));
        // Bodies ignore the world's gravity, so each gets the new value itself. Kinematic ones
        // stay at zero, and SetBodyKind reads the current value if they turn dynamic.
        for (BodyProxy& b : bodies)
            if (b.rb != nullptr && !b.kinematic)
                b.body->setGravity(b.rb->useGravity() ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
        // Existing pairs were let through under the earlier settings, so they are formed anew.
        Refilter();
    }
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        ColliderProxy& p = colliders[i];
        // Compound children have no object and are skipped here. Their body moves them, see
        // SyncChildren.
        if (p.collider == nullptr || !p.object || !p.inBullet) continue;
        Transform& t = p.collider->transform();
        const int layer = p.collider->gameObject().layer();
        if (layer != p.layer) {
            p.layer = layer;
            ReAdd(p);
        }
        const Vector3 pos = t.position();
        const Quaternion rot = t.rotation();
        const Vector3 scale = t.lossyScale();
        if (Same(pos, p.position) && Same(rot, p.rotation) && Same(scale, p.scale)) continue;
        if (!Same(scale, p.scale)) {
            // Rebuild at the new scale in place: the trigger pairs carry on.
            dynamics.removeCollisionObject(p.object.get());  // before its old shape goes
            BuiltShape built = BuildShape(p.collider->shape(), scale);
            // If no shape comes out, the old one stays in use. The new scale is recorded either
            // way, so the attempt is not repeated at each Sync.
            if (built.shape) {
                built.shape->setUserIndex(static_cast<int>(i));
                p.built = std::move(built);
                p.object->setCollisionShape(p.built.shape.get());
            }
            p.scale = scale;
            ReAdd(p);
        }
        p.position = pos;
        p.rotation = rot;
        // Its trigger pairs must be tested again in the coming step.
        p.movedStep = stepIndex;
        if (p.body < 0) rayTreeMoved = true;
        p.object->setWorldTransform(ToBt(pos, rot) * p.built.offset);
        // Bullet refreshes the boxes of active objects alone, as set in the constructor. A
        // sleeping object that was moved would keep its old box and miss overlaps.
        dynamics.updateSingleAabb(p.object.get());
    }
    for (BodyProxy& b : bodies) {
        if (b.rb == nullptr) continue;
        Transform& t = b.rb->transform();
        if (const int layer = b.rb->gameObject().layer(); layer != b.layer) {
            b.layer = layer;
            RemoveFromBullet(b);
            AddToBullet(b);
        }
        btRigidBody& body = *b.body;
        // A requested move or turn takes the place of the transform's own value. The part not
        // requested comes from the transform.
        const bool moved = b.hasMove || b.hasTurn;
        Vector3 pos = b.hasMove ? b.movePosition : t.position();
        Quaternion rot = b.hasTurn ? b.moveRotation : t.rotation();
        if (moved) {
            t.SetPositionAndRotation(pos, rot);
            // Read back because a trip through the parent's space can change the last bits. The
            // stored pose must match what the transform returns, or the next Sync would see a
            // change.
            pos = t.position();
            rot = t.rotation();
        }
        b.hasMove = b.hasTurn = false;
        // Before the early exit below, as a part can move while the body itself stands still.
        SyncChildren(b, pos, rot);
        // A requested move goes on even when it ends at the same pose.
        if (!moved && Same(pos, b.position) && Same(rot, b.rotation)) continue;
        b.position = pos;
        b.rotation = rot;
        body.setWorldTransform(ToBt(pos, rot));
        // A kinematic MovePosition sweeps (Bullet derives its velocity from the
        // last pose); a transform write is a teleport.
        if (!(b.kinematic && moved)) body.setInterpolationWorldTransform(body.getWorldTransform());
        if (b.kinematic)
            b.kinematicAsleep = false;
        else
            body.activate(true);
        dynamics.updateSingleAabb(&body);
    }
    // After the loop above, so that constraints are made with the bodies at their current poses.
    if (jointsPending) BuildJoints();
    // Here rather than at the first ray, so that a steady frame's rays find
    // them ready.
    UpdateRayQueries();
}

void PhysicsWorldImpl::SyncChildren(BodyProxy& b, Vector3 bodyPosition, Quaternion bodyRotation) {
    if (!b.compound) return;
    const Transform* own = &b.rb->transform();
    btTransform toBody;
    // The inverse is worked out when a child first needs it. A body whose colliders all share its
    // transform never pays for it.
    bool haveToBody = false;
    for (int id : b.colliders) {
        const ColliderProxy& p = colliders[static_cast<std::size_t>(id)];
        if (p.child < 0) continue;
        const Transform& t = p.collider->transform();
        if (&t == own) continue;  // fixed offset from the body
        if (!haveToBody) {
            toBody = ToBt(bodyPosition, bodyRotation).inverse();
            haveToBody = true;
        }
        // A collider on a child transform that moved relative to the body
        // (an animated part): move its compound child.
        const btTransform local = toBody * ToBt(t.position(), t.rotation()) * p.built.offset;
        const btTransform& current = b.compound->getChildTransform(p.child);
        // Works with a tolerance of 1e-5 units, squared here, because recomputing the offset of a
        // moving body gives rounding noise. The outer comparison takes the absolute dot product,
        // since q and -q are the same rotation.
        if ((local.getOrigin() - current.getOrigin()).length2() < 1e-10f &&
            std::fabs(std::fabs(local.getRotation().dot(current.getRotation())) - 1.0f) < 1e-7f)
            continue;
        // The true makes the compound recompute its own bounds, which the box update below then
        // uses.
        b.compound->updateChildTransform(p.child, local, true);
        dynamics.updateSingleAabb(b.body.get());
    }
}

// At most one Sync per frame serial comes from here. A transform written after it is not seen
// until the next frame or a direct Sync.
void PhysicsWorldImpl::SyncIfStale() {
    if (syncedFrame != world.frameSerial()) Sync();
}

void PhysicsWorldImpl::ApplyDrag(float dt) {
    for (BodyProxy& b : bodies) {
        if (b.rb == nullptr || b.kinematic || !b.body->isActive()) continue;
        const float drag = b.rb->drag(), angularDrag = b.rb->angularDrag();
        // Dividing can slow a body but never turn it round, however large drag * dt is. Speed 10
        // with drag 2 and dt 0.02 becomes 10 / 1.04, about 9.62.
        if (drag > 0) b.body->setLinearVelocity(b.body->getLinearVelocity() / (1.0f + drag * dt));
        if (angularDrag > 0) b.body->setAngularVelocity(b.body->getAngularVelocity() / (1.0f + angularDrag * dt));
    }
}

// Copies simulated poses to the transforms. Kinematic bodies are left out, as their transform is
// the source.
void PhysicsWorldImpl::WriteBack() {
    writeOrder.clear();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        BodyProxy& b = bodies[i];
        if (b.rb == nullptr || b.kinematic) continue;
        b.depth = DepthOf(b.rb->transform());
        writeOrder.push_back(static_cast<int>(i));
    }
    // Parents first: writing a parent moves the transforms below it, and a nested body then sets
    // its own world pose on top. In the other order the parent would drag the finished child
    // along. Equal depths go by id, so the order is the same in each run.
    std::sort(writeOrder.begin(), writeOrder.end(), [this](int x, int y) {
        const int dx = bodies[static_cast<std::size_t>(x)].depth, dy = bodies[static_cast<std::size_t>(y)].depth;
        return dx != dy ? dx < dy : x < y;
    });
    for (int id : writeOrder) {
        BodyProxy& b = bodies[static_cast<std::size_t>(id)];
        const btTransform& w = b.body->getWorldTransform();
        Transform& t = b.rb->transform();
        t.SetPositionAndRotation(FromBt(w.getOrigin()), FromBt(w.getRotation()));
        // Stores what the transform returns, not what Bullet gave. Otherwise the bit-exact test in
        // Sync would take rounding for a change, then teleport and wake the body.
        b.position = t.position();
        b.rotation = t.rotation();
    }
}

BodyProxy* PhysicsWorldImpl::Body(int id) {
    if (id < 0 || static_cast<std::size_t>(id) >= bodies.size()) return nullptr;
    BodyProxy& b = bodies[static_cast<std::size_t>(id)];
    // A slot without a Rigidbody is free, so an id whose body has been removed gives null until
    // the slot is used again.
    return b.rb != nullptr ? &b : nullptr;
}

const ColliderProxy* PhysicsWorldImpl::ColliderAt(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= colliders.size()) return nullptr;
    const ColliderProxy& p = colliders[static_cast<std::size_t>(id)];
    return p.collider != nullptr ? &p : nullptr;
}

Rigidbody* PhysicsWorldImpl::AttachedBody(int colliderId) const {
    const ColliderProxy* p = ColliderAt(colliderId);
    if (p == nullptr || p->body < 0) return nullptr;
    return bodies[static_cast<std::size_t>(p->body)].rb;
}

// Leaves out as it was when the collider is not in Bullet or has no shape.
void PhysicsWorldImpl::ColliderBounds(int colliderId, Bounds& out) const {
    const ColliderProxy* p = ColliderAt(colliderId);
    if (p == nullptr || !p->inBullet || !p->built.shape) return;
    btTransform pose;
    if (p->child >= 0) {
        const BodyProxy& b = bodies[static_cast<std::size_t>(p->body)];
        // A child has no world pose of its own, so it comes from the body's pose and the child's
        // offset.
        pose = b.body->getWorldTransform() * b.compound->getChildTransform(p->child);
    } else {
        pose = p->object->getWorldTransform();
    }
    btVector3 lo, hi;
    p->built.shape->getAabb(pose, lo, hi);
    out.SetMinMax(FromBt(lo), FromBt(hi));
}

Collider* PhysicsWorldImpl::ColliderOf(const btCollisionObject* object, int childIndex) const {
    const int id = ColliderIdOf(object, childIndex);
    return id >= 0 ? colliders[static_cast<std::size_t>(id)].collider : nullptr;
}

// Gives the collider behind a Bullet object, or -1 if there is none. childIndex matters for bodies
// alone, where it picks the compound child. An object of its own carries the id directly.
int PhysicsWorldImpl::ColliderIdOf(const btCollisionObject* object, int childIndex) const {
    const int index = object->getUserIndex();
    if (object->getUserIndex2() == static_cast<int>(ProxyKind::Collider)) {
        if (index < 0 || static_cast<std::size_t>(index) >= colliders.size()) return -1;
        return colliders[static_cast<std::size_t>(index)].collider != nullptr ? index : -1;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= bodies.size()) return -1;
    const BodyProxy& b = bodies[static_cast<std::size_t>(index)];
    if (!b.compound || childIndex < 0 || childIndex >= b.compound->getNumChildShapes()) return -1;
    const int id = b.compound->getChildShape(childIndex)->getUserIndex();
    if (id < 0 || static_cast<std::size_t>(id) >= colliders.size()) return -1;
    return colliders[static_cast<std::size_t>(id)].collider != nullptr ? id : -1;
}

// ---------------------------------------------------------------------------
PhysicsWorld::PhysicsWorld(World& world)
    : world_(world), impl_((BulletAllocator::Install(), std::make_unique<PhysicsWorldImpl>(world))) {
    // The initialiser above installs the allocator before the first Bullet object is made, as the
    // comma operator runs from left to right.
    world_.AddSystem(FramePhase::FixedStep, this);
}

PhysicsWorld::~PhysicsWorld() { world_.RemoveSystem(FramePhase::FixedStep, this); }

PhysicsWorld& PhysicsWorld::Current() { return World::Require().Service<PhysicsWorld>(); }

void PhysicsWorld::Run(FramePhase phase) {
    if (phase == FramePhase::FixedStep) Step(static_cast<float>(world_.clock().fixedDeltaTime()));
}

void PhysicsWorld::Step(float dt) {
    // Written this way round so that NaN is turned away along with zero and negative values.
    if (!(dt > 0)) return;
    PhysicsWorldImpl& m = *impl_;
    m.Sync();
    m.ApplyDrag(dt);
    m.ClearTriggerContacts();
    // maxSubSteps 0: exactly one substep of dt.
    m.dynamics.stepSimulation(dt, 0, dt);
    // Raised after the simulation, so whatever moved in this Sync still counted as moved during
    // the step. Changes made by the callbacks below carry the new number and are tested in the
    // next step.
    ++m.stepIndex;
    m.WriteBack();
    m.FindTriggerPairs();
    // Last, because callbacks may add or remove colliders and bodies, and by now no loop over the
    // tables is running.
    m.Dispatch(m.events);
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

int PhysicsWorld::colliderCount() const { return impl_->liveColliders; }
int PhysicsWorld::bodyCount() const { return impl_->liveBodies; }
// Counts built constraints. Joints still waiting for a body are not included.
int PhysicsWorld::jointCount() const { return impl_->builtJoints; }

// Adding a collider twice does nothing. One without a usable shape still gets an id and counts as
// live, so RebuildCollider can give it a shape later.
void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider.physicsProxy() >= 0) return;
    PhysicsWorldImpl& m = *impl_;
    const int id = m.NewCollider();
    ColliderProxy& p = m.colliders[static_cast<std::size_t>(id)];
    p.collider = &collider;
    p.ref = Ref<Collider>(collider);
    collider.physicsLink().Join(PhysicsLink::Key(), *this, id);
    ++m.liveColliders;
    m.InsertCollider(id);
}

void PhysicsWorld::RemoveCollider(Collider& collider) { impl_->RemoveCollider(collider, true); }

void PhysicsWorldImpl::RemoveCollider(Collider& collider, bool notify) {
    const int id = collider.physicsProxy();
    if (id < 0) return;
    std::vector<TriggerEvent> exits;
    // Must come before the slot is emptied, since the events copy their references from it.
    EndPairsOf(id, exits);
    EjectCollider(id);
    ColliderProxy& p = colliders[static_cast<std::size_t>(id)];
    p.collider = nullptr;
    p.ref = nullptr;
    colliders.Release(static_cast<std::uint32_t>(id));
    collider.physicsLink().Leave(PhysicsLink::Key());
    --liveColliders;
    // Sent last, when the tables are consistent again. The callbacks already see the collider as
    // out of the world, and Dispatch lets exits through even so.
    if (notify) Dispatch(exits);
}

void PhysicsWorld::RebuildCollider(Collider& collider) {
    const int id = collider.physicsProxy();
    if (id < 0) return;
    PhysicsWorldImpl& m = *impl_;
    // The slot still holds the kind it was built as. If the kind is the same, its pairs are kept
    // and the next step compares against them, so a mere change of size sends no false exit and
    // enter.
    const bool wasTrigger = m.colliders[static_cast<std::size_t>(id)].trigger;
    std::vector<TriggerEvent> exits;
    if (wasTrigger != collider.isTrigger()) m.EndPairsOf(id, exits);  // a different kind of collider now
    m.EjectCollider(id);
    m.InsertCollider(id);
    m.Dispatch(exits);
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.physicsProxy() >= 0) return;
    PhysicsWorldImpl& m = *impl_;
    // What it kept while out of the world.
    const Vector3 velocity = rb.velocity(), angularVelocity = rb.angularVelocity();
    const int id = m.NewBody();
    {
        BodyProxy& b = m.bodies[static_cast<std::size_t>(id)];
        b.rb = &rb;
        Transform& t = rb.transform();
        b.position = t.position();
        b.rotation = t.rotation();
        // Mass and shape are placeholders. RebuildCompound below replaces both before the body
        // first enters the world.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &m.emptyShape);
        info.m_friction = 0.6f;
        info.m_restitution = 0.0f;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setWorldTransform(ToBt(b.position, b.rotation));
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        b.body->setUserIndex(id);
        b.body->setUserIndex2(static_cast<int>(ProxyKind::Body));
        b.body->setSleepingThresholds(0.1f, 0.1f);
        b.colliders.clear();
    }
    // Must come before the loop below, because FindAttachedBody accepts a body only once it has a
    // proxy id.
    rb.physicsLink().Join(PhysicsLink::Key(), *this, id);
    ++m.liveBodies;
    // Colliders below that now belong to this body move into its compound.
    std::vector<Collider*> below;
    rb.GetComponentsInChildren<Collider>(below);
    for (Collider* c : below) {
        // Skips colliders outside the world and those that have a nearer body of their own.
        if (c->physicsProxy() < 0 || m.FindAttachedBody(*c) != &rb) continue;
        m.EjectCollider(c->physicsProxy());
        m.InsertCollider(c->physicsProxy());
    }
    // Also needed when no collider was found: this call sets mass and gravity and puts the body
    // into the world.
    m.RebuildCompound(id);
    BodyProxy& b = m.bodies[static_cast<std::size_t>(id)];
    // After the rebuild, when the kind is known. A kinematic body keeps the zero velocity that
    // SetBodyKind gave it.
    if (!b.kinematic) {
        b.body->setLinearVelocity(ToBt(velocity));
        b.body->setAngularVelocity(ToBt(angularVelocity));
    }
    // Joints may have been waiting for this body.
    m.jointsPending = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    const int id = rb.physicsProxy();
    if (id < 0) return;
    PhysicsWorldImpl& m = *impl_;
    BodyProxy& b = m.bodies[static_cast<std::size_t>(id)];
    m.DestroyConstraintsOf(id);
    m.RemoveFromBullet(b);
    // A copy, because the slot's own list is cleared before the colliders are filed again.
    std::vector<int> attached = b.colliders;
    b.body.reset();
    b.compound.reset();
    b.rb = nullptr;
    b.colliders.clear();
    // Its colliders become static (or join a body further up).
    for (int c : attached) {
        ColliderProxy& p = m.colliders[static_cast<std::size_t>(c)];
        // Done by hand and not through EjectCollider, which would rebuild the compound of a body
        // that is already gone.
        if (p.object && p.trigger && m.triggersInWorld > 0) --m.triggersInWorld;
        if (p.object && p.inBullet) m.dynamics.removeCollisionObject(p.object.get());
        p.object.reset();
        p.built = BuiltShape{};
        p.body = p.child = -1;
        p.inBullet = false;
    }
    m.bodies.Release(static_cast<std::uint32_t>(id));
    rb.physicsLink().Leave(PhysicsLink::Key());
    --m.liveBodies;
    // After Leave, so that the search for an attached body no longer finds this one.
    for (int c : attached)
        if (m.colliders[static_cast<std::size_t>(c)].collider != nullptr) m.InsertCollider(c);
}

void PhysicsWorld::AddJoint(Joint& joint) {
    if (joint.physicsProxy() >= 0) return;
    PhysicsWorldImpl& m = *impl_;
    const int id = m.NewJoint();
    m.joints[static_cast<std::size_t>(id)].joint = &joint;
    joint.physicsLink().Join(PhysicsLink::Key(), *this, id);
    // Nothing is built yet. The constraint is made in the next Sync that finds the bodies in the
    // world.
    m.jointsPending = true;
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    const int id = joint.physicsProxy();
    if (id < 0) return;
    PhysicsWorldImpl& m = *impl_;
    JointProxy& j = m.joints[static_cast<std::size_t>(id)];
    m.DestroyConstraint(j);
    // Destroying the constraint marked joints as pending. With this pointer cleared, BuildJoints
    // passes over the slot.
    j.joint = nullptr;
    m.joints.Release(static_cast<std::uint32_t>(id));
    joint.physicsLink().Leave(PhysicsLink::Key());
}

void PhysicsWorld::RebuildJoint(Joint& joint) {
    if (joint.physicsProxy() < 0) return;
    // Destroying is enough: the next Sync builds the constraint again from the joint's current
    // settings. A joint that is still waiting has none, and nothing happens.
    impl_->DestroyConstraint(impl_->joints[static_cast<std::size_t>(joint.physicsProxy())]);
}

}  // namespace engine
