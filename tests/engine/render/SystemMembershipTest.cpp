// Cameras and trails join their world's systems in OnEnable and leave in
// OnDisable. A sibling that moves itself out of the hierarchy from its own
// OnDisable, while the parent is destroyed or deactivated, must not make the
// walk skip them: a system left holding one reads freed memory next frame.
#include <gtest/gtest.h>

#include "engine/core/MonoBehaviour.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

struct Leaver : MonoBehaviour {
    void OnDisable() override { transform().SetParent(nullptr); }
};

struct MembershipCase {
    const char* name;
    void (*act)(GameObject& rig);
    bool leaverStays;
};

class SystemMembershipTest : public testing::WorldFixture, public ::testing::WithParamInterface<MembershipCase> {};

TEST_P(SystemMembershipTest, ComponentsLeaveTheirSystemsWhenAnEarlierSiblingMovesOutInOnDisable) {
    GameObject& rig = Create("rig");
    GameObject& leaver = Create("leaver", &rig.transform());
    leaver.AddComponent<Leaver>();
    GameObject& eye = Create("eye", &rig.transform());
    eye.AddComponent<Camera>();
    eye.AddComponent<TrailRenderer>();
    const Ref<GameObject> leaverRef(leaver);
    const Ref<GameObject> eyeRef(eye);
    StepFrames(1);
    ASSERT_EQ(Camera::allCamerasCount(), 1);

    GetParam().act(rig);
    for (int f = 0; f < 3; ++f) {
        if (GameObject* e = eyeRef.get()) e->transform().SetPosition({static_cast<float>(f), 0, 0});
        StepFrames(1);
    }
    EXPECT_EQ(Camera::allCamerasCount(), 0);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(static_cast<bool>(leaverRef), GetParam().leaverStays);
}

INSTANTIATE_TEST_SUITE_P(
    Parent, SystemMembershipTest,
    ::testing::Values(MembershipCase{"destroyed", [](GameObject& rig) { Destroy(&rig); }, false},
                      MembershipCase{"deactivated", [](GameObject& rig) { rig.SetActive(false); }, true}),
    [](const ::testing::TestParamInfo<MembershipCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
