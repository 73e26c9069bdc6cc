// The warning marker of an enemy: shown the first time the enemy is seen
// within 30 units, then kept on the screen's edge and turned toward it.
#include <gtest/gtest.h>

#include <cmath>

#include "../fixtures/HudFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/enemy/EnemyModel.h"
#include "gameplay/weapons/Gun.h"
#include "gameplay/hud/WarningRect.h"

using engine::Vector3;
using Vellmark::Enemy;

namespace {

// Camera at the origin looking along +z, 60 degrees, on the 1080 x 1920
// screen: a point at depth 10 and height 0.5 shows this high.
const float kHalfUpAt10 = 960.0f * (1.0f + 0.05f / std::tan(30.0f * 3.14159265f / 180.0f));

class WarningMarkerTest : public vellmark_test::HudFixture {
protected:
    WarningMarkerTest() {
        BuildPlayerObjects();
        engine::GameObject& cam = Create("MainCamera");
        cam.SetTag("MainCamera");
        cam.AddComponent<engine::Camera>();
        enemy = &MakeEnemy("Enemy", {0, 0, 10});
    }
    // An enemy body of 1 x 2 x 1 around `at`, its head 0.8 up.
    Enemy& MakeEnemy(std::string_view name, Vector3 at) {
        engine::GameObject& go = Create(name);
        go.SetTag("Enemy");
        go.transform().SetPosition(at);
        go.AddComponent<engine::BoxCollider>().SetSize({1, 2, 1});
        auto& body = go.AddComponent<engine::MeshRenderer>();
        engine::GameObject& head = Create("Head", &go.transform());
        head.transform().SetLocalPosition({0, 0.8f, 0});
        Enemy& e = go.AddComponent<Enemy>();
        // Dressed by hand: no first frame of its own, no body from the pools.
        e.SetEnabled(false);
        auto& model = go.AddComponent<Vellmark::EnemyModel>();
        model.head = &head.transform();
        e.enemyModel = &model;
        e.renderer = &body;
        e._isActivated = true;
        return e;
    }
    void MoveEnemy(Vector3 at) {
        enemy->transform().SetPosition(at);
        engine::Physics::SyncTransforms();
    }
    // One frame with the enemy's placement step after it.
    void Frame() {
        StepFrames(1);
        enemy->SetWarningLocation();
    }
    Enemy* enemy = nullptr;
};

TEST_F(WarningMarkerTest, ShownOnFirstSightWithinThirtyUnitsAndLatched) {
    MoveEnemy({0, 0, 40});
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(enemy->_isVisible);
    EXPECT_FALSE(enemy->_warningRect);
    EXPECT_TRUE(gm->warningRectPooler().usedItems().empty());

    MoveEnemy({0, 0, 10});
    Frame();
    ASSERT_TRUE(enemy->_warningRect);
    Vellmark::WarningRect& marker = *enemy->_warningRect.get();
    EXPECT_TRUE(marker.gameObject().activeInHierarchy());
    EXPECT_EQ(marker.transform().parent(), &gm->canvas1->transform());

    // Far again: the marker stays and follows.
    MoveEnemy({-100, 0, 40});
    Frame();
    EXPECT_TRUE(enemy->IsVisible());
    EXPECT_FLOAT_EQ(marker.transform().position().x, 20.0f);
    EXPECT_EQ(gm->warningRectPooler().usedItems().size(), 1u);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(WarningMarkerTest, BlockedOrUnseenEnemiesGetNoMarkerYet) {
    engine::GameObject& wall = Create("Wall");
    wall.transform().SetPosition({0, 0, 5});
    wall.AddComponent<engine::BoxCollider>().SetSize({4, 4, 0.2f});
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(enemy->_isVisible);

    engine::Destroy(wall);
    MoveEnemy({0, 0, -10});  // behind the camera
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(enemy->_isVisible);

    MoveEnemy({0, 0, 10});
    Frame();
    EXPECT_TRUE(enemy->_isVisible);
}

TEST_F(WarningMarkerTest, AnotherEnemyOnTheRayCountsAsSight) {
    MoveEnemy({0, 0, 40});
    MakeEnemy("Nearer", {0, 0.3f, 8});
    engine::Physics::SyncTransforms();
    Frame();
    EXPECT_TRUE(enemy->_isVisible);
}

TEST_F(WarningMarkerTest, TheWeaponsIgnoreMaskLetsTheRayPass) {
    constexpr int kGlass = 12;
    engine::GameObject& glass = Create("Glass");
    glass.SetLayer(kGlass);
    glass.transform().SetPosition({0, 0, 5});
    glass.AddComponent<engine::BoxCollider>().SetSize({4, 4, 0.2f});
    auto& gun = enemy->gameObject().AddComponent<Vellmark::Gun>();
    gun.layerMaskToIgnore = engine::LayerMask::Layer(kGlass);
    enemy->_gun = &gun;
    Frame();
    EXPECT_TRUE(enemy->_isVisible);
}

struct PlaceCase {
    const char* name;
    Vector3 at;     // the enemy; its head is 0.8 up, the marker's point 0.5 above that
    float x, y;     // where the marker goes
    float angle;    // its turn about the screen's z axis
};

class WarningPlacement : public WarningMarkerTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(WarningPlacement, ClampedToTheScreenAndTurnedTowardTheEnemy) {
    const PlaceCase& c = GetParam();
    Frame();
    ASSERT_TRUE(enemy->_warningRect);
    MoveEnemy(c.at);
    enemy->SetWarningLocation();
    const engine::Transform& marker = enemy->_warningRect->transform();
    EXPECT_NEAR(marker.position().x, c.x, 0.05f);
    EXPECT_NEAR(marker.position().y, c.y, 0.05f);
    EXPECT_FLOAT_EQ(marker.position().z, 0.0f);
    EXPECT_LT(engine::Quaternion::Angle(marker.rotation(), engine::Quaternion::Euler(0, 0, c.angle)), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WarningPlacement,
    ::testing::Values(PlaceCase{"OnScreen", {0, -0.8f, 10}, 540, kHalfUpAt10, 0},
                      PlaceCase{"Left", {-50, -0.8f, 10}, 20, kHalfUpAt10, -90},
                      PlaceCase{"Right", {50, -0.8f, 10}, 1060, kHalfUpAt10, 90},
                      PlaceCase{"Below", {0, -50, 10}, 540, 20, 180},
                      PlaceCase{"LeftAndBelow", {-50, -50, 10}, 20, 20, -90},
                      PlaceCase{"Above", {0, 50, 10}, 540, 1900, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WarningMarkerTest, NoMarkerForTheDeadOrTheNotYetActivated) {
    Frame();
    ASSERT_TRUE(enemy->_warningRect);
    const Vector3 before = enemy->_warningRect->transform().position();
    enemy->isDead = true;
    MoveEnemy({-50, 0, 10});
    enemy->SetWarningLocation();
    EXPECT_EQ(enemy->_warningRect->transform().position(), before);
    enemy->isDead = false;
    enemy->_isActivated = false;
    enemy->SetWarningLocation();
    EXPECT_EQ(enemy->_warningRect->transform().position(), before);
}

TEST_F(WarningMarkerTest, MissingMarkerTemplateIsALoggedErrorNotACrash) {
    config->_warningRect = {};
    // A fresh manager makes its pools from the configuration as it is now.
    engine::GameObject& go = Create("OtherGameManager");
    go.SetActive(false);
    auto& other = go.AddComponent<Vellmark::GameManager>();
    other.gameConfiguration = config.get();
    other.canvas1 = gm->canvas1;
    Vellmark::GameManager::SetInstance(&other);
    Frame();
    EXPECT_TRUE(enemy->_isVisible);
    EXPECT_FALSE(enemy->_warningRect);
    EXPECT_GE(errorCount(), 1);
    Frame();  // placing without a marker does nothing
}

TEST_F(WarningMarkerTest, MarkerDestroyedByOtherMeansIsLeftAlone) {
    Frame();
    ASSERT_TRUE(enemy->_warningRect);
    engine::Destroy(enemy->_warningRect->gameObject());
    StepFrames(1);
    Frame();
    EXPECT_FALSE(enemy->_warningRect);
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
