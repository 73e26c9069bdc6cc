// Ray queries against a small fixed scene: lanes along +z at different x.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/physics/MeshCollider.h"
#include "support/MathExpect.h"

namespace engine::testing {
namespace {

constexpr int kTargetLayer = 8;
constexpr int kVolumeLayer = 9;

std::shared_ptr<Mesh> CubeMesh(float half) {
    auto mesh = std::make_shared<Mesh>();
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back(Vector3((i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half));
    // Outward-wound faces (Cross(b - a, c - a) points out).
    const std::uint32_t faces[12][3] = {{0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}, {0, 1, 5}, {0, 5, 4},
                                        {2, 6, 7}, {2, 7, 3}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (const auto& f : faces) mesh->indices.insert(mesh->indices.end(), {f[0], f[1], f[2]});
    return mesh;
}

class RaycastTest : public PhysicsFixture {
protected:
    void SetUp() override {
        LayerMask::SetLayerName(kTargetLayer, "Target");
        LayerMask::SetLayerName(kVolumeLayer, "Volume");
        // Lane x = 0: a trigger, a near wall (Default), a far wall (Target).
        Box("Volume", Vector3(0, 0, 3), Vector3(2, 2, 0.2f), 0, true);
        Box("NearWall", Vector3(0, 0, 5), Vector3(2, 2, 0.2f));
        Box("FarWall", Vector3(0, 0, 10), Vector3(2, 2, 0.2f), kTargetLayer);
        // Lane x = 3: a capsule on a child of a kinematic body.
        GameObject& enemy = Object("Enemy", Vector3(3, 0, 5));
        enemy.AddComponent<Rigidbody>().SetIsKinematic(true);
        Capsule(Object("Spine", Vector3(3, 0, 5), &enemy.transform()), 0.5f, 2.0f);
        // Lane x = -5: the ray starts inside a box; another box behind it.
        Box("AroundOrigin", Vector3(-5, 0, 0), Vector3(2, 2, 2));
        Box("BehindBox", Vector3(-5, 0, 6), Vector3(1, 1, 1));
        // Lane x = 10: inside a sphere, a box behind it.
        Sphere("AroundOriginSphere", Vector3(10, 0, 0), 1.0f);
        Box("BehindSphere", Vector3(10, 0, 4), Vector3(1, 1, 1));
        // Lane x = 6: a box on "Ignore Raycast" before a plain one.
        Box("IgnoreRaycast", Vector3(6, 0, 3), Vector3(1, 1, 1), 2);
        Box("PastIgnored", Vector3(6, 0, 8), Vector3(1, 1, 1));
        // Lane x = -10: a closed mesh cube (1 m) at z = 5.
        auto& mesh = Object("MeshCube", Vector3(-10, 0, 5)).AddComponent<MeshCollider>();
        mesh.SetSharedMesh(CubeMesh(0.5f));
    }
    void TearDown() override {
        LayerMask::SetLayerName(kTargetLayer, "");
        LayerMask::SetLayerName(kVolumeLayer, "");
        PhysicsFixture::TearDown();
    }
};

struct RayCase {
    const char* name;
    Vector3 origin;
    Vector3 direction;
    float maxDistance;
    LayerMask mask;
    QueryTriggerInteraction triggers;
    bool globalHitsTriggers;
    const char* expected;  // collider object's name, or nullptr for no hit
    float distance;
};

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr auto kGlobal = QueryTriggerInteraction::UseGlobal;

const RayCase kCases[] = {
    {"nearest of two", {0, 0, 0}, {0, 0, 1}, kInf, LayerMask::Everything(), kGlobal, false, "NearWall", 4.9f},
    {"direction of any length", {0, 0, 0}, {0, 0, 7}, kInf, LayerMask::Everything(), kGlobal, false, "NearWall", 4.9f},
    {"mask selects the far layer", {0, 0, 0}, {0, 0, 1}, kInf, LayerMask::Layer(kTargetLayer), kGlobal, false, "FarWall", 9.9f},
    {"inverted ignore mask", {0, 0, 0}, {0, 0, 1}, kInf, ~LayerMask::Layer(0), kGlobal, false, "FarWall", 9.9f},
    {"mask with nothing in it", {0, 0, 0}, {0, 0, 1}, kInf, LayerMask::Layer(kVolumeLayer), kGlobal, false, nullptr, 0},
    {"max distance short of the wall", {0, 0, 0}, {0, 0, 1}, 4.8f, LayerMask::Everything(), kGlobal, false, nullptr, 0},
    {"max distance reaching the wall", {0, 0, 0}, {0, 0, 1}, 5.0f, LayerMask::Everything(), kGlobal, false, "NearWall", 4.9f},
    {"negative max distance", {0, 0, 0}, {0, 0, 1}, -1.0f, LayerMask::Everything(), kGlobal, false, nullptr, 0},
    {"zero-length direction", {0, 0, 0}, {0, 0, 0}, kInf, LayerMask::Everything(), kGlobal, false, nullptr, 0},
    {"trigger hit when asked", {0, 0, 0}, {0, 0, 1}, kInf, LayerMask::Everything(), QueryTriggerInteraction::Collide, false, "Volume", 2.9f},
    {"trigger hit by the global switch", {0, 0, 0}, {0, 0, 1}, kInf, LayerMask::Everything(), kGlobal, true, "Volume", 2.9f},
    {"trigger ignored despite the switch", {0, 0, 0}, {0, 0, 1}, kInf, LayerMask::Everything(), QueryTriggerInteraction::Ignore, true, "NearWall", 4.9f},
    {"backwards ray misses", {0, 0, 0}, {0, 0, -1}, kInf, LayerMask::Everything(), kGlobal, false, nullptr, 0},
    {"origin inside a box", {-5, 0, 0}, {0, 0, 1}, kInf, LayerMask::Everything(), kGlobal, false, "BehindBox", 5.5f},
    {"origin inside a sphere", {10, 0, 0}, {0, 0, 1}, kInf, LayerMask::Everything(), kGlobal, false, "BehindSphere", 3.5f},
    {"origin inside a capsule on a body", {3, 0, 5}, {0, 0, 1}, kInf, LayerMask::Everything(), kGlobal, false, nullptr, 0},
    {"default mask skips Ignore Raycast", {6, 0, 0}, {0, 0, 1}, kInf, Physics::kDefaultRaycastLayers, kGlobal, false, "PastIgnored", 7.5f},
    {"mesh front face", {-10, 0, 0}, {0, 0, 1}, kInf, LayerMask::Everything(), kGlobal, false, "MeshCube", 4.5f},
    {"origin inside a closed mesh", {-10, 0, 5}, {0, 0, 1}, kInf, LayerMask::Everything(), kGlobal, false, nullptr, 0},
    {"child collider of a body", {3, 0, 0}, {0, 0, 1}, kInf, LayerMask::Everything(), kGlobal, false, "Spine", 4.5f},
};

TEST_F(RaycastTest, Table) {
    for (const RayCase& c : kCases) {
        SCOPED_TRACE(c.name);
        Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
        RaycastHit hit;
        const bool found = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(found, Physics::Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.triggers));
        if (c.expected == nullptr) {
            EXPECT_FALSE(found) << (hit.collider ? hit.collider->gameObject().name() : std::string("?"));
            continue;
        }
        ASSERT_TRUE(found);
        ASSERT_TRUE(hit.collider);
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        const Vector3 dir = c.direction.normalized();
        EXPECT_NEAR(hit.point.z, c.origin.z + dir.z * c.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    }
}

TEST_F(RaycastTest, HitOnABodysChildReportsTheBodysTransform) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "Spine");
    ASSERT_TRUE(hit.rigidbody);
    EXPECT_EQ(hit.transform->gameObject().name(), "Enemy");
    EXPECT_EQ(hit.rigidbody.get(), hit.collider->attachedRigidbody());

    // A static collider has no body; its own transform is reported.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_EQ(hit.transform.get(), &hit.collider->transform());
}

TEST_F(RaycastTest, AllHitsComeNearestFirstOncePerCollider) {
    std::vector<RaycastHit> hits;
    ASSERT_EQ(Physics::RaycastAll(Vector3(0, 0, 0), Vector3(0, 0, 1), hits, kInf, LayerMask::Everything(),
                                  QueryTriggerInteraction::Collide),
              3);
    EXPECT_EQ(hits[0].collider->gameObject().name(), "Volume");
    EXPECT_EQ(hits[1].collider->gameObject().name(), "NearWall");
    EXPECT_EQ(hits[2].collider->gameObject().name(), "FarWall");
    EXPECT_NEAR(hits[2].distance, 9.9f, 1e-4f);
    // The closed mesh: one hit for the collider although the ray crosses two faces.
    EXPECT_EQ(Physics::RaycastAll(Vector3(-10, 0, 0), Vector3(0, 0, 1), hits), 1);
}

TEST_F(RaycastTest, KeptHitReadsEmptyOnceTheObjectIsDestroyed) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(3, 0, 0), Vector3(0, 0, 1), hit));
    Destroy(hit.transform->gameObject());
    StepFrames(1);
    EXPECT_FALSE(hit.collider);
    EXPECT_FALSE(hit.transform);
    EXPECT_FALSE(hit.rigidbody);
    EXPECT_FALSE(Physics::Raycast(Vector3(3, 0, 0), Vector3(0, 0, 1), hit, 9.0f));
}

TEST_F(RaycastTest, DisabledAndMovedCollidersAreSeenOnTheNextFrame) {
    RaycastHit hit;
    auto* near = GameObject::Find("NearWall")->GetComponent<BoxCollider>();
    near->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "FarWall");
    near->SetEnabled(true);
    near->transform().SetPosition(Vector3(0, 0, 7));
    StepFrames(1);
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider, near);
    EXPECT_NEAR(hit.distance, 6.9f, 1e-3f);
}

TEST_F(RaycastTest, GrazingHitOnASphereHasTheExactPointAndNormal) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(10, 0.5f, -5), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "AroundOriginSphere");
    const float z = -std::sqrt(1.0f - 0.25f);
    EXPECT_NEAR(hit.distance, 5.0f + z, 1e-4f);
    testing_support::ExpectNear(hit.point, Vector3(10, 0.5f, z));
    testing_support::ExpectNear(hit.normal, Vector3(0, 0.5f, z));
}

TEST_F(RaycastTest, ScalingAStaticColliderResizesIt) {
    Transform& wall = GameObject::Find("NearWall")->transform();
    wall.SetLocalScale(Vector3(1, 1, 5));  // 0.2 m thick becomes 1 m
    StepFrames(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "NearWall");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
}

TEST_F(RaycastTest, SphereCastStopsAtTheFirstSurface) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3(0, 0, 0), 0.25f, Vector3(0, 0, 1), hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "NearWall");
    EXPECT_NEAR(hit.distance, 4.65f, 2e-3f);
    EXPECT_NEAR(hit.point.z, 4.9f, 2e-3f);
}

}  // namespace
}  // namespace engine::testing
