// An enemy's shot: a pooled tracer flies from the muzzle at 50 units a second;
// it wounds the player on arrival only if the danger meter was full when it
// was fired, wherever it went, and shows the impact effect of the surface it
// struck (none for a near miss on a body, dirt for a head, none for the sky).
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "../fixtures/CombatScene.h"
#include "content/HudTemplates.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "gameplay/common/Surface.h"
#include "gameplay/hud/DangerBar.h"
#include "gameplay/weapons/Bullet.h"
#include "gameplay/weapons/Gun.h"

using engine::Vector3;
using Vellmark::SurfaceType;

namespace {

struct ShotCase {
    const char* name;
    float danger;                      // the meter when the shot is fired
    std::optional<SurfaceType> struck;  // what stands between muzzle and player
    bool wounds;
    const char* effect;  // the effect pool that shows something ("": none)
};

constexpr const char* kEffects[] = {"Dirt", "Blood", "Wood", "Metal", "Concrete"};

class WeaponShot : public vellmark_test::CombatScene, public ::testing::WithParamInterface<ShotCase> {
protected:
    WeaponShot() {
        engine::GameObject* bar = engine::Instantiate(vellmark::content::RegisterHudTemplates().dangerBar);
        gm->dangerBar = bar->GetComponent<DangerBar>();
        gun = dynamic_cast<Vellmark::Gun*>(gm->gunPooler().GetItem());
        gun->damage = 25;
        gun->gameObject().SetActive(true);
        gun->transform().SetPosition({0, 1, 0});
    }
    Vellmark::GameManager::Pooler& EffectPool(std::string_view name) {
        if (name == "Blood") return gm->bloodVFXPooler();
        if (name == "Wood") return gm->woodVFXPooler();
        if (name == "Metal") return gm->metalVFXPooler();
        if (name == "Concrete") return gm->concreteVFXPooler();
        return gm->dirtVFXPooler();
    }
    Vellmark::Gun* gun = nullptr;
};

TEST_P(WeaponShot, WoundsByTheMeterAndShowsTheSurface) {
    const ShotCase& c = GetParam();
    Vellmark::Player& player = *gm->player.get();
    player.transform().SetPosition({0, 0.25f, 10});
    if (c.struck) {
        engine::GameObject& wall = Create("Wall");
        wall.transform().SetPosition({0, 1, 5});
        wall.AddComponent<engine::BoxCollider>().SetSize({6, 6, 0.5f});
        wall.AddComponent<Vellmark::Surface>().surfaceType = *c.struck;
        engine::Physics::SyncTransforms();
    }
    StepFrames(1);
    gm->dangerBar->value(c.danger);
    const int health = player.health;
    gun->Shoot();
    // The meter emptied at once changes nothing: the shot was decided.
    gm->dangerBar->value(0.0f);
    StepSeconds(0.5);
    EXPECT_EQ(player.health, c.wounds ? health - 25 : health);
    for (const char* effect : kEffects)
        EXPECT_EQ(EffectPool(effect).usedItems().size(), std::string_view(effect) == c.effect ? 1u : 0u) << effect;
    EXPECT_EQ(gm->bulletPooler().availableItems().size(), 1u) << "the tracer went back on arrival";
}

INSTANTIATE_TEST_SUITE_P(
    Shots, WeaponShot,
    ::testing::Values(
        ShotCase{"AFullMeterWoundsThroughAWall", 1.0f, SurfaceType::Concrete, true, "Concrete"},
        ShotCase{"AtNinetyNineItWounds", 0.99f, SurfaceType::Wood, true, "Wood"},
        ShotCase{"BelowItNeverWounds", 0.98f, SurfaceType::Metal, false, "Metal"},
        ShotCase{"ANearMissOnABodyShowsNothing", 0.5f, SurfaceType::Human, false, ""},
        ShotCase{"AHitOnABodyBleeds", 1.0f, SurfaceType::Human, true, "Blood"},
        ShotCase{"AHeadShowsDirt", 0.5f, SurfaceType::Head, false, "Dirt"},
        ShotCase{"GrassShowsDirt", 0.5f, SurfaceType::Grass, false, "Dirt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WeaponShot, AMissFliesFiftyTimesTheWayToItsAimPointAtFiftyUnitsASecond) {
    Vellmark::Player& player = *gm->player.get();
    player.transform().SetPosition({0, 0.25f, 2});
    StepFrames(1);
    gun->Shoot();
    ASSERT_EQ(gm->bulletPooler().usedItems().size(), 1u);
    engine::Transform& tracer = gm->bulletPooler().usedItems()[0]->transform();
    const Vector3 o = gun->muzzle->position();
    const Vector3 aim = player.transform().position() + Vector3::up() * 0.75f;
    const Vector3 end = o + (aim - o) * 50.0f;
    const double seconds = (end - o).magnitude() / 50.0;
    StepSeconds(seconds * 0.5);
    EXPECT_EQ(gm->bulletPooler().usedItems().size(), 1u) << "arrived too soon";
    StepSeconds(seconds * 0.5 + 0.05);
    EXPECT_LT((tracer.position() - end).magnitude(), 0.01f);
    EXPECT_EQ(gm->bulletPooler().availableItems().size(), 1u);
    EXPECT_EQ(gm->dirtVFXPooler().usedItems().size(), 0u);
}

}  // namespace
