/*
 * Checks that a Ref follows its target while it lives and reads as absent once it is gone, whether
 * through a deferred destroy or the end of its world. The lifetime tests create objects, take
 * handles, destroy the targets and read the handles again; after a deferred destroy they step a
 * frame first, so that it has happened. Equality and the uniqueness of instance ids are checked as
 * well.
 */
#include <gtest/gtest.h>

#include <memory>

#include "support/WorldFixture.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

using namespace engine;

namespace {

class Marker : public MonoBehaviour {};

// What a static singleton holds: it must read as absent after its world goes.
Ref<Marker> g_instance;

class Handles : public engine::testing::WorldFixture {};

TEST_F(Handles, DefaultAndNullHandlesReadAbsent) {
    Ref<GameObject> none;
    Ref<Marker> fromNull(nullptr);
    EXPECT_FALSE(none);
    EXPECT_EQ(fromNull.get(), nullptr);
    EXPECT_TRUE(none == nullptr);
}

TEST_F(Handles, ReadAbsentAfterDeferredDestroyAndStayAbsentWhenTheSlotIsReused) {
    GameObject& go = Create("target");
    Marker& m = go.AddComponent<Marker>();
    Ref<GameObject> toObject(go);
    Ref<Marker> toComponent(m);
    // Converted from the derived handle, it must go absent with the same target.
    Ref<MonoBehaviour> asBase(toComponent);
    Destroy(&go);
    EXPECT_EQ(toComponent.get(), &m);  // still there until the end of the frame
    StepFrames(1);
    EXPECT_FALSE(toObject);
    EXPECT_FALSE(toComponent);
    EXPECT_FALSE(asBase);
    // New objects reuse freed slots; old handles must not see them.
    for (int i = 0; i < 8; ++i) Create("new").AddComponent<Marker>();
    EXPECT_FALSE(toObject);
    EXPECT_FALSE(toComponent);
}

TEST_F(Handles, StaticHandleReadsAbsentAcrossWorldReset) {
    g_instance = Create("singleton").AddComponent<Marker>();
    ASSERT_TRUE(g_instance);
    ResetWorld();
    EXPECT_FALSE(g_instance);
    g_instance = Create("again").AddComponent<Marker>();
    EXPECT_TRUE(g_instance);
    // The handle outlives the test, so it is reset by hand.
    g_instance = nullptr;
}

TEST_F(Handles, DestroyThroughAHandleAndThroughAnAbsentOne) {
    Ref<GameObject> ref(Create("gone"));
    Destroy(ref);
    StepFrames(1);
    EXPECT_FALSE(ref);
    Destroy(ref);  // absent: nothing happens
    StepFrames(1);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(Handles, EqualityComparesTargets) {
    GameObject& a = Create();
    GameObject& b = Create();
    EXPECT_TRUE(Ref<GameObject>(a) == Ref<GameObject>(a));
    EXPECT_FALSE(Ref<GameObject>(a) == Ref<GameObject>(b));
    EXPECT_TRUE(Ref<GameObject>(a) == &a);
}

// Ids are unique across kinds: a game object and its own transform differ too.
TEST_F(Handles, InstanceIdsAreUnique) {
    GameObject& a = Create();
    GameObject& b = Create();
    EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
    EXPECT_NE(a.GetInstanceID(), a.transform().GetInstanceID());
}

}  // namespace
