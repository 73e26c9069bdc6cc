#pragma once
// A level as authored in content/levels/level_NN.json, read and checked into
// plain data. Every problem is reported as "<file>: <field path>: <what>", e.g.
//   content/levels/level_03.json: locations[1].enemies[2].behaviourType: "Sneak" is not a behaviour
// and nothing of a level that has a problem is used.
//
// The file (all positions in world space, rotations as Euler angles in degrees):
//   name, money, bonus, playerSpawnPoint {position, rotation}
//   navMesh    { surfaces [{name, agentRadius, agentHeight, agentClimb, agentSlope, cellSize,
//                           cellHeight}],
//                boxes [{name, center, size, rotation?, surface?}] }   surface: a surface's
//                name, needed only when there are several surfaces
//                At most 4 surfaces; cellSize 0.05 to 1.333 m. The build is bounded: each
//                surface's grid plus the cells under its boxes, 1,000,000 cells in all.
//                Surfaces are built in tiles of 64 cells with the layer partition.
//   environment{ boxes [{name, center, size, rotation?, surfaceType, layer}] }
//   zones      [{center, size, zoneType}]
//   stairs     [{center, size}]?   volumes over stairs and ramps: while the player walks
//                inside one the follow camera rises higher behind it (the steps themselves are
//                navMesh and environment boxes)
//   locations  [{name, position, rotation?, locationType, moveLocation, coverLocation,
//                fireLocation, view (poses; the view's facing is the centre of the range the
//                joystick turns it in), cameraLocation {localPosition} (a child of the view
//                that looks at it), trigger {center (relative to the location), size},
//                enemies [...]?, enemyHideLocations [{position, rotation?, locationType}]?}]
//   enemy      {name, position, rotation?, behaviourType, enemyType, weaponType, helmeted,
//               isKneeling, walkDistance, walkWaitTime, health, damage, headIndex, bodyIndex}
// Members not listed here are refused (a misspelt name would otherwise read as absent).
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/platform/Result.h"
#include "gameplay/common/EnemyBehaviourType.h"
#include "gameplay/common/EnemyType.h"
#include "gameplay/common/SurfaceType.h"
#include "gameplay/common/WeaponType.h"
#include "gameplay/common/ZoneType.h"
#include "gameplay/common/LocationType.h"

namespace Vellmark {

struct LevelPose {
    engine::Vector3 position;
    engine::Vector3 rotation;  // Euler angles, degrees
};

struct LevelNavSurface {
    std::string name;
    engine::NavMeshBuildSettings settings;
};

// Walkable geometry for navigation only (no physics).
struct LevelNavBox {
    std::string name;
    engine::Vector3 center, size, rotation;
    int surface = 0;  // index into LevelData::navSurfaces
};

// Static scenery with a collider.
struct LevelSceneryBox {
    std::string name;
    engine::Vector3 center, size, rotation;
    SurfaceType surfaceType = SurfaceType::Null;
    int layer = 0;  // resolved from the layer's name
};

struct LevelZone {
    engine::Vector3 center, size;
    ZoneType zoneType = ZoneType::WalkZone;
};

// A stair or ramp volume (a trigger).
struct LevelStairs {
    engine::Vector3 center, size;
};

struct LevelEnemy {
    std::string name;
    LevelPose pose;
    EnemyBehaviourType behaviourType = EnemyBehaviourType::Idle;
    EnemyType enemyType = EnemyType::Suit;
    WeaponType weaponType = WeaponType::Gun;
    bool helmeted = false;
    bool isKneeling = false;
    int walkDistance = 0;
    float walkWaitTime = 0;
    int health = 100;
    int damage = 10;
    int headIndex = 0;
    int bodyIndex = 0;

    bool sitting() const {
        return behaviourType == EnemyBehaviourType::SittingTalking ||
               behaviourType == EnemyBehaviourType::SittingTalking2 ||
               behaviourType == EnemyBehaviourType::SittingIdle;
    }
    // Height of the head above the feet: lower when sitting or kneeling.
    float headHeight() const { return sitting() || isKneeling ? 1.1f : 1.65f; }
};

struct LevelHideSpot {
    LevelPose pose;
    LocationType locationType = LocationType::LeftCorner;
};

struct LevelLocation {
    std::string name;
    LevelPose pose;
    LocationType locationType = LocationType::LeftCorner;
    LevelPose moveLocation, coverLocation, fireLocation, view;
    engine::Vector3 cameraLocalPosition;
    engine::Vector3 triggerCenter, triggerSize;  // center relative to the location
    std::vector<LevelEnemy> enemies;
    std::vector<LevelHideSpot> enemyHideLocations;
};

struct LevelData {
    std::string name;
    int money = 0;
    int bonus = 0;
    LevelPose playerSpawnPoint;
    std::vector<LevelNavSurface> navSurfaces;
    std::vector<LevelNavBox> navBoxes;
    std::vector<LevelSceneryBox> sceneryBoxes;
    std::vector<LevelZone> zones;
    std::vector<LevelStairs> stairs;
    std::vector<LevelLocation> locations;
};

// The level, or "<file>: <field>: <what>".
using LevelFileResult = engine::Result<LevelData>;

class LevelFile {
public:
    // Level files are small; anything larger is refused before parsing.
    static constexpr std::size_t kMaxBytes = 1024u * 1024u;

    // `fileName` only names the file in errors. Layer names are looked up in the layer
    // table, so the content's layers must be named first.
    static LevelFileResult Parse(std::string_view text, std::string_view fileName);
    static LevelFileResult Load(const std::string& path);
};

}  // namespace Vellmark
