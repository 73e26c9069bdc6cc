// Pooled tracers with trails, made inactive ahead of a fight and shown many in
// one frame, take nothing from the heap when they are shown and while they fly.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/TrailRenderer.h"
#include "support/CountingAllocator.h"
#include "support/WorldFixture.h"

namespace engine {
namespace {

class TrailSteadyFrame : public testing::WorldFixture {};

TEST_F(TrailSteadyFrame, ShowingAVolleyOfPooledTrailsAllocatesNothing) {
    constexpr int kTracers = 150;  // more than the trail list starts with room for
    std::vector<GameObject*> tracers;
    for (int i = 0; i < kTracers; ++i) {
        GameObject& t = Create("Tracer");
        t.AddComponent<TrailRenderer>().SetMinVertexDistance(0.1f);
        t.SetActive(false);
        tracers.push_back(&t);
    }
    StepFrames(2);
    const long long before = counting::Allocations();
    for (int round = 0; round < 2; ++round) {
        for (GameObject* t : tracers) t->SetActive(true);
        for (int f = 0; f < 4; ++f) {
            for (GameObject* t : tracers) t->transform().SetPosition({static_cast<float>(f), 0, 0});
            StepFrames(1);
        }
        for (GameObject* t : tracers) t->SetActive(false);
        StepFrames(1);
    }
    EXPECT_EQ(counting::Allocations() - before, 0);
    for (GameObject* t : tracers) EXPECT_EQ(t->GetComponent<TrailRenderer>()->positionCount(), 8);  // both flights
}

}  // namespace
}  // namespace engine
