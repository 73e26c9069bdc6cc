/*
 * Checks that an exception thrown by game code is logged with the object, component and callback
 * it came from, and stops nothing but that one call. Each case makes a Thrower that throws from a
 * single named callback and a Bystander that must go on as if nothing had happened. The Bystander
 * raises a global signal in Update, which drives the Thrower's event handler, while Start sets off
 * its routine and repeating call. After three frames the counts are compared, then both objects
 * are destroyed so that the shutdown callbacks run too, and only then is the log read.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/WorldFixture.h"
#include "engine/core/Event.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineWaits.h"

using namespace engine;

namespace {

// Global, so handlers would stay on it from one case to the next; TearDown clears it.
Event<> g_signal;

// Throws "boom" from the one callback it is told to, and counts the ones that matter.
class Thrower : public MonoBehaviour {
public:
    explicit Thrower(std::string throwIn) : throwIn_(std::move(throwIn)) { RegisterMethod("Ping", &Thrower::Ping); }
    int updates = 0;
    int routineSteps = 0;
    int pings = 0;
    int heard = 0;

    void Awake() override {
        // Subscribes before it may throw, so the handler is in place in the Awake case as well and
        // still hears three signals.
        g_signal.Add(this, &Thrower::Hear);
        Maybe("Awake");
    }
    void OnEnable() override { Maybe("OnEnable"); }
    void Start() override {
        // Both are started before Start may throw, because the Start case still expects three
        // routine steps and three pings.
        StartCoroutine(Steps());
        InvokeRepeating("Ping", 0.0f, 1.0f / 64.0f);
        Maybe("Start");
    }
    void FixedUpdate() override { Maybe("FixedUpdate"); }
    void Update() override {
        // Counted before the throw, here and in Ping, Hear and Steps, so a call that throws still
        // shows in the numbers.
        ++updates;
        Maybe("Update");
    }
    void LateUpdate() override { Maybe("LateUpdate"); }
    void OnGUI() override { Maybe("OnGUI"); }
    void OnDisable() override { Maybe("OnDisable"); }
    void OnDestroy() override { Maybe("OnDestroy"); }
    void Ping() {
        ++pings;
        Maybe("Ping");
    }
    void Hear() {
        ++heard;
        Maybe("event handler");
    }

private:
    void Maybe(const char* callback) {
        // Compares the text, not the pointer. The same names are looked for in the log, so each
        // must match the engine's own name for that place.
        if (throwIn_ == callback) throw std::runtime_error("boom");
    }
    Routine Steps() {
        // Has no end of its own and takes one step per frame. An exception leaves the loop for
        // good, since a finished coroutine cannot be resumed.
        for (;;) {
            ++routineSteps;
            Maybe("routine");
            co_await NextFrame();
        }
    }
    std::string throwIn_;
};

// Made after the thrower: it must get every callback whatever the thrower did.
class Bystander : public MonoBehaviour {
public:
    int updates = 0;
    int lateUpdates = 0;
    // Points at a flag in the test, which can still be read when the component is gone.
    bool* destroyed = nullptr;
    void Update() override {
        ++updates;
        g_signal.Raise();
    }
    void LateUpdate() override { ++lateUpdates; }
    void OnDestroy() override {
        if (destroyed != nullptr) *destroyed = true;
    }
};

struct ThrowCase {
    const char* callback;
    // Whether the throw ends the whole routine or repeating call rather than one call.
    bool endsRoutine;
};

class CallbackExceptions : public engine::testing::WorldFixture, public ::testing::WithParamInterface<ThrowCase> {
protected:
    void TearDown() override {
        g_signal.Clear();
        WorldFixture::TearDown();
    }
};

TEST_P(CallbackExceptions, AreLoggedWithTheirPlaceAndEndOnlyThatCall) {
    const ThrowCase& c = GetParam();
    auto& thrower = Create("catapult").AddComponent<Thrower>(c.callback);
    auto& bystander = Create("bystander").AddComponent<Bystander>();
    Ref<Thrower> throwerRef(thrower);
    bool bystanderDestroyed = false;
    bystander.destroyed = &bystanderDestroyed;
    StepFrames(3);

    EXPECT_EQ(thrower.updates, 3);
    EXPECT_EQ(bystander.updates, 3);
    EXPECT_EQ(bystander.lateUpdates, 3);
    EXPECT_EQ(thrower.heard, 3);
    EXPECT_GE(thrower.pings, 1);
    if (c.endsRoutine) {
        // The routine throws in its first step and is not run again. The other cases expect three
        // steps, and a Ping that throws is still called in each of the three frames.
        EXPECT_EQ(thrower.routineSteps, 1);
    } else {
        EXPECT_EQ(thrower.routineSteps, 3);
        EXPECT_EQ(thrower.pings, 3);
    }

    // OnDisable and OnDestroy throw only now, so the log is checked after this step. The objects
    // must go away even when those callbacks fail.
    Destroy(&thrower.gameObject());
    Destroy(&bystander.gameObject());
    StepFrames(1);
    EXPECT_FALSE(throwerRef);
    EXPECT_TRUE(bystanderDestroyed);
    EXPECT_EQ(world().gameObjectCount(), 0);

    // For the Update case this gives "Thrower).Update: boom", the end of the logged line. The
    // object's name at its start is checked separately.
    const std::string place = std::string("Thrower).") + c.callback + ": boom";
    EXPECT_TRUE(log().Contains(LogLevel::Error, "exception in catapult (")) << place;
    EXPECT_TRUE(log().Contains(LogLevel::Error, place)) << place;
}

INSTANTIATE_TEST_SUITE_P(
    Places, CallbackExceptions,
    ::testing::Values(ThrowCase{"Awake", false}, ThrowCase{"OnEnable", false}, ThrowCase{"Start", false},
                      ThrowCase{"FixedUpdate", false}, ThrowCase{"Update", false}, ThrowCase{"LateUpdate", false},
                      ThrowCase{"OnGUI", false}, ThrowCase{"OnDisable", false}, ThrowCase{"OnDestroy", false},
                      ThrowCase{"Ping", false}, ThrowCase{"event handler", false}, ThrowCase{"routine", true}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) {
        std::string name = info.param.callback;
        // Test names may not contain spaces, so "event handler" becomes "eventhandler".
        std::erase(name, ' ');
        return name;
    });

}  // namespace
