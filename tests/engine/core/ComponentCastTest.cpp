// ComponentCast gives exactly what dynamic_cast gives, for every dynamic type
// it meets, including a cast to an interface that sits at an offset inside
// the object, and more types than its table has room for (colliding ones are
// cast again). Checked against dynamic_cast, twice over, in mixed order.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/WorldFixture.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"

namespace engine::testing {
namespace {

struct Listener {
    virtual ~Listener() = default;
    int heard = 0;
};
struct Other {
    virtual ~Other() = default;
    double pad[3] = {};
};

// Many distinct types: some only behaviours, some with the listener first or
// after another base (so it sits at another offset).
template <int N>
struct Probe : MonoBehaviour {};
template <int N>
struct ListeningProbe : MonoBehaviour, Other, Listener {};
template <int N>
struct DerivedProbe : ListeningProbe<N> {};

template <int... N>
void AddAll(GameObject& go, std::integer_sequence<int, N...>) {
    (go.AddComponent<Probe<N>>(), ...);
    (go.AddComponent<ListeningProbe<N>>(), ...);
    (go.AddComponent<DerivedProbe<N>>(), ...);
}

class ComponentCastTest : public WorldFixture {};

TEST_F(ComponentCastTest, GivesWhatDynamicCastGives) {
    GameObject& go = Create("many");
    AddAll(go, std::make_integer_sequence<int, 50>{});  // 150 types and a transform
    for (int round = 0; round < 2; ++round) {
        for (int k = 0; k < go.componentCount(); ++k) {
            // Walk the list from both ends so that colliding types alternate.
            const int i = round == 0 ? k : go.componentCount() - 1 - k;
            Component* c = &go.GetComponentAt(i);
            ASSERT_EQ(ComponentCast<Listener>(c), dynamic_cast<Listener*>(c)) << "component " << i;
            ASSERT_EQ(ComponentCast<Other>(c), dynamic_cast<Other*>(c)) << "component " << i;
            ASSERT_EQ(ComponentCast<MonoBehaviour>(c), dynamic_cast<MonoBehaviour*>(c)) << "component " << i;
            ASSERT_EQ(ComponentCast<Transform>(c), dynamic_cast<Transform*>(c)) << "component " << i;
            ASSERT_EQ(ComponentCast<ListeningProbe<7>>(c), dynamic_cast<ListeningProbe<7>*>(c)) << "component " << i;
        }
    }
    EXPECT_EQ(ComponentCast<Listener>(nullptr), nullptr);
}

TEST_F(ComponentCastTest, LookupsByInterfaceFindTheRightPart) {
    GameObject& go = Create("listener");
    go.AddComponent<Probe<1>>();
    auto& listening = go.AddComponent<ListeningProbe<2>>();
    Listener* found = go.GetComponent<Listener>();
    ASSERT_EQ(found, static_cast<Listener*>(&listening));
    found->heard = 3;
    EXPECT_EQ(listening.heard, 3);
    std::vector<Listener*> all;
    go.AddComponent<DerivedProbe<3>>();
    go.GetComponents<Listener>(all);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], static_cast<Listener*>(&listening));
}

}  // namespace
}  // namespace engine::testing
