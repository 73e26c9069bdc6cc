// The twenty authored levels, each brought up headless as the game manager
// does it: navigation geometry on, meshes built, scenery and gameplay on. Then
// what a player needs of a level is checked: the route walks, the enemies
// stand on the ground and can be seen from where the player aims.
#include <gtest/gtest.h>

#include <string>

#include "../fixtures/GameFixture.h"
#include "../fixtures/LevelGameScene.h"
#include "content/ContentLayers.h"
#include "content/GameConfigurationAsset.h"
#include "content/LevelTemplates.h"
#include "content/PlayerTemplates.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/input/RotateLimited.h"
#include "gameplay/levels/EnemyHideLocation.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/LevelFile.h"
#include "gameplay/levels/Location.h"
#include "gameplay/player/Player.h"

using namespace Vellmark;
using engine::Vector3;
using vellmark::content::ContentLayers;

namespace {

constexpr float kEyeHeight = 1.5f;
// How far a standing point may be from the mesh (the mesh follows the floor to
// within a voxel).
constexpr float kOnMesh = 0.5f;

class LevelBringUpFixture : public vellmark_test::GameFixture {
protected:
    // A game manager (inactive: it loads nothing) over the authored
    // configuration, so the enemies dress in their bodies on their first frame.
    LevelBringUpFixture() : config(vellmark::content::MakeGameConfiguration()) {
        engine::GameObject& go = Create("GameManager");
        go.SetActive(false);
        gm = &go.AddComponent<GameManager>();
        gm->gameConfiguration = config.get();
        GameManager::SetInstance(gm);
    }
    // Brings the level up in the game manager's order, one frame between steps.
    GameLevel* BringUp(int index) {
        const auto& templates = vellmark::content::LevelTemplates();
        GameLevel* level = engine::Instantiate<GameLevel>(templates.at(static_cast<std::size_t>(index)));
        if (level == nullptr) return nullptr;
        StepFrames(1);
        level->NavMesh->SetActive(true);
        StepFrames(1);
        for (auto& s : level->navMeshSurfaces) {
            EXPECT_TRUE(s && s->BuildNavMesh()) << "a navigation surface did not build";
        }
        StepFrames(1);
        level->Environment->SetActive(true);
        level->Game->SetActive(true);
        StepFrames(1);
        return level;
    }
    static Vector3 Head(const Enemy& e) {
        const engine::Transform* head = e.head();
        EXPECT_NE(head, nullptr) << e.gameObject().name() << " wears no body";
        return head != nullptr ? head->position() : e.transform().position();
    }

    std::unique_ptr<GameConfiguration> config;
    GameManager* gm = nullptr;
};

class LevelContentTest : public LevelBringUpFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LevelContentTest, RouteWalksAndEnemiesStandOnTheMeshInSightOfTheFirePoint) {
    const int index = GetParam();
    GameLevel* level = BringUp(index);
    ASSERT_NE(level, nullptr) << "level " << index << " did not instantiate";
    ASSERT_FALSE(level->locations.empty());
    ASSERT_TRUE(level->playerSpawnPoint);

    // The player walks spawn -> first location -> ... -> last, each leg complete.
    engine::NavMeshPath path;
    Vector3 from = level->playerSpawnPoint->position();
    for (std::size_t li = 0; li < level->locations.size(); ++li) {
        Location* loc = level->locations[li].get();
        ASSERT_NE(loc, nullptr);
        ASSERT_TRUE(loc->moveLocation && loc->coverLocation && loc->fireLocation && loc->cameraLocation);
        const Vector3 to = loc->moveLocation->position();
        ASSERT_TRUE(engine::NavMesh::CalculatePath(from, to, path)) << "location " << li;
        EXPECT_EQ(path.status(), engine::NavMeshPathStatus::PathComplete) << "location " << li << " is not reachable";
        from = to;

        // The trigger the player walks into, on the location's own object.
        EXPECT_TRUE(loc->gameObject().CompareTag("Location"));
        auto* trigger = loc->GetComponent<engine::Collider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger());
        // The camera point is a child of the view and faces it.
        const engine::Transform* view = loc->cameraLocation->parent();
        ASSERT_NE(view, nullptr);
        const Vector3 toView = (view->position() - loc->cameraLocation->position()).normalized();
        EXPECT_GT(Vector3::Dot(loc->cameraLocation->forward(), toView), 0.999f);

        const Vector3 eye = loc->fireLocation->position() + Vector3(0, kEyeHeight, 0);
        for (std::size_t ei = 0; ei < loc->enemies.size(); ++ei) {
            Enemy* enemy = loc->enemies[ei].get();
            ASSERT_NE(enemy, nullptr);
            SCOPED_TRACE("location " + std::to_string(li) + " enemy " + enemy->gameObject().name());
            EXPECT_EQ(enemy->location.get(), loc) << "Awake did not link the enemy";
            ASSERT_TRUE(enemy->agent);
            EXPECT_FALSE(enemy->agent->enabled());

            engine::NavMeshHit hit;
            const Vector3 feet = enemy->transform().position();
            EXPECT_TRUE(engine::NavMesh::SamplePosition(feet, hit, kOnMesh)) << "off the mesh";
            if (enemy->behaviourType == EnemyBehaviourType::Patrol) {
                EXPECT_GT(enemy->walkDistance, 0);
                const Vector3 end = feet + enemy->transform().forward() * static_cast<float>(enemy->walkDistance);
                ASSERT_TRUE(engine::NavMesh::CalculatePath(feet, end, path));
                EXPECT_EQ(path.status(), engine::NavMeshPathStatus::PathComplete) << "patrol leg leaves the mesh";
            }

            // From the aiming pose the head is in plain sight: the ray meets this
            // enemy before anything else.
            const Vector3 head = Head(*enemy);
            engine::RaycastHit ray;
            const Vector3 dir = head - eye;
            ASSERT_TRUE(engine::Physics::Raycast(eye, dir, ray, dir.magnitude() + 0.5f, ContentLayers::RayMask()))
                << "the ray to the head hits nothing";
            ASSERT_TRUE(ray.collider);
            const Enemy* struck = ray.collider->GetComponentInParent<Enemy>();
            EXPECT_EQ(struck, enemy) << "the ray to the head first hits " << ray.collider->gameObject().name();
        }
        for (auto& spot : loc->enemyHideLocations) {
            ASSERT_TRUE(spot);
            EXPECT_NE(spot->GetComponent<EnemyHideLocation>(), nullptr);
            engine::NavMeshHit hit;
            EXPECT_TRUE(engine::NavMesh::SamplePosition(spot->position(), hit, kOnMesh))
                << "hiding spot " << spot->gameObject().name() << " of location " << li << " is off the mesh";
            // Alarmed enemies run there.
            for (auto& enemy : loc->enemies) {
                ASSERT_TRUE(engine::NavMesh::CalculatePath(enemy->transform().position(), spot->position(), path));
                EXPECT_EQ(path.status(), engine::NavMeshPathStatus::PathComplete)
                    << enemy->gameObject().name() << " cannot reach " << spot->gameObject().name();
            }
        }
    }
    // Switched on in cover with the stick at rest, the view limiter keeps the
    // authored camera direction.
    for (auto& ref : level->locations) {
        Location* loc = ref.get();
        ASSERT_TRUE(loc->rotateLimited);
        EXPECT_FALSE(loc->rotateLimited->enabled());
        const Vector3 before = loc->cameraLocation->forward();
        loc->rotateLimited->SetEnabled(true);
        StepFrames(2);
        EXPECT_GT(Vector3::Dot(before, loc->cameraLocation->forward()), 0.9999f) << loc->gameObject().name();
    }
    for (const auto& e : log().entries())
        if (e.level == engine::LogLevel::Error) ADD_FAILURE() << e.message;
}

// An arrow flies the drawn curve and stops at its last point, which lies at
// (sectionCount - 1) / sectionCount of maxDistance along the aim from the bow
// hand. An enemy standing or hiding beyond that can never be hit: the level
// cannot be won once it hides there.
TEST_P(LevelContentTest, EveryEnemyAndHidingSpotIsWithinTheArrowsReach) {
    // The hand is about this high above the fire point and this far from it.
    constexpr float kHandHeight = 1.4f;
    constexpr float kHandSlack = 0.5f;
    auto* player = engine::Instantiate<Player>(vellmark::content::RegisterPlayerTemplates().player);
    ASSERT_NE(player, nullptr);
    ASSERT_GT(player->sectionCount, 1);
    const float reach = static_cast<float>(player->maxDistance) * static_cast<float>(player->sectionCount - 1) /
                            static_cast<float>(player->sectionCount) -
                        kHandSlack;
    engine::Destroy(player->gameObject());

    GameLevel* level = BringUp(GetParam());
    ASSERT_NE(level, nullptr);
    for (const auto& loc : level->locations) {
        const Vector3 hand = loc->fireLocation->position() + Vector3(0, kHandHeight, 0);
        for (const auto& enemy : loc->enemies) {
            const Vector3 head = Head(*enemy);
            EXPECT_LE((head - hand).magnitude(), reach)
                << loc->gameObject().name() << ": " << enemy->gameObject().name() << " stands out of reach";
            // Any enemy of the location may run to any of its hiding spots.
            const Vector3 headAboveFeet = head - enemy->transform().position();
            for (const auto& spot : loc->enemyHideLocations)
                EXPECT_LE((spot->position() + headAboveFeet - hand).magnitude(), reach)
                    << loc->gameObject().name() << ": " << enemy->gameObject().name() << " hiding at ("
                    << spot->position().x << ", " << spot->position().z << ") is out of reach";
        }
    }
}

// Navigation boxes (what the mesh is built from) and scenery boxes (what
// collides) are written apart in a level file; they must describe the same
// world, or characters walk through walls and stand on air.
TEST_P(LevelContentTest, NavigationAndCollisionGeometryAgree) {
    const int index = GetParam();
    ContentLayers::Register();  // the file names its layers
    LevelFileResult file = LevelFile::Load(vellmark::content::LevelFilePath(index));
    ASSERT_TRUE(file) << file.error();
    const LevelData& data = *file;
    auto same = [](Vector3 a, Vector3 b) { return (a - b).magnitude() < 1e-4f; };
    for (const LevelNavBox& nav : data.navBoxes) {
        SCOPED_TRACE("navigation box " + nav.name);
        int matches = 0;
        for (const LevelSceneryBox& box : data.sceneryBoxes) {
            if (box.name != nav.name) continue;
            ++matches;
            EXPECT_TRUE(same(box.center, nav.center) && same(box.size, nav.size) && same(box.rotation, nav.rotation))
                << "its scenery box stands elsewhere";
        }
        EXPECT_EQ(matches, 1) << "no scenery box (or several) of this name";
    }
    for (const LevelSceneryBox& box : data.sceneryBoxes) {
        int matches = 0;
        for (const LevelNavBox& nav : data.navBoxes) matches += nav.name == box.name ? 1 : 0;
        EXPECT_EQ(matches, 1) << "scenery box " << box.name << " has no navigation box: the mesh runs through it";
    }

    // On the built level: wherever the route's straight lines turn, the mesh
    // is over a collider the characters stand on.
    GameLevel* level = BringUp(index);
    ASSERT_NE(level, nullptr);
    engine::NavMeshPath path;
    Vector3 from = level->playerSpawnPoint->position();
    for (const auto& loc : level->locations) {
        const Vector3 to = loc->moveLocation->position();
        ASSERT_TRUE(engine::NavMesh::CalculatePath(from, to, path));
        for (const Vector3& corner : path.corners()) {
            engine::RaycastHit ground;
            EXPECT_TRUE(engine::Physics::Raycast(corner + Vector3(0, 1, 0), Vector3(0, -1, 0), ground, 1.0f + kOnMesh,
                                                 ContentLayers::RayMask()))
                << "no collider under the mesh at (" << corner.x << ", " << corner.y << ", " << corner.z << ")";
        }
        from = to;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContentTest, ::testing::Range(0, vellmark::content::kLevelCount),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

// Records the location triggers its object stands in.
class TriggerProbe : public engine::MonoBehaviour {
public:
    Location* inside = nullptr;
    int stays = 0;
    void OnTriggerStay(engine::Collider& other) override {
        if (!other.gameObject().CompareTag("Location")) return;
        ++stays;
        inside = other.GetComponent<Location>();
    }
};

TEST_F(LevelBringUpFixture, PlayerLayerStandsInALocationTriggerAndSceneryDoesNot) {
    GameLevel* level = BringUp(3);
    ASSERT_NE(level, nullptr);
    Location* second = level->locations.at(1).get();
    auto& player = Create("Player");
    player.SetLayer(ContentLayers::Player);
    player.transform().SetPosition(second->moveLocation->position());
    auto& capsule = player.AddComponent<engine::CapsuleCollider>();
    capsule.SetCenter({0, 0.9f, 0});
    auto& probe = player.AddComponent<TriggerProbe>();
    // Scenery put on the spot does not count, whatever its tag.
    auto& crate = Create("Crate");
    crate.SetLayer(ContentLayers::Ground);
    crate.transform().SetPosition(second->transform().position() + Vector3(1, 0.5f, 0));
    auto& crateProbe = crate.AddComponent<TriggerProbe>();
    crate.AddComponent<engine::BoxCollider>();
    StepFrames(4);
    EXPECT_EQ(probe.inside, second);
    EXPECT_GT(probe.stays, 0);
    EXPECT_EQ(crateProbe.stays, 0);
}

// The game manager's own loading, on an authored level.
class AuthoredLevelInGameTest : public vellmark_test::GameFixture {};

TEST_F(AuthoredLevelInGameTest, GameManagerBringsTheStoredLevelUpAndPlacesThePlayer) {
    auto config = vellmark_test::TestConfiguration(0);
    config->_gameLevels = vellmark::content::LevelTemplates();
    engine::PlayerPrefs::SetInt("currentLevel", 7);
    vellmark_test::StartGameScene(*config);
    StepFrames(8);

    LevelFileResult file = LevelFile::Load(vellmark::content::LevelFilePath(7));
    ASSERT_TRUE(file) << file.error();
    GameManager* gm = GameManager::instance();
    ASSERT_NE(gm, nullptr);
    GameLevel* level = gm->currentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->gameObject().name(), "Level 07");
    EXPECT_EQ(level->money, file->money);
    EXPECT_EQ(level->bonus, file->bonus);
    EXPECT_TRUE(level->Environment->activeSelf());
    EXPECT_TRUE(level->Game->activeSelf());
    ASSERT_EQ(level->locations.size(), file->locations.size());
    ASSERT_NE(gm->player.get(), nullptr);
    EXPECT_EQ(gm->player->transform().position(), file->playerSpawnPoint.position);
    // The mesh the manager built carries the walk to the first location.
    engine::NavMeshPath path;
    ASSERT_TRUE(engine::NavMesh::CalculatePath(gm->player->transform().position(),
                                               level->locations[0]->moveLocation->position(), path));
    EXPECT_EQ(path.status(), engine::NavMeshPathStatus::PathComplete);
    for (auto& loc : level->locations)
        for (auto& enemy : loc->enemies) EXPECT_EQ(enemy->location.get(), loc.get());
    EXPECT_FALSE(log().Contains(engine::LogLevel::Error, "Level"));
    EXPECT_FALSE(log().Contains(engine::LogLevel::Error, "NavMesh"));
}

// What makes a level harder, counted from the files.
struct Difficulty {
    int enemies = 0, idle = 0, patrols = 0, helmets = 0, rifles = 0, attackers = 0;
};

Difficulty Count(const LevelData& d) {
    Difficulty c;
    for (const auto& l : d.locations)
        for (const auto& e : l.enemies) {
            ++c.enemies;
            c.idle += e.behaviourType == EnemyBehaviourType::Idle;
            c.patrols += e.behaviourType == EnemyBehaviourType::Patrol;
            c.helmets += e.helmeted;
            c.rifles += e.weaponType == WeaponType::Rifle;
            c.attackers += e.behaviourType == EnemyBehaviourType::Attack;
        }
    return c;
}

TEST(LevelDifficulty, GrowsFromFewIdleEnemiesToAttackers) {
    vellmark::content::ContentLayers::Register();
    std::vector<Difficulty> levels;
    for (int i = 0; i < vellmark::content::kLevelCount; ++i) {
        LevelFileResult r = LevelFile::Load(vellmark::content::LevelFilePath(i));
        ASSERT_TRUE(r) << r.error();
        levels.push_back(Count(*r));
    }
    // The first levels teach the bow on enemies that stand still.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(levels[i].patrols, 0) << "level " << i;
        EXPECT_EQ(levels[i].helmets, 0) << "level " << i;
        EXPECT_EQ(levels[i].rifles, 0) << "level " << i;
        EXPECT_EQ(levels[i].attackers, 0) << "level " << i;
    }
    EXPECT_LE(levels[0].enemies, 3);
    EXPECT_EQ(levels[0].idle, levels[0].enemies);
    // Patrols, then helmets, then rifles come in; the last levels have attackers.
    auto first = [&](int Difficulty::*what) {
        for (int i = 0; i < vellmark::content::kLevelCount; ++i)
            if (levels[i].*what > 0) return i;
        return vellmark::content::kLevelCount;
    };
    EXPECT_LT(first(&Difficulty::patrols), first(&Difficulty::helmets));
    EXPECT_LT(first(&Difficulty::helmets), first(&Difficulty::rifles));
    EXPECT_LT(first(&Difficulty::rifles), first(&Difficulty::attackers));
    for (int i = 15; i < vellmark::content::kLevelCount; ++i) EXPECT_GT(levels[i].attackers, 0) << "level " << i;
    // More enemies to clear the further one goes.
    int early = 0, late = 0;
    for (int i = 0; i < 5; ++i) early += levels[i].enemies;
    for (int i = 15; i < 20; ++i) late += levels[i].enemies;
    EXPECT_GT(late, 2 * early);
}

}  // namespace
