// The authored player: its animator controller names every parameter and
// layer the player's code sets, and each draw nocks once before it arms once;
// the template wires every reference the player's code follows.
#include <gtest/gtest.h>

#include <string>

#include "content/LevelTemplates.h"
#include "content/PlayerTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Mesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerModel.h"
#include "gameplay/player/PlayerMovement.h"
#include "gameplay/player/Rotation.h"
#include "gameplay/weapons/Bow.h"
#include "support/WorldFixture.h"

namespace {

using engine::AnimatorControllerParameterType;

// A failed load is recorded here with the loader's message and comes back as null. The checks in
// here don't stop the calling test, so callers follow up with ASSERT_NE before they use the asset.
engine::AnimatorControllerAsset Load(const char* file) {
    auto result =
        engine::AnimatorControllerLoader::FromFile(vellmark::content::ContentDirectory() + "/animators/" + file);
    // The streamed part runs only when the check fails, so error() is not asked of a result that
    // holds a value.
    EXPECT_TRUE(result) << result.error();
    return result ? std::move(result).value() : nullptr;
}

struct Parameter {
    const char* name;
    AnimatorControllerParameterType type;
};

// Lookup goes by the hash of the name, and a negative index means no such parameter. The type is
// compared too, so a parameter that keeps its name but changes from Trigger to Bool fails here.
TEST(PlayerControllerTest, NamesEveryParameterThePlayersCodeSets) {
    const auto c = Load("player.json");
    ASSERT_NE(c, nullptr);
    using T = AnimatorControllerParameterType;
    for (const Parameter p : {Parameter{"Locomotion", T::Float}, Parameter{"NewArrow", T::Float},
                              Parameter{"isMoving", T::Bool}, Parameter{"LocomotionInt", T::Int},
                              Parameter{"Hit", T::Trigger}, Parameter{"CoverRight", T::Trigger},
                              Parameter{"CoverLeft", T::Trigger}, Parameter{"EquipBowRightHand", T::Trigger},
                              Parameter{"EquipBowLeftHand", T::Trigger}, Parameter{"AimBowRight", T::Trigger},
                              Parameter{"AimBowLeft", T::Trigger}, Parameter{"FireArrow", T::Trigger},
                              Parameter{"CancelAim", T::Trigger}, Parameter{"DisarmBow", T::Trigger}}) {
        const int i = c->FindParameter(engine::Animator::StringToHash(p.name));
        // Fatal, because the index is used to subscript the parameter list on the next line.
        ASSERT_GE(i, 0) << p.name;
        EXPECT_EQ(c->parameters[static_cast<std::size_t>(i)].type, p.type) << p.name;
    }
    // Guards the fixed index 2 below: the cover layer is found by position, so a layer inserted
    // before it breaks these checks.
    ASSERT_GT(c->layers.size(), 2u);
    EXPECT_EQ(c->layers[2].name, "Cover");
    EXPECT_EQ(c->layers[2].defaultWeight, 0.0f) << "the cover routine fades the cover layer in";
    const auto bow = Load("bow.json");
    ASSERT_NE(bow, nullptr);
    // For the bow only the presence of its two triggers is checked, not their type.
    for (const char* trigger : {"1", "2"}) EXPECT_GE(bow->FindParameter(engine::Animator::StringToHash(trigger)), 0);
}

// Walks the event list of each state's clip in every layer. Nock and arm must sit in the same
// clip, while a release may belong to a state of its own.
TEST(PlayerControllerTest, EachDrawNocksOnceBeforeItArmsOnce) {
    const auto c = Load("player.json");
    ASSERT_NE(c, nullptr);
    int draws = 0, releases = 0;
    for (const auto& layer : c->layers)
        for (const auto& state : layer.states) {
            int nocks = 0, arms = 0, shots = 0;
            bool nockedFirst = false;
            for (const auto& e : state.clip.events) {
                if (e.functionName == "PlayerNewArrow") {
                    ++nocks;
                    // True only if some nock comes before any arm in list order: nock then arm
                    // sets it, while arm then nock finds arms at 1 and leaves it false. Event
                    // times are not compared.
                    nockedFirst = nockedFirst || arms == 0;
                } else if (e.functionName == "PlayerCanAim") {
                    ++arms;
                } else if (e.functionName == "PlayerShootArrow") {
                    ++shots;
                }
            }
            // Either event alone marks the state as a draw, so a clip that nocks but never arms
            // fails the counts instead of being skipped.
            if (arms > 0 || nocks > 0) {
                ++draws;
                EXPECT_EQ(nocks, 1) << state.name;
                EXPECT_EQ(arms, 1) << state.name;
                EXPECT_TRUE(nockedFirst) << state.name;
                EXPECT_GT(layer.defaultWeight, 0.0f) << state.name << ": a layer of weight 0 raises no events";
            }
            // Added outside the draw check, so states that only shoot are counted as well.
            releases += shots;
        }
    EXPECT_EQ(draws, 2) << "one draw for each corner";
    EXPECT_EQ(releases, 2);
}

class PlayerTemplateTest : public engine::testing::WorldFixture {};

TEST_F(PlayerTemplateTest, WiresEveryReferenceThePlayersCodeFollows) {
    auto* p = engine::Instantiate<Vellmark::Player>(vellmark::content::RegisterPlayerTemplates().player);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->playerMovement && p->agent && p->audioSource && p->collider && p->lineRenderer);
    EXPECT_FALSE(p->agent->enabled()) << "the agent waits for the first walk";
    // Fatal, as the bow is dereferenced right after and again at the end of the test.
    ASSERT_NE(p->activeBow(), nullptr);
    EXPECT_TRUE(p->activeBow()->animator);
    EXPECT_EQ(p->weaponType, Vellmark::WeaponType::Bow);
    EXPECT_GT(p->maxHealth, 0);
    ASSERT_NE(p->mesh, nullptr);
    EXPECT_FALSE(p->mesh->vertices.empty());
    EXPECT_FALSE(p->hitAudioClips.empty());
    EXPECT_FALSE(p->deathAudioClips.empty());
    EXPECT_FALSE(p->arrowLoadAudioClips.empty());
    EXPECT_FALSE(p->arrowLaunchAudioClips.empty());
    Vellmark::PlayerModel* m = p->playerModel.get();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->animator && m->animator->runtimeAnimatorController());
    EXPECT_TRUE(m->boneToRotate && m->handLeft && m->handRight && m->bowBackLocation && m->bowLeftHandLocation &&
                m->bowRightHandLocation && m->aimRotation && m->newAimDirection && m->newAimDirection2 &&
                m->arrowLocationLeft && m->arrowLocationRight);
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(m->rigidbodies.empty());
    // The ragdoll and the bow's parent are read after one frame, so they are judged as the running
    // player has them, not as the template left them.
    StepFrames(1);
    for (const auto& body : m->rigidbodies) EXPECT_TRUE(body->isKinematic()) << "the ragdoll starts off";
    EXPECT_EQ(p->activeBow()->transform().parent(), m->bowBackLocation.get()) << "the bow starts on the back";
    // Covers the instantiation and the stepped frame together.
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
