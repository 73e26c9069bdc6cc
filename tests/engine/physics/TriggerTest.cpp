// Trigger enter/stay/exit while a collider moves through a volume over fixed
// steps (1/64 s frames, one fixed step each).
#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"
#include "engine/core/MonoBehaviour.h"

namespace engine::testing {
namespace {

struct TriggerLog : MonoBehaviour {
    int enters = 0, stays = 0, exits = 0;
    int firstEnterStep = -1;
    std::string lastOther;
    int* step = nullptr;
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        if (firstEnterStep < 0 && step != nullptr) firstEnterStep = *step;
        lastOther = other.gameObject().name();
    }
    void OnTriggerStay(Collider& other) override {
        ++stays;
        lastOther = other.gameObject().name();
    }
    void OnTriggerExit(Collider& other) override {
        ++exits;
        lastOther = other.gameObject().name();
    }
};

enum class Mover { KinematicBody, NoBody, DynamicBodyWithoutGravity };

class TriggerTest : public PhysicsFixture, public ::testing::WithParamInterface<Mover> {
protected:
    void SetUp() override {
        volume = &Box("Volume", Vector3(0, 0, 0), Vector3(2, 2, 2), 0, true);
        volumeLog = &volume->gameObject().AddComponent<TriggerLog>();
        volumeLog->step = &step;
        // The floor touches the volume: static against static stays silent
        // for the mover's counts (it is a different "other").
        GameObject& p = Object("Player", Vector3(-3, 0, 0));
        if (GetParam() != Mover::NoBody) {
            auto& rb = p.AddComponent<Rigidbody>();
            rb.SetIsKinematic(GetParam() == Mover::KinematicBody);
            rb.SetUseGravity(false);
        }
        player = &Capsule(p, 0.4f, 1.8f);
        playerLog = &p.AddComponent<TriggerLog>();
    }

    // x = -3 + 0.125 k before step k: inside (|x| < 1.4) for k = 13 .. 35.
    void MoveTo(int k) {
        step = k;
        player->transform().SetPosition(Vector3(-3.0f + 0.125f * static_cast<float>(k), 0, 0));
        StepFrames(1);
    }

    BoxCollider* volume = nullptr;
    CapsuleCollider* player = nullptr;
    TriggerLog* volumeLog = nullptr;
    TriggerLog* playerLog = nullptr;
    int step = 0;
};

TEST_P(TriggerTest, EnterOnceStayEachStepExitOnce) {
    for (int k = 0; k <= 48; ++k) MoveTo(k);
    for (TriggerLog* log : {volumeLog, playerLog}) {
        EXPECT_EQ(log->enters, 1);
        EXPECT_EQ(log->stays, 23);
        EXPECT_EQ(log->exits, 1);
    }
    EXPECT_EQ(volumeLog->firstEnterStep, 13);
    EXPECT_EQ(volumeLog->lastOther, "Player");
    EXPECT_EQ(playerLog->lastOther, "Volume");
}

TEST_P(TriggerTest, DisablingTheColliderInsideEndsTheContact) {
    for (int k = 0; k <= 20; ++k) MoveTo(k);
    ASSERT_EQ(volumeLog->enters, 1);
    const int stays = volumeLog->stays;
    player->SetEnabled(false);
    EXPECT_EQ(volumeLog->exits, 1);  // at once
    EXPECT_EQ(playerLog->exits, 1);  // its own object is still active
    StepFrames(5);
    EXPECT_EQ(volumeLog->stays, stays);
    player->SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(volumeLog->enters, 2);
}

TEST_P(TriggerTest, DestroyingTheObjectInsideEndsTheContact) {
    for (int k = 0; k <= 20; ++k) MoveTo(k);
    const int stays = volumeLog->stays;
    Destroy(player->gameObject());
    StepFrames(1);  // destroyed at the end of this frame
    EXPECT_EQ(volumeLog->exits, 1);
    const int staysAfter = volumeLog->stays;
    EXPECT_LE(staysAfter, stays + 1);
    StepFrames(5);
    EXPECT_EQ(volumeLog->stays, staysAfter);
    EXPECT_EQ(volumeLog->exits, 1);
}

TEST_P(TriggerTest, DeactivatingTheVolumeEndsTheContactForTheOtherSide) {
    for (int k = 0; k <= 20; ++k) MoveTo(k);
    volume->gameObject().SetActive(false);
    EXPECT_EQ(playerLog->exits, 1);
    EXPECT_EQ(volumeLog->exits, 0);  // inactive objects get no callbacks
    const int stays = playerLog->stays;
    StepFrames(3);
    EXPECT_EQ(playerLog->stays, stays);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerTest,
                         ::testing::Values(Mover::KinematicBody, Mover::NoBody, Mover::DynamicBodyWithoutGravity),
                         [](const auto& info) {
                             switch (info.param) {
                                 case Mover::KinematicBody: return std::string("KinematicBody");
                                 case Mover::NoBody: return std::string("NoBody");
                                 default: return std::string("DynamicBody");
                             }
                         });

TEST_F(PhysicsFixture, TheBodysObjectHearsAboutItsChildColliders) {
    Box("Volume", Vector3(0, 0, 0), Vector3(2, 2, 2), 0, true);
    GameObject& player = Object("Player", Vector3(-3, 0, 0));
    player.AddComponent<Rigidbody>().SetIsKinematic(true);
    auto& playerLog = player.AddComponent<TriggerLog>();
    GameObject& hips = Object("Hips", Vector3(-3, 0, 0), &player.transform());
    Capsule(hips, 0.4f, 1.8f);
    auto& hipsLog = hips.AddComponent<TriggerLog>();
    StepFrames(1);
    player.transform().SetPosition(Vector3(0, 0, 0));
    StepFrames(1);
    EXPECT_EQ(playerLog.enters, 1);
    EXPECT_EQ(hipsLog.enters, 1);
    EXPECT_EQ(playerLog.lastOther, "Volume");
}

struct Thrower : MonoBehaviour {
    void OnTriggerEnter(Collider&) override { throw std::runtime_error("boom"); }
};

TEST_F(PhysicsFixture, AnExceptionInATriggerCallbackIsLoggedAndOthersStillRun) {
    auto& volume = Box("Volume", Vector3(0, 0, 0), Vector3(2, 2, 2), 0, true);
    volume.gameObject().AddComponent<Thrower>();
    auto& log = volume.gameObject().AddComponent<TriggerLog>();
    Sphere("Ball", Vector3(0, 0, 0), 0.3f);
    StepFrames(1);
    EXPECT_EQ(log.enters, 1);
    EXPECT_EQ(errorCount(), 1);
}

TEST_F(PhysicsFixture, TriggersIgnoreLayersTheMatrixSeparates) {
    Physics::IgnoreLayerCollision(3, 4);
    auto& volume = Box("Volume", Vector3(0, 0, 0), Vector3(2, 2, 2), 3, true);
    auto& log = volume.gameObject().AddComponent<TriggerLog>();
    auto& ball = Sphere("Ball", Vector3(0, 0, 0), 0.3f);
    ball.gameObject().SetLayer(4);
    StepFrames(2);
    EXPECT_EQ(log.enters, 0);
    Physics::IgnoreLayerCollision(3, 4, false);
    StepFrames(1);
    EXPECT_EQ(log.enters, 1);
}

}  // namespace
}  // namespace engine::testing
