// Ray casts, sphere casts and capsule move-and-slide against the Bullet world.
// Callbacks live on the stack and results go into caller storage: no heap
// allocation per query.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Decides which colliders a query may report. It holds the world by reference and is meant to live
// on the stack for one query; the two ignore pointers stay null for rays and sphere casts.
struct QueryFilter {
    const PhysicsWorldImpl& impl;
    LayerMask mask;
    bool hitTriggers;
    const Rigidbody* ignoreBody = nullptr;
    const Collider* ignoreCollider = nullptr;

    bool Accepts(const ColliderProxy& p) const {
        // Comes first because the tests below dereference the collider.
        if (p.collider == nullptr || !p.inBullet) return false;
        if (p.trigger && !hitTriggers) return false;
        if (p.collider == ignoreCollider) return false;
        // A collider without a body has index -1 and must not be looked up. One that belongs to
        // the ignored body is refused even if it has a Bullet object of its own.
        if (ignoreBody != nullptr && p.body >= 0 && impl.bodies[static_cast<std::size_t>(p.body)].rb == ignoreBody)
            return false;
        return mask.Contains(p.collider->gameObject().layer());
    }
    // A body is swept whole when any of its children would be accepted. The
    // mover's own body must be turned away here: Bullet would otherwise run a
    // deep-penetration solve against the capsule it sits in on every sweep,
    // only for the hit to be dropped afterwards.
    bool AcceptsObject(const btCollisionObject* o) const {
        // A negative user index becomes a huge unsigned number here, so the range checks below
        // refuse it too.
        const auto id = static_cast<std::size_t>(o->getUserIndex());
        if (o->getUserIndex2() == static_cast<int>(ProxyKind::Body)) {
            if (id >= impl.bodies.size()) return false;
            const BodyProxy& b = impl.bodies[id];
            // The slot must still hold this very object; an index alone could lead to a different
            // body.
            if (b.rb == nullptr || b.rb == ignoreBody || !b.compound || b.body.get() != o) return false;
            for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
                const int child = b.compound->getChildShape(i)->getUserIndex();
                if (child >= 0 && static_cast<std::size_t>(child) < impl.colliders.size() &&
                    Accepts(impl.colliders[static_cast<std::size_t>(child)]))
                    return true;
            }
            return false;
        }
        // Any other object stands for a single collider, and its user index is the collider's id.
        return id < impl.colliders.size() && Accepts(impl.colliders[id]);
    }
};

// The global flag is read for each query, so changing it takes effect on the next one.
bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers());
}

// The collider's shape and its world pose.
btTransform ShapePose(const PhysicsWorldImpl& impl, const ColliderProxy& p) {
    // A collider that is a compound child has no object of its own here, so its world pose is the
    // body's pose times the child's local one.
    if (p.child >= 0 && p.body >= 0) {
        const BodyProxy& b = impl.bodies[static_cast<std::size_t>(p.body)];
        return b.body->getWorldTransform() * b.compound->getChildTransform(p.child);
    }
    return p.object->getWorldTransform();
}

// Child index of a compound hit, or -1 (Bullet reports it as the triangle
// index of the local shape info for compound children).
int ChildIndex(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    if (o->getUserIndex2() != static_cast<int>(ProxyKind::Body) || info == nullptr) return -1;
    return info->m_triangleIndex;
}

// One hit. A collider of -1 means nothing was found, and fraction runs from 0 at the start of the
// ray to 1 at its end.
struct Found {
    int collider = -1;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
};

// Collects ray hits: the nearest, or with `allFound` every accepted collider
// (its nearest hit each). Boxes, spheres and capsules are met analytically
// (exact, and far cheaper than Bullet's iterative convex cast); meshes go
// through Bullet's triangle ray test, front faces only.
class RayCallback final : public btCollisionWorld::RayResultCallback {
public:
    // The ends must differ, or the direction cannot be normalised; PrepareRay sees to that. With
    // allFound set, the caller owns both the array and the count, and they must outlive the
    // callback.
    RayCallback(const QueryFilter& f, const btVector3& from, const btVector3& to, Found* allFound = nullptr,
                int* allCount = nullptr, int allCapacity = 0)
        : filter_(f),
          from_(from),
          to_(to),
          dir_((to - from).normalized()),
          length_((to - from).length()),
          allFound_(allFound),
          allCount_(allCount),
          allCapacity_(allCapacity) {
        // Makes Bullet's triangle test skip faces seen from behind, which is why a ray starting
        // inside a closed mesh does not report it.
        m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
    }

    // One object the broadphase found along the ray.
    void Visit(const btCollisionObject* o) {
        const PhysicsWorldImpl& impl = filter_.impl;
        const auto index = static_cast<std::size_t>(o->getUserIndex());
        if (o->getUserIndex2() == static_cast<int>(ProxyKind::Body)) {
            if (index >= impl.bodies.size()) return;
            const BodyProxy& b = impl.bodies[index];
            // Refuses a body with no shapes, or a slot that now holds another object.
            if (!b.compound || b.body.get() != o) return;
            // Each child carries its collider's id as user index. The children are tested one by
            // one, so each is filtered and reported as a collider in its own right.
            for (int i = 0; i < b.compound->getNumChildShapes(); ++i) {
                const int id = b.compound->getChildShape(i)->getUserIndex();
                if (id >= 0 && static_cast<std::size_t>(id) < impl.colliders.size()) Analytic(id);
            }
            return;
        }
        if (index < impl.colliders.size()) Standalone(static_cast<int>(index));
    }

    // A collider with a Bullet object of its own (static, a trigger, or a mesh).
    void Standalone(int id) {
        const ColliderProxy& p = filter_.impl.colliders[static_cast<std::size_t>(id)];
        // Filtering here spares the triangle test for refused meshes, and addSingleResult relies
        // on it, as it does not filter again.
        if (!filter_.Accepts(p)) return;
        // Shapes other than triangle meshes take the analytic path, where the filter simply runs a
        // second time.
        if (p.built.shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            Analytic(id);
            return;
        }
        const btCollisionObject* o = p.object.get();
        // Bullet wants transforms for the ray ends; only their origins matter. Its hits come back
        // through addSingleResult on this same object.
        const btTransform from(btQuaternion::getIdentity(), from_);
        const btTransform to(btQuaternion::getIdentity(), to_);
        btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                        o->getWorldTransform(), *this);
    }

    // Distance along the ray past which no hit can count any more.
    btScalar reach() const { return allFound_ != nullptr ? length_ : m_closestHitFraction * length_; }
    const btVector3& dir() const { return dir_; }

    // Mesh hits from Bullet.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // -1 says that no compound child is involved, as meshes have objects of their own.
        const int id = filter_.impl.ColliderIdOf(r.m_collisionObject, -1);
        if (id < 0) return m_closestHitFraction;
        // Bullet may give the normal in the object's space, and callers need it in world space.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        Offer(id, r.m_hitFraction, n);
        // Bullet uses the returned fraction to drop farther triangles. When collecting all hits it
        // stays at 1, so every front face crossed is offered and Offer keeps the nearest for the
        // collider.
        return m_closestHitFraction;
    }

    // Filled only when looking for the nearest hit; the all-hits mode writes to the caller's array
    // instead.
    Found best;

private:
    void Analytic(int id) {
        const ColliderProxy& p = filter_.impl.colliders[static_cast<std::size_t>(id)];
        if (!filter_.Accepts(p)) return;
        const btTransform pose = ShapePose(filter_.impl, p);
        if (PointInsideShape(*p.built.shape, pose, from_)) return;  // starts inside: not reported
        btScalar t;
        btVector3 n;
        // RayEntry works in distance while hits are stored as fractions: an entry at 20 on a ray
        // of length 50 is offered as 0.4.
        if (!RayEntry(*p.built.shape, pose, from_, dir_, t, n) || t > length_) return;
        Offer(id, t / length_, n);
    }

    // Colliders are met in no set order, so ties go to the lower proxy id and
    // a full list keeps the nearest.
    void Offer(int id, btScalar fraction, const btVector3& n) {
        if (allFound_ != nullptr) {
            // Tracks the farthest hit seen so far, the one to give up if the array is full.
            int farthest = 0;
            for (int i = 0; i < *allCount_; ++i) {
                // A collider can be offered more than once, for instance by several triangles of a
                // mesh, but keeps a single entry with its nearest hit.
                if (allFound_[i].collider == id) {
                    if (fraction < allFound_[i].fraction) allFound_[i] = Found{id, fraction, n};
                    return;
                }
                if (allFound_[i].fraction > allFound_[farthest].fraction) farthest = i;
            }
            if (*allCount_ < allCapacity_)
                allFound_[(*allCount_)++] = Found{id, fraction, n};
            else if (*allCount_ > 0 && fraction < allFound_[farthest].fraction)
                allFound_[farthest] = Found{id, fraction, n};
            return;
        }
        if (fraction > m_closestHitFraction) return;
        // If colliders 7 and 3 both lie at 0.25, 3 wins whichever comes first. With nothing found
        // yet, the fraction compared is the starting 1, so a hit exactly at the end of the ray is
        // refused.
        if (fraction == m_closestHitFraction && (best.collider < 0 || id >= best.collider)) return;
        best = Found{id, fraction, n};
        // Lowering this shortens reach(), so later boxes and triangles beyond the hit can be
        // skipped.
        m_closestHitFraction = fraction;
    }

    const QueryFilter& filter_;
    btVector3 from_;
    btVector3 to_;
    btVector3 dir_;
    btScalar length_;
    Found* allFound_;
    int* allCount_;
    int allCapacity_;
};

// Walks the broadphase along the ray and hands each object to the collector.
class RayWalk final : public btBroadphaseRayCallback {
public:
    RayWalk(const btVector3& from, const btVector3& to, RayCallback& sink) : sink_(sink) {
        const btVector3 d = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            // A zero component would divide by zero, so a very large number stands in for its
            // inverse.
            m_rayDirectionInverse[i] = d[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        // The direction is unit length, so this is the length of the ray, the limit for the
        // broadphase walk.
        m_lambda_max = d.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        sink_.Visit(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }

private:
    RayCallback& sink_;
};

// Up to this many bodies (and colliders riding on them) are tried one by one
// against their broadphase boxes; past it Bullet's broadphase walks them all.
constexpr std::size_t kListedMovers = 32;

// Offers the colliders along the ray to cb. With few movers it tests their boxes in a plain loop
// and then walks the tree of bodiless colliders; with many, one walk of Bullet's broadphase covers
// both kinds.
void CastRay(PhysicsWorldImpl& m, const btVector3& from, const btVector3& to, RayCallback& cb) {
    // Must come first: both the mover list and the tree may be out of date, and the list may hold
    // objects that have since gone.
    m.UpdateRayQueries();
    if (m.rayMovers.size() > kListedMovers) {
        RayWalk walk(from, to, cb);
        m.broadphase.rayTest(from, to, walk);
        return;
    }
    const btVector3 dir = cb.dir();
    btVector3 inverse;
    unsigned signs[3];
    // The same preparation as in RayWalk, here for btRayAabb2, which uses the signs to pick the
    // near and far side of each box.
    for (int i = 0; i < 3; ++i) {
        inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        signs[i] = inverse[i] < 0 ? 1u : 0u;
    }
    // Movers first: a near one cuts the static walk short.
    for (const btCollisionObject* o : m.rayMovers) {
        const btBroadphaseProxy* h = o->getBroadphaseHandle();
        // Without a broadphase entry there is no box to test.
        if (h == nullptr) continue;
        const btVector3 bounds[2] = {h->m_aabbMin, h->m_aabbMax};
        btScalar entry;
        // Read afresh for each mover, since an earlier one may have shortened it. The slack added
        // below keeps rounding from dropping a box right at the limit; for a reach of 100 it is
        // 0.0011.
        const btScalar reach = cb.reach();
        if (!btRayAabb2(from, inverse, signs, bounds, entry, 0, reach + btScalar(1e-4) + reach * btScalar(1e-5)))
            continue;
        cb.Visit(o);
    }
    // The tree gets the shortened reach back after each collider, so it can pass over boxes behind
    // the nearest hit.
    m.rayTree.Cast(FromBt(from), FromBt(dir), cb.reach(), [&cb](int id) {
        cb.Standalone(id);
        return cb.reach();
    });
}

// Keeps the nearest accepted hit of a swept shape. Sphere casts and capsule moves share it and
// differ in how they treat the normal and a start in contact.
class SweepCallback final : public btCollisionWorld::ConvexResultCallback {
public:
    // `against`: hits whose normal does not oppose it are ignored (surfaces
    // the shape moves away from or along); zero to keep all.
    SweepCallback(const QueryFilter& f, const btVector3& against) : filter_(f), against_(against) {}

    // Refuses whole objects before the costly sweep. For a body this is a coarse test, as one
    // accepted child lets it through.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter_.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        const int id = filter_.impl.ColliderIdOf(r.m_hitCollisionObject,
                                                 ChildIndex(r.m_hitCollisionObject, r.m_localShapeInfo));
        if (id < 0) return m_closestHitFraction;
        const ColliderProxy& p = filter_.impl.colliders[static_cast<std::size_t>(id)];
        // The child that was hit may be a refused one on a body let through for another child, so
        // it is filtered by itself.
        if (!filter_.Accepts(p)) return m_closestHitFraction;
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        if (!against_.isZero()) {
            // Turns the normal to face the motion. A capsule moving along X over a floor has a dot
            // product of 0, above -0.001, so the floor does not stop it.
            if (n.dot(against_) > 0) n = -n;
            if (n.dot(against_) > -1e-3f) return m_closestHitFraction;
        } else if (r.m_hitFraction <= 0) {
            return m_closestHitFraction;  // started overlapping: not reported
        }
        best.collider = id;
        best.fraction = r.m_hitFraction;
        best.normal = n;
        // Used by SphereCast as a world position, with no further transform.
        point = r.m_hitPointLocal;
        // Bullet skips whatever lies farther than this, so each later hit that gets here is at
        // least as near.
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    Found best;
    btVector3 point{0, 0, 0};

private:
    const QueryFilter& filter_;
    btVector3 against_;
};

// Fills the caller's hit from a collider id, which must be a valid index. The hit's transform is
// the rigidbody's if there is one and otherwise the collider's own.
void FillHit(const PhysicsWorldImpl& impl, int colliderId, Vector3 point, Vector3 normal, float distance,
             RaycastHit& hit) {
    const ColliderProxy& p = impl.colliders[static_cast<std::size_t>(colliderId)];
    hit.point = point;
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = Ref<Collider>(p.collider);
    Rigidbody* rb = p.body >= 0 ? impl.bodies[static_cast<std::size_t>(p.body)].rb : nullptr;
    hit.rigidbody = Ref<Rigidbody>(rb);
    hit.transform = Ref<Transform>(rb != nullptr ? &rb->transform() : &p.collider->transform());
}

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Normalised direction and clamped length; false when the ray is empty or
// not a number.
bool PrepareRay(Vector3 origin, Vector3 direction, float maxDistance, Vector3& dir, float& length) {
    // Written as a negated comparison so that a NaN distance is refused as well. An infinite one
    // passes and is clamped below.
    if (!(maxDistance > 0) || !Finite(origin) || !Finite(direction)) return false;
    dir = direction.normalized();
    // Tested after normalising, so a direction that normalized() turns into zero is refused too.
    if (dir.x == 0 && dir.y == 0 && dir.z == 0) return false;
    length = std::min(maxDistance, Physics::kMaxRayDistance);
    return true;
}

// Size of the stack array in RaycastAll. When more colliders are hit, the nearest 64 are kept.
constexpr int kMaxAllHits = 64;

}  // namespace

// Brings the ray structures up to date before a cast, doing only the work the flags ask for.
// Colliders without a body go into the tree, and those on bodies into rayMovers.
void PhysicsWorldImpl::UpdateRayQueries() {
    if (rayTreeStale) {
        rayTree.Clear();
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            const ColliderProxy& p = colliders[i];
            // Colliders on a body are left out because the mover list covers them; being in both,
            // they would be tested twice.
            if (p.collider == nullptr || !p.inBullet || !p.object || p.body >= 0) continue;
            if (const btBroadphaseProxy* h = p.object->getBroadphaseHandle())
                rayTree.Add(static_cast<int>(i), FromBt(h->m_aabbMin), FromBt(h->m_aabbMax));
        }
        rayTree.Build();
        // A rebuild reads the current boxes, so it settles a pending move as well.
        rayTreeStale = rayTreeMoved = false;
    } else if (rayTreeMoved) {
        // Same colliders, new boxes: the tree keeps its leaves and only their bounds are refitted,
        // which avoids a full build.
        for (int slot = 0; slot < rayTree.size(); ++slot) {
            const ColliderProxy& p = colliders[static_cast<std::size_t>(rayTree.IdAt(slot))];
            if (!p.object) continue;  // gone; its leaf is refused at the query
            if (const btBroadphaseProxy* h = p.object->getBroadphaseHandle())
                rayTree.SetBox(slot, FromBt(h->m_aabbMin), FromBt(h->m_aabbMax));
        }
        rayTree.Refit();
        rayTreeMoved = false;
    }
    if (rayMoversStale) {
        rayMovers.clear();
        // Bodies whose compound has children come first, then colliders that belong to a body but
        // have their own Bullet object.
        for (const BodyProxy& b : bodies)
            if (b.rb != nullptr && b.body && b.compound && b.compound->getNumChildShapes() > 0)
                rayMovers.push_back(b.body.get());
        for (const ColliderProxy& p : colliders)
            if (p.collider != nullptr && p.inBullet && p.object && p.body >= 0) rayMovers.push_back(p.object.get());
        rayMoversStale = false;
    }
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, RaycastHit* hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    PhysicsWorldImpl& m = *impl_;
    // Applies pending scene changes before anything is read, and so before the ray structures are
    // checked.
    m.SyncIfStale();
    Vector3 dir;
    float length = 0;
    // A refused ray returns before hit is touched; clearing it is up to the caller.
    if (!PrepareRay(origin, direction, maxDistance, dir, length)) return false;
    const QueryFilter filter{m, mask, HitsTriggers(triggers)};
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb(filter, from, to);
    CastRay(m, from, to, cb);
    if (cb.best.collider < 0) return false;
    // Callers that only need a yes or no pass null and skip this work.
    if (hit != nullptr) {
        const float distance = cb.best.fraction * length;
        FillHit(m, cb.best.collider, origin + dir * distance, FromBt(cb.best.normal), distance, *hit);
    }
    return true;
}

int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, std::vector<RaycastHit>& hits, float maxDistance,
                             LayerMask mask, QueryTriggerInteraction triggers) {
    hits.clear();
    PhysicsWorldImpl& m = *impl_;
    m.SyncIfStale();
    Vector3 dir;
    float length = 0;
    if (!PrepareRay(origin, direction, maxDistance, dir, length)) return 0;
    const QueryFilter filter{m, mask, HitsTriggers(triggers)};
    Found found[kMaxAllHits];
    int count = 0;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb(filter, from, to, found, &count, kMaxAllHits);
    CastRay(m, from, to, cb);
    // Hits were gathered in no set order. Colliders at equal fractions can still come out either
    // way round.
    std::sort(found, found + count, [](const Found& a, const Found& b) { return a.fraction < b.fraction; });
    hits.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float distance = found[i].fraction * length;
        FillHit(m, found[i].collider, origin + dir * distance, FromBt(found[i].normal), distance,
                hits[static_cast<std::size_t>(i)]);
    }
    return count;
}

bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* hit, float maxDistance,
                              LayerMask mask, QueryTriggerInteraction triggers) {
    PhysicsWorldImpl& m = *impl_;
    m.SyncIfStale();
    Vector3 dir;
    float length = 0;
    // The negated test turns away a NaN radius along with zero and negative ones.
    if (!PrepareRay(origin, direction, maxDistance, dir, length) || !(radius > 0)) return false;
    const QueryFilter filter{m, mask, HitsTriggers(triggers)};
    btSphereShape sphere(radius);
    const btTransform from(btQuaternion::getIdentity(), ToBt(origin));
    const btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * length));
    // The zero vector keeps hits of any facing and drops those at fraction 0, where the sphere
    // already overlaps at the start.
    SweepCallback cb(filter, btVector3(0, 0, 0));
    m.dynamics.convexSweepTest(&sphere, from, to, cb);
    if (cb.best.collider < 0) return false;
    if (hit != nullptr) {
        // How far the sphere's centre travels, not the distance from the origin to the contact
        // point.
        const float distance = cb.best.fraction * length;
        FillHit(m, cb.best.collider, FromBt(cb.point), FromBt(cb.best.normal), distance, *hit);
    }
    return true;
}

// Sweeps the capsule along the motion, stops short of the first surface, turns the rest of the
// motion along it and repeats, up to maxSlides times. It returns the new centre and moves no
// object itself.
CapsuleMoveResult PhysicsWorld::CapsuleMoveAndSlide(const CapsuleMove& move) {
    PhysicsWorldImpl& m = *impl_;
    m.SyncIfStale();
    CapsuleMoveResult result;
    result.position = move.center;
    // With a centre or motion that is not finite, the capsule stays where it was and reports no
    // contact.
    if (!Finite(move.center) || !Finite(move.motion)) return result;
    const float radius = std::max(move.radius, 0.001f);
    // Bullet's capsule height leaves out the two caps: height 1.8 with radius 0.3 gives 1.2. A
    // height below twice the radius gives 0, which is a sphere.
    const float cylinder = std::max(0.0f, move.height - 2.0f * radius);
    btCapsuleShape capsule(radius, cylinder);
    // Triggers are off whatever the global setting. The mover's own body and collider are left out
    // so that it cannot block itself.
    QueryFilter filter{m, move.mask, false, move.ignoreBody, move.ignoreCollider};

    Vector3 position = move.center;
    Vector3 remaining = move.motion;
    const int slides = std::max(1, move.maxSlides);
    for (int i = 0; i < slides; ++i) {
        const float length = remaining.magnitude();
        // Ends the loop once the motion is used up, and keeps the division below away from zero.
        if (length < 1e-5f) break;
        const Vector3 dir = remaining / length;
        SweepCallback cb(filter, ToBt(dir));
        const btTransform from(btQuaternion::getIdentity(), ToBt(position));
        const btTransform to(btQuaternion::getIdentity(), ToBt(position + remaining));
        m.dynamics.convexSweepTest(&capsule, from, to, cb);
        // Nothing in the way, so the rest of the motion is made in full.
        if (cb.best.collider < 0) {
            position += remaining;
            remaining = Vector3::zero();
            break;
        }
        // Stops skinWidth short of the surface but never steps back: a length of 1, a hit at 0.5
        // and a skin of 0.08 give 0.42.
        const float travel = std::max(0.0f, cb.best.fraction * length - move.skinWidth);
        position += dir * travel;
        const Vector3 normal = FromBt(cb.best.normal);
        // Once the array is full, further normals are dropped, though the slide still goes on and
        // blocked is still set.
        if (result.contactCount < CapsuleMoveResult::kMaxContacts) result.normals[static_cast<std::size_t>(result.contactCount++)] = normal;
        result.blocked = true;
        // What is left of the motion, along the surface.
        remaining = remaining * (1.0f - cb.best.fraction);
        // Takes out the part that runs into the surface: (0.5, 0, 0.5) against normal (-1, 0, 0)
        // leaves (0, 0, 0.5).
        remaining = remaining - normal * Vector3::Dot(remaining, normal);
    }
    // Motion still left after the last slide is dropped.
    result.position = position;
    return result;
}

}  // namespace engine
