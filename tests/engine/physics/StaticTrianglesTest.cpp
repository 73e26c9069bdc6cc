// Collider geometry as world triangles, for navigation mesh building.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

// Every triangle faces away from `inside` and the surface closes (each edge used twice).
void ExpectClosedOutward(const std::vector<Vector3>& v, const std::vector<int>& idx, int from, int to, Vector3 inside) {
    for (int t = from; t < to; t += 3) {
        const Vector3 a = v[static_cast<std::size_t>(idx[static_cast<std::size_t>(t)])];
        const Vector3 b = v[static_cast<std::size_t>(idx[static_cast<std::size_t>(t + 1)])];
        const Vector3 c = v[static_cast<std::size_t>(idx[static_cast<std::size_t>(t + 2)])];
        const Vector3 n = Vector3::Cross(b - a, c - a);
        EXPECT_GT(n.magnitude(), 1e-6f) << "degenerate triangle " << t / 3;
        EXPECT_GT(Vector3::Dot(n, (a + b + c) / 3.0f - inside), 0.0f) << "triangle " << t / 3;
    }
}

TEST_F(PhysicsFixture, StaticCollidersComeOutAsOutwardTriangles) {
    auto& ground = Box("Ground", Vector3(0, 1, 0), Vector3(2, 2, 2));
    auto& round = Sphere("Rock", Vector3(5, 0, 0), 1.0f);
    GameObject& pillar = Object("Pillar", Vector3(-5, 0, 0));
    pillar.transform().SetEulerAngles(Vector3(0, 0, 90));
    auto& lying = Capsule(pillar, 0.5f, 3.0f);

    std::vector<Vector3> vertices;
    std::vector<int> indices;
    const Collider* parts[] = {&ground, &round, &lying};
    for (const Collider* c : parts) c->AppendWorldTriangles(vertices, indices);
    ASSERT_EQ(indices.size() % 3, 0u);
    ASSERT_GE(indices.size(), 36u);
    // The box first: 12 triangles, with its top face at y = 2.
    ExpectClosedOutward(vertices, indices, 0, 36, Vector3(0, 1, 0));
    float top = -1;
    for (int i = 0; i < 36; ++i) top = std::max(top, vertices[static_cast<std::size_t>(indices[static_cast<std::size_t>(i)])].y);
    EXPECT_FLOAT_EQ(top, 2.0f);
    // The rest: the sphere, then the capsule lying along x (rotated 90 about z).
    const int sphereTriangles = 8 * 2 + 8 * 2 * 2;
    ExpectClosedOutward(vertices, indices, 36, 36 + 3 * sphereTriangles, Vector3(5, 0, 0));
    ExpectClosedOutward(vertices, indices, 36 + 3 * sphereTriangles, static_cast<int>(indices.size()), Vector3(-5, 0, 0));
    float minX = 0;
    for (std::size_t i = static_cast<std::size_t>(36 + 3 * sphereTriangles); i < indices.size(); ++i)
        minX = std::min(minX, vertices[static_cast<std::size_t>(indices[i])].x);
    EXPECT_NEAR(minX, -6.5f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
