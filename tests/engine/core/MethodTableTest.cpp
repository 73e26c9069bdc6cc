/*
 * Checks how a table of methods keyed by id treats a repeated id. Each test adds Bow methods to a
 * table, calls what Find returns on a live component and reads Bow's counters to see which method
 * ran. The name passed with the id decides the outcome: a different name is refused and the first
 * entry stays, while the same name replaces the method.
 */
#include <gtest/gtest.h>

#include "engine/core/MethodTable.h"
#include "engine/core/MonoBehaviour.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class Bow : public MonoBehaviour {
public:
    int fired = 0;
    int reloaded = 0;
    void Fire() { ++fired; }
    void Reload() { ++reloaded; }
};

class MethodTables : public engine::testing::WorldFixture {};

// Two names with one id: what a 64-bit hash collision would look like.
MethodId Collided() { return MethodId("Fire"); }

TEST_F(MethodTables, ACollidingNameIsRefusedAndNeverReachesTheFirstNamesMethod) {
    Bow& bow = Create("bow").AddComponent<Bow>();
    MethodTable table;
    ASSERT_TRUE(table.Add(Collided(), "Fire", MethodTable::Method::Of<Bow>(&Bow::Fire)));
    EXPECT_FALSE(table.Add(Collided(), "Reload", MethodTable::Method::Of<Bow>(&Bow::Reload)));

    const MethodTable::Method* found = table.Find(Collided());
    // Asserted rather than expected, because the next line dereferences the result.
    ASSERT_NE(found, nullptr);
    (*found)(&bow);
    EXPECT_EQ(bow.fired, 1);
    EXPECT_EQ(bow.reloaded, 0);
    ASSERT_NE(table.NameOf(Collided()), nullptr);
    EXPECT_EQ(*table.NameOf(Collided()), "Fire");
}

TEST_F(MethodTables, RegisteringTheSameNameAgainReplacesItsMethod) {
    Bow& bow = Create("bow").AddComponent<Bow>();
    MethodTable table;
    ASSERT_TRUE(table.Add(MethodId("Act"), "Act", MethodTable::Method::Of<Bow>(&Bow::Fire)));
    // A replacement also returns true, so the result does not tell it from a first registration.
    ASSERT_TRUE(table.Add(MethodId("Act"), "Act", MethodTable::Method::Of<Bow>(&Bow::Reload)));
    (*table.Find(MethodId("Act")))(&bow);
    EXPECT_EQ(bow.fired, 0);
    EXPECT_EQ(bow.reloaded, 1);
    EXPECT_EQ(table.Find(MethodId("Missing")), nullptr);
    EXPECT_EQ(table.NameOf(MethodId("Missing")), nullptr);
}

}  // namespace
