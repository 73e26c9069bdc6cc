// World poses are kept between reads, so every write must drop what is kept
// below it. A seeded run of random writes, reparentings and destructions over
// a small tree, with reads in between that fill the kept poses in any order,
// is checked after every step against a fresh walk of the local values.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "support/WorldFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine::testing {
namespace {

// What the chain gives, from local values only.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

Pose FreshWalk(const Transform& t) {
    Vector3 p = t.localPosition();
    Quaternion r = t.localRotation();
    Vector3 s = t.localScale();
    for (const Transform* a = t.parent(); a != nullptr; a = a->parent()) {
        p = a->localPosition() + a->localRotation() * Vector3::Scale(a->localScale(), p);
        r = a->localRotation() * r;
        s = Vector3::Scale(a->localScale(), s);
    }
    return {p, r, s};
}

bool Near(float a, float b) { return std::fabs(a - b) <= 1e-3f * (1.0f + std::fabs(b)); }
bool Near(Vector3 a, Vector3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }
// q and -q are the same turn.
bool Near(Quaternion a, Quaternion b) {
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    return std::fabs(std::fabs(dot) - 1.0f) <= 1e-3f;
}

class TransformPoseTest : public WorldFixture {
protected:
    std::mt19937 rng{kSeed};

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    Vector3 AnyPoint() { return {Uniform(-5, 5), Uniform(-5, 5), Uniform(-5, 5)}; }
    Vector3 AnyScale() { return {Uniform(0.5f, 2), Uniform(0.5f, 2), Uniform(0.5f, 2)}; }
    Quaternion AnyTurn() { return Quaternion::Euler(Uniform(-180, 180), Uniform(-180, 180), Uniform(-180, 180)); }

    std::vector<Transform*> nodes;
    int made = 0;

    void Grow() {
        Transform* parent = nodes.empty() || Pick(4) == 0 ? nullptr : nodes[static_cast<std::size_t>(Pick(static_cast<int>(nodes.size())))];
        Transform& t = Create("n" + std::to_string(made++), parent).transform();
        t.SetLocalPositionAndRotation(AnyPoint(), AnyTurn());
        t.SetLocalScale(AnyScale());
        nodes.push_back(&t);
    }
    // Drops the destroyed (with their children) from the list.
    void Destroy(Transform& t) {
        std::vector<Transform*> kept;
        for (Transform* n : nodes)
            if (!n->IsChildOf(t)) kept.push_back(n);
        DestroyImmediate(&t.gameObject());
        nodes = kept;
    }

    // One random change; returns what it was, for the failure message.
    std::string Change() {
        Transform& t = *nodes[static_cast<std::size_t>(Pick(static_cast<int>(nodes.size())))];
        Transform& other = *nodes[static_cast<std::size_t>(Pick(static_cast<int>(nodes.size())))];
        switch (Pick(17)) {
            case 0: t.SetLocalPosition(AnyPoint()); return "SetLocalPosition";
            case 1: t.SetLocalRotation(AnyTurn()); return "SetLocalRotation";
            case 2: t.SetLocalScale(AnyScale()); return "SetLocalScale";
            case 3: t.SetLocalEulerAngles({Uniform(-90, 90), Uniform(-90, 90), 0}); return "SetLocalEulerAngles";
            case 4: t.SetLocalPositionAndRotation(AnyPoint(), AnyTurn()); return "SetLocalPositionAndRotation";
            case 5: t.SetPosition(AnyPoint()); return "SetPosition";
            case 6: t.SetRotation(AnyTurn()); return "SetRotation";
            case 7: t.SetPositionAndRotation(AnyPoint(), AnyTurn()); return "SetPositionAndRotation";
            case 8: t.Rotate({Uniform(-45, 45), Uniform(-45, 45), 0}); return "Rotate (self)";
            case 9: t.Rotate({0, 1, 0}, Uniform(-45, 45), Space::World); return "Rotate (world)";
            case 10: t.RotateAround(AnyPoint(), {1, 0, 0}, Uniform(-45, 45)); return "RotateAround";
            case 11: t.Translate(AnyPoint()); return "Translate";
            case 12: t.LookAt(AnyPoint()); return "LookAt";
            case 13: t.SetParent(&other, Pick(2) == 0); return "SetParent";  // refused (logged) when it would make a cycle
            case 14: t.SetParent(nullptr, Pick(2) == 0); return "SetParent (top level)";
            case 15: t.DetachChildren(); return "DetachChildren";
            default:
                if (nodes.size() > 6) {
                    Destroy(t);
                    return "DestroyImmediate";
                }
                Grow();
                return "Create";
        }
    }
};

TEST_F(TransformPoseTest, EveryReadMatchesAFreshWalkOfTheLocalValues) {
    for (int i = 0; i < 12; ++i) Grow();
    for (int step = 0; step < 3000; ++step) {
        const std::string change = Change();
        // Reads keep the poses of some nodes (and of those above them) and
        // leave others dropped; every tenth step reads them all.
        const bool all = step % 10 == 0;
        for (Transform* t : nodes) {
            if (!all && Pick(3) != 0) continue;
            const Pose fresh = FreshWalk(*t);
            ASSERT_TRUE(Near(t->position(), fresh.position)) << "step " << step << " after " << change;
            ASSERT_TRUE(Near(t->rotation(), fresh.rotation)) << "step " << step << " after " << change;
            ASSERT_TRUE(Near(t->lossyScale(), fresh.scale)) << "step " << step << " after " << change;
        }
        if (nodes.size() < 8) Grow();
    }
}

}  // namespace
}  // namespace engine::testing
