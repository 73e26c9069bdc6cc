// The follow camera on the real game scene: where the player's state puts its
// target and offset after each frame, and the slow-motion death camera.
#include "PlayerScene.h"

#include <ostream>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/player/PlayerModel.h"

namespace vellmark_test {
namespace {

using engine::Vector3;
using Vellmark::PlayerState;

// Each axis is checked on its own, so the tolerance bounds every component rather than the
// distance, and a failure shows which axis is off.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class PlayerCameraTest : public PlayerScene {
protected:
    // Neither the manager nor its camera is checked for null, so a scene must be loaded
    // (StartLevel or ReachFirstCover) before the first call.
    Vellmark::CameraFollow& follow() const { return *gm()->cameraFollow.get(); }
};

// What the player's lastLocation holds in the frame under test: None writes a null, Current the
// level's first location.
enum class Last { None, Current };
// One row of the table: four inputs written into the player before a single frame, then the two
// results expected from that frame. The rows are brace-initialised by position, so a new field in
// the middle shifts the values after it.
struct HandlingCase {
    const char* name;
    PlayerState state;
    bool inALocation;
    Last last;
    bool stairs;
    // What the frame leaves: the target, relative to (player, camera point,
    // unchanged, eased toward the camera point), and the offset.
    enum class Target { Player, CameraPoint, Unchanged, TowardCameraPoint } target;
    // Behind and StairsBehind both sit 4 units back along the player's forward and differ in
    // height, 2.2 against 4. TowardZero is one partial step of an ease, while Zero is reached
    // within the frame.
    enum class Offset { Behind, StairsBehind, Zero, TowardZero, Unchanged } offset;
};

// Test names and messages show the case's name, not its bytes.
void PrintTo(const HandlingCase& c, std::ostream* os) { *os << c.name; }

class CameraHandlingTest : public PlayerCameraTest, public ::testing::WithParamInterface<HandlingCase> {};

TEST_P(CameraHandlingTest, TargetAndOffsetFollowTheState) {
    const HandlingCase c = GetParam();
    ReachFirstCover();
    Vellmark::Player& p = *player();
    // Off the location's trigger, so only the case sets inALocation.
    p.collider->SetEnabled(false);
    // A frame passes between switching off the collider and writing the case, so whatever the
    // switch sets off has happened before inALocation and lastLocation get their values.
    StepFrames(1);
    // Neither vector is zero, so a target or offset left alone can be told from one that was reset
    // or eased.
    const Vector3 start(7, 8, 9), startOffset(1, 2, 3);
    follow().target = start;
    follow().offset = startOffset;
    p.playerState = c.state;
    p.inALocation = c.inALocation;
    p.lastLocation = c.last == Last::Current ? &location(0) : nullptr;
    p.stairs = c.stairs;
    StepFrames(1);
    // The point is read from the location itself and not through lastLocation, because some rows
    // expect it while lastLocation is null.
    const Vector3 point = location(0).cameraLocation->position();
    const Vector3 forward = p.transform().forward();
    // The share of the remaining way covered in one frame, at a rate of 5 per second. With a frame
    // of 0.02 s, k would be 0.1: the target goes a tenth of the way to the point and the offset
    // (1, 2, 3) shrinks to (0.9, 1.8, 2.7).
    const float k = 5.0f * static_cast<float>(kFrame);
    switch (c.target) {
        case HandlingCase::Target::Player: ExpectNear(follow().target, p.transform().position()); break;
        case HandlingCase::Target::CameraPoint: ExpectNear(follow().target, point); break;
        case HandlingCase::Target::Unchanged: ExpectNear(follow().target, start); break;
        case HandlingCase::Target::TowardCameraPoint: ExpectNear(follow().target, start + (point - start) * k); break;
    }
    switch (c.offset) {
        case HandlingCase::Offset::Behind: ExpectNear(follow().offset, Vector3::up() * 2.2f - forward * 4.0f); break;
        case HandlingCase::Offset::StairsBehind: ExpectNear(follow().offset, Vector3::up() * 4.0f - forward * 4.0f); break;
        case HandlingCase::Offset::Zero: ExpectNear(follow().offset, Vector3::zero()); break;
        case HandlingCase::Offset::TowardZero: ExpectNear(follow().offset, startOffset * (1.0f - k)); break;
        case HandlingCase::Offset::Unchanged: ExpectNear(follow().offset, startOffset); break;
    }
}

using T = HandlingCase::Target;
using O = HandlingCase::Offset;
// Rows worth knowing before changing the handling: stairs raise the offset in Move but not in
// Idle, and in Move they win over being in a location. Idle in a location with none noted zeroes
// the offset yet keeps the target. Cover and Die find the camera point without lastLocation. The
// names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    States, CameraHandlingTest,
    ::testing::Values(HandlingCase{"IdleInTheOpen", PlayerState::Idle, false, Last::None, false, T::Player, O::Behind},
                      HandlingCase{"IdleInALocation", PlayerState::Idle, true, Last::Current, false, T::CameraPoint, O::Zero},
                      HandlingCase{"IdleInALocationNoneNoted", PlayerState::Idle, true, Last::None, false, T::Unchanged, O::Zero},
                      HandlingCase{"IdleOnStairs", PlayerState::Idle, false, Last::None, true, T::Player, O::Behind},
                      HandlingCase{"MoveInTheOpen", PlayerState::Move, false, Last::None, false, T::Player, O::Behind},
                      HandlingCase{"MoveInALocation", PlayerState::Move, true, Last::Current, false, T::CameraPoint, O::Zero},
                      HandlingCase{"MoveOnStairs", PlayerState::Move, false, Last::None, true, T::Player, O::StairsBehind},
                      HandlingCase{"MoveOnStairsInALocation", PlayerState::Move, true, Last::Current, true, T::Player, O::StairsBehind},
                      HandlingCase{"CoverOnStairs", PlayerState::Cover, false, Last::None, true, T::TowardCameraPoint, O::TowardZero},
                      HandlingCase{"Shoot", PlayerState::Shoot, false, Last::None, false, T::Unchanged, O::Unchanged},
                      HandlingCase{"Die", PlayerState::Die, true, Last::None, false, T::CameraPoint, O::Zero}),
    [](const ::testing::TestParamInfo<HandlingCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerCameraTest, FollowEasesTowardTargetPlusOffsetEachPhysicsStep) {
    ReachFirstCover();
    Vellmark::CameraFollow& f = follow();
    // The goal is taken before the frame runs, which works because Shoot keeps the handling from
    // changing target or offset during it.
    const Vector3 goal = f.target + f.offset;
    const Vector3 before = f.transform().position();
    player()->playerState = PlayerState::Shoot;  // the handling leaves target and offset alone
    StepFrames(1);
    // The expected step stands for exactly one physics step in the frame. If fixedDeltaTime were
    // 0.02 and smoothSpeed 5, the camera would cover a tenth of the gap.
    const float k = static_cast<float>(engine::Time::fixedDeltaTime()) * f.smoothSpeed;
    ExpectNear(f.transform().position(), before + (goal - before) * k);
}

TEST_F(PlayerCameraTest, DeathCameraSlowsTheGameFliesToTheArrowAndGivesBackTheSpeed) {
    ReachFirstCover();
    Vellmark::CameraFollow& f = follow();
    engine::GameObject& arrow = Create("Arrow");
    arrow.transform().SetPosition({2, 1.5f, 20});
    arrow.transform().SetRotation(engine::Quaternion::Euler(0, 30, 0));
    // Half a unit above the arrow and one unit behind it along its flight, computed before the
    // arrow is moved further down.
    const Vector3 goal = arrow.transform().position() + Vector3::up() * 0.5f - arrow.transform().forward();
    const float t = 2.0f;  // the slowed last segment; the flight takes a quarter of it
    // No frame is stepped before the next two checks, so the flag and the slow motion have to be
    // set inside the event itself.
    gm()->DeathCamera.Raise(&arrow.transform(), t);
    EXPECT_TRUE(f.isDeathCamOn);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    // The arrow flies on; the camera keeps to the point it was given.
    arrow.transform().SetPosition({5, 1.5f, 30});
    const float start = engine::Time::time();
    // StepUntil counts frames, so its limit does not stretch with the slowed clock: the flight's 2
    // x 0.25 = 0.5 s at a time scale of 0.1 takes about 5 s worth of frames, within the 10
    // allowed.
    ASSERT_TRUE(StepUntil([&] { return engine::Vector3::Distance(f.transform().position(), goal) < 1e-4f; }, 10.0));
    EXPECT_NEAR(engine::Time::time() - start, t * 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    const float arrived = engine::Time::time();
    ASSERT_TRUE(StepUntil([&] { return engine::Time::timeScale() == 1.0f; }, 10.0));
    // Measured on the slowed clock: full speed returns 0.1 s of game time after the arrival, not
    // at the arrival itself.
    EXPECT_NEAR(engine::Time::time() - arrived, 0.1f, 0.01f);
    // The camera stays put through the level end: neither the follow nor the player moves it.
    const Vector3 held = f.transform().position();
    const engine::Quaternion heldRotation = f.transform().rotation();
    // Idle would normally pull the target to the player, so a camera that still followed would
    // drift during the next second. The comparisons below are exact for that reason.
    player()->playerState = PlayerState::Idle;
    StepSeconds(1.0);
    EXPECT_EQ(f.transform().position(), held);
    EXPECT_EQ(f.transform().rotation(), heldRotation);
    gm()->LevelCompleted2.Raise();
    EXPECT_FALSE(f.isDeathCamOn);
}

TEST_F(PlayerCameraTest, TheViewNarrowsOnlyWhileAimingAndTheCancelWidensItAgain) {
    ReachFirstCover();
    engine::Camera& cam = *engine::Camera::main();
    ASSERT_FLOAT_EQ(cam.fieldOfView(), 60.0f);
    finger->Now().Press({870, 390}).Hold(64).Release();
    StepSeconds(1.0);
    ASSERT_EQ(player()->playerState, PlayerState::Aim);
    EXPECT_LT(cam.fieldOfView(), 45.0f) << "held: toward 40";
    EXPECT_GT(cam.fieldOfView(), 40.0f);
    // The release leads back to Cover without a shot being checked; the view is expected to be
    // still short of 60 at that moment.
    ASSERT_TRUE(WaitForState(PlayerState::Cover, 3.0));
    // Back in cover it keeps what it reached while easing back.
    const float reached = cam.fieldOfView();
    EXPECT_LT(reached, 60.0f);
    StepSeconds(1.0);
    // Equality after a full second shows that the easing stops on reaching cover instead of
    // running on to 60.
    EXPECT_FLOAT_EQ(cam.fieldOfView(), reached);
    // The clear of the location ends aiming there: 60 again at once.
    finger->Now().Press({870, 390}).Hold(30);
    StepFrames(2);
    for (auto& e : location(0).enemies) e->isDead = true;
    gm()->LocationCleared.Raise(&location(0));
    // Checked straight after the event with no frame between, so an eased return to 60 would fail
    // here.
    EXPECT_FLOAT_EQ(cam.fieldOfView(), 60.0f);
}

TEST_F(PlayerCameraTest, TheLocationTriggerNotesTheCoverSpotTheWalkReaches) {
    StartLevel(0);
    // With no enemies left to fight, the player walks through the locations without a press.
    RemoveEnemies();
    Vellmark::Player& p = *player();
    ASSERT_TRUE(StepUntil([&] { return p.location.get() == &location(0) && p.inALocation; }, 30.0));
    EXPECT_EQ(p.lastLocation.get(), &location(0));
    // On the way on: out of the first trigger, then into the next one, which it keeps.
    ASSERT_TRUE(StepUntil([&] { return p.location.get() == &location(1); }, 30.0));
    // The destination, location, changes before the player has left the old trigger. Leaving it
    // clears inALocation but not lastLocation, which keeps naming the first spot until the next
    // trigger is entered.
    ASSERT_TRUE(StepUntil([&] { return !p.inALocation; }, 30.0));
    EXPECT_EQ(p.lastLocation.get(), &location(0));
    ASSERT_TRUE(StepUntil([&] { return p.inALocation; }, 30.0));
    EXPECT_EQ(p.lastLocation.get(), &location(1));
    StepSeconds(1.0);
    EXPECT_EQ(p.lastLocation.get(), &location(1));
}

}  // namespace
}  // namespace vellmark_test
