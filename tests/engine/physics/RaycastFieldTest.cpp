// Seeded tables of rays through a random field of boxes, checked against a
// brute-force answer worked out here in double precision: every box tested,
// nothing culled. The field is changed between tables (boxes moved, scaled,
// removed, added, relayered, turned into triggers, bodies added) so that every
// way the queries' own structures go stale is crossed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

constexpr double kEps = 1e-4;  // answers closer than this to an edge case are not judged
constexpr int kLayerA = 10;
// AddBox never uses this layer; boxes get it only when they are relayered, so the masks naming it
// check that the change was noticed.
constexpr int kLayerB = 11;

struct D3 {
    double x, y, z;
    double operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};
// Widening float to double is exact, so the reference starts from the very numbers that the query
// is given.
D3 ToD(Vector3 v) { return {v.x, v.y, v.z}; }
D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 Cross(D3 a, D3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// v rotated by the unit quaternion (qx, qy, qz, w).
D3 Rotate(Quaternion q, D3 v) {
    const D3 u{q.x, q.y, q.z};
    const double w = q.w;
    // Uses t = 2 (u x v) and v + w t + u x t, which needs a quaternion of length 1; any other
    // length would scale the result.
    const D3 t = Cross(u, v);
    const D3 t2{2 * t.x, 2 * t.y, 2 * t.z};
    const D3 c = Cross(u, t2);
    return {v.x + w * t2.x + c.x, v.y + w * t2.y + c.y, v.z + w * t2.z + c.z};
}
// For a unit quaternion this is the inverse, so it takes world directions into the box's frame.
Quaternion Conjugate(Quaternion q) { return Quaternion(-q.x, -q.y, -q.z, q.w); }

// One box's answer to a ray.
struct BoxAnswer {
    bool hit = false;
    bool inside = false;
    bool unclear = false;        // too near an edge case to judge
    bool normalUnclear = false;  // entered near an edge: either face will do
    // Distance along the ray, given that its direction has length 1; meaningful only with hit set,
    // as is the normal.
    double t = 0;
    D3 normal{0, 0, 0};
};

// Slab test: the ray is taken into the box's frame, cut against the three pairs of faces, and
// enters the box at the latest of the three entry distances if that comes before the earliest
// exit.
BoxAnswer Answer(Vector3 centre, Quaternion rotation, D3 half, D3 origin, D3 dir, double length) {
    BoxAnswer a;
    const Quaternion inv = Conjugate(rotation);
    const D3 p = Rotate(inv, Sub(origin, ToD(centre)));
    const D3 d = Rotate(inv, dir);
    double margin = std::numeric_limits<double>::infinity();
    // The margin is the distance to the nearest face for a point inside, and negative outside.
    // With half sizes of 1, (0.5, 0, 0) gives 0.5 and (3, 0, 0) gives -2.
    for (int i = 0; i < 3; ++i) margin = std::min(margin, half[i] - std::fabs(p[i]));
    if (std::fabs(margin) < kEps) a.unclear = true;
    // A ray does not hit a box that it starts in, so hit stays false and the box is merely noted.
    if (margin >= 0) {
        a.inside = true;
        return a;
    }
    // near is the latest entry so far and second the one before it, kept to tell an entry through
    // a face from one close to an edge.
    double near = -std::numeric_limits<double>::infinity(), second = near;
    double far = std::numeric_limits<double>::infinity();
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces, the ray never crosses them: it misses if it runs outside
        // them, and otherwise this axis sets no limit. Dividing by such a component would give
        // huge or undefined distances.
        if (std::fabs(d[i]) < 1e-9) {
            if (std::fabs(std::fabs(p[i]) - half[i]) < kEps) a.unclear = true;
            if (std::fabs(p[i]) > half[i]) return a;
            continue;
        }
        double lo = (-half[i] - p[i]) / d[i], hi = (half[i] - p[i]) / d[i];
        // Makes lo the entry whichever way the ray points. From p = -3 with half 1 and d = 1, lo
        // is 2 and hi is 4; from p = 3 with d = -1 the swap gives the same pair.
        if (lo > hi) std::swap(lo, hi);
        if (lo > near) {
            second = near;
            near = lo;
            axis = i;
        } else if (lo > second) {
            second = lo;
        }
        far = std::min(far, hi);
    }
    if (axis < 0) return a;
    // A ray that clips an edge or ends right at a face may fairly go either way in single
    // precision.
    if (std::fabs(near - far) < kEps || std::fabs(near - length) < kEps) a.unclear = true;
    // The misses are: leaving one pair of faces before entering another, a box behind the origin,
    // and a face at or beyond the ray's end.
    if (near > far || near < 0 || near >= length) return a;
    a.hit = true;
    a.t = near;
    a.normalUnclear = near - second < kEps;
    // The entered face looks against the ray, so a positive d on that axis gives -1. The normal is
    // built in the box's frame and turned back to world space below.
    D3 n{0, 0, 0};
    (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = d[axis] > 0 ? -1 : 1;
    a.normal = Rotate(rotation, n);
    return a;
}

struct FieldBox {
    BoxCollider* collider;
    Rigidbody* body;  // the box's own kinematic body, or null
};

// Holds the live field and the list that the reference walks. Tests change the boxes, step a
// frame, then call CompareTable, which casts rays and compares each with Reference.
class RaycastFieldTest : public PhysicsFixture {
protected:
    // Boxes, changes and rays all draw from this one generator, so an added or removed draw shifts
    // everything that comes after it.
    std::mt19937 random{7};
    std::vector<FieldBox> field;

    // Dropping 8 of the 32 bits leaves 24, which a float holds exactly, and 16777216 is 2 to the
    // 24th, so the fraction stays below 1.
    float U(float a, float b) { return a + (b - a) * static_cast<float>(random() >> 8) * (1.0f / 16777216.0f); }
    int Pick(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
    // Rounds to the nearest half: 1.3 becomes 2.6, then 3, then 1.5.
    float Snap(float v) { return std::round(v * 2.0f) * 0.5f; }

    // `wholeThenActive`: made inactive and switched on once complete, so the
    // collider joins the world once, already in its final shape.
    BoxCollider& AddBox(bool withBody = false, bool wholeThenActive = false) {
        // A third on a half-metre grid: shared face planes, boxes abutting and overlapping.
        const bool grid = Pick(3) == 0;
        Vector3 centre(U(-35, 35), U(-0.5f, 4), U(-35, 35));
        Vector3 size(U(0.1f, 6), U(0.1f, 4), U(0.1f, 6));
        if (grid) {
            centre = Vector3(Snap(centre.x), Snap(centre.y), Snap(centre.z));
            // A thin size such as 0.2 would snap to 0, so 0.5 is the least a grid box can have.
            size = Vector3(std::max(0.5f, Snap(size.x)), std::max(0.5f, Snap(size.y)), std::max(0.5f, Snap(size.z)));
        }
        const int layers[] = {0, kLayerA, 2};  // 2: "Ignore Raycast", left out by the default mask
        GameObject& go = Object("Box", centre, nullptr, layers[Pick(3)]);
        if (wholeThenActive) go.SetActive(false);
        // Grid boxes stay unrotated, or their faces would no longer share planes; about a quarter
        // of the others are turned.
        if (!grid && Pick(4) == 0) go.transform().SetRotation(Quaternion::Euler(U(0, 360), U(0, 360), U(0, 360)));
        Rigidbody* body = nullptr;
        if (withBody) {
            body = &go.AddComponent<Rigidbody>();
            body->SetIsKinematic(true);
        }
        auto& box = go.AddComponent<BoxCollider>();
        box.SetSize(size);
        box.SetIsTrigger(Pick(10) == 0);
        if (wholeThenActive) go.SetActive(true);
        field.push_back({&box, body});
        return box;
    }

    void SetUp() override {
        Box("Ground", Vector3(0, -0.5f, 0), Vector3(80, 1, 80));
        // The ground takes index 0 and the 300 boxes take 1 to 300. The tests rely on this when
        // they pick from 1 + Pick(300), which leaves the ground alone.
        field.push_back({GameObject::Find("Ground")->GetComponent<BoxCollider>(), nullptr});
        for (int i = 0; i < 300; ++i) AddBox();
        StepFrames(1);
    }
    struct Expected {
        bool unclear = false;
        // The pointers lead into field, so no box may be added while an Expected is still in use.
        std::vector<std::pair<double, const FieldBox*>> hits;  // nearest first
        std::vector<int> insideOf;                             // accepted boxes the ray starts in
        BoxAnswer nearest;
    };

    // Applies the query's filters by hand, then asks Answer about every box that is left.
    Expected Reference(Vector3 origin, Vector3 dir, float length, LayerMask mask, bool triggers) {
        Expected e;
        const D3 o = ToD(origin), d = ToD(dir);
        for (std::size_t i = 0; i < field.size(); ++i) {
            const FieldBox& f = field[i];
            const Collider& c = *f.collider;
            // Boxes that were switched off stay in the list and are skipped here, so indices into
            // field remain valid.
            if (!c.enabled() || !c.gameObject().activeInHierarchy() || !mask.Contains(c.gameObject().layer())) continue;
            if (c.isTrigger() && !triggers) continue;
            const Transform& t = c.transform();
            const Vector3 scale = t.lossyScale(), size = f.collider->size();
            // Half sizes must be positive even under a negative scale. The box is taken to be
            // centred on its transform, so the field's colliders must keep a zero centre.
            const D3 half{0.5 * std::fabs(size.x * scale.x), 0.5 * std::fabs(size.y * scale.y),
                          0.5 * std::fabs(size.z * scale.z)};
            const BoxAnswer a = Answer(t.position(), t.rotation(), half, o, d, length);
            // One doubtful box spoils the whole ray, even far behind the nearest hit, because
            // RaycastAll is judged on all of them.
            e.unclear = e.unclear || a.unclear;
            if (a.inside) e.insideOf.push_back(static_cast<int>(i));
            if (!a.hit) continue;
            e.hits.push_back({a.t, &f});
            if (e.hits.size() == 1 || a.t < e.nearest.t) e.nearest = a;
        }
        std::sort(e.hits.begin(), e.hits.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        // Two boxes entered at the same distance: either may be reported.
        if (e.hits.size() > 1 && e.hits[1].first - e.hits[0].first < kEps) e.nearest.normalUnclear = true;
        return e;
    }

    // Casts `count` seeded rays and checks each against the reference.
    void CompareTable(const char* phase, int count) {
        SCOPED_TRACE(phase);
        const LayerMask masks[] = {LayerMask::Everything(), LayerMask::Layer(kLayerA),
                                   LayerMask::Layer(0) | LayerMask::Layer(kLayerB), Physics::kDefaultRaycastLayers};
        int judged = 0, hits = 0, startsInside = 0, failures = 0, allJudged = 0;
        std::vector<RaycastHit> all;
        for (int i = 0; i < count; ++i) {
            Vector3 origin(U(-40, 40), U(-1.5f, 6), U(-40, 40));
            if (Pick(6) == 0) {  // from inside a box
                const FieldBox& f = field[static_cast<std::size_t>(Pick(static_cast<int>(field.size())))];
                const Transform& t = f.collider->transform();
                const Vector3 size = Vector3::Scale(f.collider->size(), t.lossyScale());
                // Offsets up to 0.45 of the size keep the origin at least 5% of it away from each
                // face, so that it is clearly inside. The turn is applied because the offsets are
                // in the box's frame.
                origin = t.position() + t.rotation() * Vector3(U(-0.45f, 0.45f) * size.x, U(-0.45f, 0.45f) * size.y,
                                                               U(-0.45f, 0.45f) * size.z);
            }
            Vector3 direction(U(-1, 1), U(-1, 1), U(-1, 1));
            switch (Pick(5)) {
                case 0:  // along an axis: the other two components exactly zero
                    direction = Vector3::zero();
                    direction[Pick(3)] = Pick(2) == 0 ? 1.0f : -1.0f;
                    break;
                case 1: direction.y = 0; break;  // level, as a game's sight lines
                default: break;
            }
            // Reported distances must be in world units whatever the length of the direction, so
            // the raw vector goes to the query and the normalized one to the reference.
            direction *= U(0.2f, 20);  // any length
            const float maxDistance = Pick(4) == 0 ? std::numeric_limits<float>::infinity() : U(0.5f, 70);
            const LayerMask mask = masks[Pick(4)];
            const int policy = Pick(3);
            const bool global = Pick(2) == 0;
            // Set anew for each ray; it should matter only under UseGlobal, and the other two
            // policies must override it.
            Physics::SetQueriesHitTriggers(global);
            const QueryTriggerInteraction triggers = policy == 0   ? QueryTriggerInteraction::Ignore
                                                     : policy == 1 ? QueryTriggerInteraction::Collide
                                                                   : QueryTriggerInteraction::UseGlobal;
            const bool hitsTriggers = policy == 1 || (policy == 2 && global);

            const Vector3 dir = direction.normalized();
            // The query's own cap is applied to the reference too, which turns an infinite
            // distance into a finite one.
            const float length = std::min(maxDistance, Physics::kMaxRayDistance);
            const Expected e = Reference(origin, dir, length, mask, hitsTriggers);
            if (e.unclear) continue;
            ++judged;
            startsInside += e.insideOf.empty() ? 0 : 1;

            RaycastHit hit;
            const bool found = Physics::Raycast(origin, direction, hit, maxDistance, mask, triggers);
            const bool expected = !e.hits.empty();
            bool ok = found == expected;
            if (ok && found) {
                ++hits;
                // The reported collider must be one entered at the nearest distance.
                bool tied = false;
                for (const auto& [t, f] : e.hits)
                    if (t - e.hits[0].first < kEps && f->collider == hit.collider.get()) {
                        tied = true;
                        // A box with a body must report that body and its transform, a static one
                        // a null body and its own transform.
                        ok = ok && hit.rigidbody.get() == f->body &&
                             hit.transform.get() == (f->body != nullptr ? &f->body->transform() : &f->collider->transform());
                    }
                // Without a tie found, the collider was not among the nearest, and the ray fails
                // even if the distance fits.
                ok = ok && tied && std::fabs(hit.distance - e.hits[0].first) < kEps;
                const Vector3 point = origin + dir * hit.distance;
                ok = ok && (hit.point - point).magnitude() < 1e-3f;
                if (!e.nearest.normalUnclear) {
                    const double dot = hit.normal.x * e.nearest.normal.x + hit.normal.y * e.nearest.normal.y +
                                       hit.normal.z * e.nearest.normal.z;
                    // Allows about 2.5 degrees between the normals.
                    ok = ok && dot > 0.999;
                }
            }
            // Every collider along the ray, nearest first, each once.
            if (i % 4 == 0 && e.hits.size() <= 64) {
                ++allJudged;
                const int n = Physics::RaycastAll(origin, direction, all, maxDistance, mask, triggers);
                bool allOk = n == static_cast<int>(e.hits.size());
                for (int k = 0; allOk && k < n; ++k) {
                    const RaycastHit& h = all[static_cast<std::size_t>(k)];
                    // Distances may be equal but must never go down.
                    allOk = k == 0 || all[static_cast<std::size_t>(k - 1)].distance <= h.distance;
                    bool listed = false;
                    for (const auto& [t, f] : e.hits)
                        listed = listed || (f->collider == h.collider.get() && std::fabs(h.distance - t) < kEps);
                    allOk = allOk && listed;
                }
                if (!allOk) {
                    ok = false;
                    ADD_FAILURE() << "ray " << i << ": RaycastAll gave " << n << " hits, expected " << e.hits.size();
                }
            }
            // Failures are all counted, but only the first ten are described, so that a broken
            // query does not flood the log.
            if (!ok && ++failures <= 10)
                ADD_FAILURE() << "ray " << i << " from (" << origin.x << ", " << origin.y << ", " << origin.z
                              << ") along (" << dir.x << ", " << dir.y << ", " << dir.z << ") max " << maxDistance
                              << ": found " << found << " at " << hit.distance << ", expected " << expected << " at "
                              << (expected ? e.hits[0].first : 0.0);
        }
        EXPECT_EQ(failures, 0);
        // The table must have reached the cases it is there for.
        EXPECT_GT(judged, count * 9 / 10);
        // For 6000 rays with 5500 judged this asks for more than 1100 hits, and the next two lines
        // for more than 1100 misses and 275 starts inside a box.
        EXPECT_GT(hits, judged / 5);
        EXPECT_GT(judged - hits, judged / 5);
        EXPECT_GT(startsInside, judged / 20);
        // Every fourth ray is a candidate, so a fifth of the count leaves little room for skipped
        // ones.
        EXPECT_GT(allJudged, count / 5);
    }
};

TEST_F(RaycastFieldTest, NearestHitMatchesEveryColliderTested) {
    CompareTable("fresh field", 6000);

    // Static boxes moved, turned and resized.
    for (int i = 0; i < 40; ++i) {
        // The same box may be picked more than once, here and in the later phases; the reference
        // reads the final state, so this does no harm.
        Transform& t = field[static_cast<std::size_t>(1 + Pick(300))].collider->transform();
        switch (Pick(3)) {
            case 0: t.SetPosition(t.position() + Vector3(U(-8, 8), U(-1, 1), U(-8, 8))); break;
            case 1: t.SetRotation(Quaternion::Euler(0, U(0, 360), 0)); break;
            default: t.SetLocalScale(Vector3(U(0.5f, 2), U(0.5f, 2), U(0.5f, 2))); break;
        }
    }
    // A frame is stepped after each round of changes, before the queries are compared again.
    StepFrames(1);
    CompareTable("after moving", 4000);

    // These boxes join complete, unlike those of SetUp, which are sized while already active.
    for (int i = 0; i < 25; ++i) AddBox(false, true);
    StepFrames(1);
    CompareTable("after adding", 3000);

    for (int i = 0; i < 25; ++i) {
        const std::size_t k = static_cast<std::size_t>(1 + Pick(static_cast<int>(field.size()) - 1));
        field[k].collider->gameObject().SetActive(false);
    }
    StepFrames(1);
    CompareTable("after removing", 3000);

    for (int i = 0; i < 15; ++i) field[static_cast<std::size_t>(1 + Pick(300))].collider->gameObject().SetLayer(kLayerB);
    for (int i = 0; i < 10; ++i) {
        BoxCollider& c = *field[static_cast<std::size_t>(1 + Pick(300))].collider;
        // Flipping rather than setting changes boxes in both directions.
        c.SetIsTrigger(!c.isTrigger());
    }
    StepFrames(1);
    CompareTable("after changing layers and trigger flags", 3000);

    // A few kinematic bodies among the statics, then many.
    for (int i = 0; i < 6; ++i) AddBox(true);
    StepFrames(1);
    CompareTable("with a few bodies", 3000);
    for (int i = 0; i < 40; ++i) AddBox(true);
    StepFrames(1);
    CompareTable("with many bodies", 3000);

    // The bodies moved by their transforms.
    for (const FieldBox& f : field)
        if (f.body != nullptr) f.body->transform().SetPosition(f.body->transform().position() + Vector3(U(-3, 3), 0, U(-3, 3)));
    StepFrames(1);
    CompareTable("after moving the bodies", 3000);
}

TEST_F(RaycastFieldTest, AllHitsKeepTheNearestWhenThereAreMoreThanFit) {
    // 80 thin walls across the ray at z = 1 .. 80, made far end first; the
    // answer must not change with how many bodies the world holds elsewhere.
    for (int i = 80; i >= 1; --i) Box("Wall", Vector3(100, 0, static_cast<float>(i)), Vector3(2, 2, 0.1f), kLayerA);
    // The walls stay for both passes; the second adds 60 bodies that lie off the ray and on a
    // layer outside the mask.
    for (int bodies : {0, 60}) {
        SCOPED_TRACE(bodies);
        for (int i = 0; i < bodies; ++i) {
            GameObject& go = Object("Crate", Vector3(-100, 0, static_cast<float>(i)));
            go.AddComponent<Rigidbody>().SetIsKinematic(true);
            go.AddComponent<BoxCollider>();
        }
        StepFrames(1);
        std::vector<RaycastHit> hits;
        const int n = Physics::RaycastAll(Vector3(100, 0, 0), Vector3(0, 0, 1), hits, 1000.0f, LayerMask::Layer(kLayerA));
        ASSERT_EQ(n, 64);
        // Wall k stands at z = k + 1 and its near face is half its thickness closer: 0.95 for the
        // first, 63.95 for the last one kept. The 16 walls dropped must be the farthest.
        for (int k = 0; k < n; ++k) EXPECT_NEAR(hits[static_cast<std::size_t>(k)].distance, k + 1 - 0.05f, 1e-4f) << k;
    }
}

}  // namespace
}  // namespace engine::testing
