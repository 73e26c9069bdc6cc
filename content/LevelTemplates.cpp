/*
 * Turns level files into templates and templates into level objects. RegisterLevelTemplate loads a
 * file into a LevelData that its builder keeps, and instantiating the template runs BuildLevel on
 * that data without reading the file again. BuildLevel makes the spawn point and then three
 * inactive parts, for navigation, scenery and gameplay, and gives GameLevel pointers to what it
 * made. The helpers rely on that order: a part is switched off before anything goes into it, and
 * navigation surfaces exist before the boxes that belong to them.
 */
#include "content/LevelTemplates.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "content/ContentLayers.h"
#include "content/HudTemplates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSourceMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/AudioClip.h"
#include "engine/render/AudioSource.h"
#include "engine/platform/Log.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/hud/EnemyText.h"
#include "gameplay/common/EnumNames.h"
#include "gameplay/input/RotateLimited.h"
#include "gameplay/common/Surface.h"
#include "gameplay/levels/EnemyHideLocation.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/Location.h"
#include "gameplay/camera/StairCameraCorrector.h"
#include "gameplay/player/Zone.h"

#ifndef VELLMARK_CONTENT_DIR
// Used when the build does not define the folder. Being relative, it is resolved against the
// working directory.
#define VELLMARK_CONTENT_DIR "content"
#endif

namespace vellmark::content {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Vellmark::LevelData;

// Size of the enemies' agents. The navigation meshes are built with the settings from the level
// file instead, so a change here has to be matched there.
constexpr float kAgentRadius = 0.4f;
constexpr float kAgentHeight = 1.8f;

// Sets the world pose, so poses in a level file are read in world space whatever the parent. The
// object must already have its final parent.
void Place(GameObject& go, const Vellmark::LevelPose& pose) {
    go.transform().SetPositionAndRotation(pose.position, Quaternion::Euler(pose.rotation));
}
void Place(GameObject& go, Vector3 position, Vector3 euler) {
    go.transform().SetPositionAndRotation(position, Quaternion::Euler(euler));
}

// A closed box of `size` round the object's origin, faces outward.
engine::Mesh BoxMesh(Vector3 size) {
    // Bits 0, 1 and 2 of a corner's number choose +x, +y and +z. For a size of (2, 4, 6), corner 5
    // is binary 101 and lies at (1, -2, 3).
    engine::Mesh mesh;
    const Vector3 h = size * 0.5f;
    for (int i = 0; i < 8; ++i)
        mesh.vertices.push_back({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
    // Corners of each face, in order round it.
    static constexpr std::array<std::array<std::uint32_t, 4>, 6> kFaces{{
        {0, 2, 6, 4}, {1, 5, 7, 3},  // -x, +x
        {0, 4, 5, 1}, {2, 3, 7, 6},  // -y, +y
        {0, 1, 3, 2}, {4, 6, 7, 5},  // -z, +z
    }};
    for (const auto& f : kFaces)
        for (const auto& tri : {std::array<std::uint32_t, 3>{f[0], f[1], f[2]}, {f[0], f[2], f[3]}}) {
            // Makes the winding face outward whatever order the table gives. The box surrounds the
            // origin, so the sum of a triangle's corners points out of its face, and a normal
            // against it means b and c must swap. With half sizes of 1, triangle 0, 2, 6 has the
            // normal (4, 0, 0) and the sum (-3, 1, -1); the product is -12, so it becomes 0, 6, 2.
            // This holds only for a box centred on the origin.
            std::uint32_t a = tri[0], b = tri[1], c = tri[2];
            const Vector3 va = mesh.vertices[a], vb = mesh.vertices[b], vc = mesh.vertices[c];
            if (Vector3::Dot(Vector3::Cross(vb - va, vc - va), va + vb + vc) < 0) std::swap(b, c);
            mesh.indices.insert(mesh.indices.end(), {a, b, c});
        }
    return mesh;
}

// A function's static exists from its first use, so the folder can be set at any point of
// start-up. BuildNavigation reads it for each surface, so a new folder counts for levels built
// afterwards.
std::string& CacheFolder() {
    static std::string folder;
    return folder;
}

// Makes all surfaces first, in the data's order, because each box names its surface by index and
// becomes that surface's child.
void BuildNavigation(const LevelData& d, GameObject& nav, Vellmark::GameLevel& level) {
    std::vector<GameObject*> surfaces;
    for (const auto& s : d.navSurfaces) {
        GameObject& go = GameObject::Create(s.name, nav);
        go.SetLayer(ContentLayers::NavMesh);
        auto& surface = go.AddComponent<engine::NavMeshSurface>();
        surface.SetBuildSettings(s.settings);
        // Together these three settings limit a surface to source meshes on the navigation layer
        // among its own children. Scenery colliders and the boxes of other surfaces therefore stay
        // out of its mesh.
        surface.SetLayerMask(engine::LayerMask::Layer(ContentLayers::NavMesh));
        surface.SetCollectObjects(engine::CollectObjects::Children);
        surface.SetUseGeometry(engine::NavMeshCollectGeometry::SourceMeshes);
        surface.SetCacheFolder(CacheFolder());
        level.navMeshSurfaces.emplace_back(&surface);
        surfaces.push_back(&go);
    }
    for (const auto& b : d.navBoxes) {
        // The index counts from 0 in d.navSurfaces and is not checked here, so it must be in range
        // when the data arrives.
        GameObject& go = GameObject::Create(b.name, *surfaces[static_cast<std::size_t>(b.surface)]);
        go.SetLayer(ContentLayers::NavMesh);
        Place(go, b.center, b.rotation);
        go.AddComponent<engine::NavMeshSourceMesh>().SetMesh(BoxMesh(b.size));
    }
}

// The file gives the collider's full size, not half of it, and the box is centred on the object.
// The layer and the surface type are taken from the data per box.
void BuildEnvironment(const LevelData& d, GameObject& env) {
    for (const auto& b : d.sceneryBoxes) {
        GameObject& go = GameObject::Create(b.name, env);
        go.SetLayer(b.layer);
        Place(go, b.center, b.rotation);
        go.AddComponent<engine::BoxCollider>().SetSize(b.size);
        go.AddComponent<Vellmark::Surface>().surfaceType = b.surfaceType;
    }
}

// The centre is an offset inside the object. The callers in BuildLevel pass zero and move the
// object itself, so that its transform marks the middle of the volume.
GameObject& TriggerBox(std::string_view name, GameObject& parent, Vector3 center, Vector3 size) {
    GameObject& go = GameObject::Create(name, parent);
    go.SetLayer(ContentLayers::Trigger);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.SetCenter(center);
    box.SetSize(size);
    box.SetIsTrigger(true);
    return go;
}

// Copies the authored values into a new Enemy and adds the agent, audio source and text it refers
// to.
Vellmark::Enemy& BuildEnemy(const Vellmark::LevelEnemy& e, GameObject& parent) {
    GameObject& go = GameObject::Create(e.name, parent);
    go.SetTag("Enemy");
    go.SetLayer(ContentLayers::Enemy);
    Place(go, e.pose);
    auto& enemy = go.AddComponent<Vellmark::Enemy>();
    enemy.behaviourType = e.behaviourType;
    enemy.enemyType = e.enemyType;
    enemy.weaponType = e.weaponType;
    enemy.helmeted = e.helmeted;
    enemy.isKneeling = e.isKneeling;
    enemy.walkDistance = e.walkDistance;
    enemy.walkWaitTime = e.walkWaitTime;
    enemy.health = e.health;
    // The file has one health value, so an enemy starts at full health.
    enemy.maxHealth = e.health;
    enemy.damage = e.damage;
    enemy.headIndex = e.headIndex;
    enemy.bodyIndex = e.bodyIndex;
    // The agent waits, disabled, until the enemy first moves.
    auto& agent = go.AddComponent<engine::NavMeshAgent>();
    agent.SetRadius(kAgentRadius);
    agent.SetHeight(kAgentHeight);
    agent.SetEnabled(false);
    enemy.agent = &agent;
    auto& audio = go.AddComponent<engine::AudioSource>();
    audio.SetPlayOnAwake(false);
    enemy.audioSource = &audio;
    // The clip lists are made once, with the first enemy, and every enemy is given the same ones.
    static const Vellmark::Enemy::Clips hits{engine::AudioClip::Create("Enemy hit 1", 0.5f),
                                            engine::AudioClip::Create("Enemy hit 2", 0.5f)};
    static const Vellmark::Enemy::Clips deaths{engine::AudioClip::Create("Enemy death 1", 1.0f),
                                              engine::AudioClip::Create("Enemy death 2", 1.0f)};
    static const Vellmark::Enemy::Clips headshots{engine::AudioClip::Create("Enemy headshot", 0.8f)};
    enemy.hitSounds = hits;
    enemy.deathSounds = deaths;
    enemy.headshotSounds = headshots;

    // Its body, weapon and helmet come from the pools on its first frame; the
    // text above it is its own.
    if (GameObject* text = engine::Instantiate(RegisterHudTemplates().enemyText, &go.transform()))
        enemy.enemyText = text->GetComponent<EnemyText>();
    return enemy;
}

// Builds one location with its trigger, its marker points, the camera rig and the enemies, then
// adds it to the level's list. Locations end up in the order of the level data.
void BuildLocation(const Vellmark::LevelLocation& l, GameObject& game, Vellmark::GameLevel& level) {
    GameObject& go = GameObject::Create(l.name, game);
    Place(go, l.pose);
    // The player notes the location whose trigger it walks through: the trigger
    // and the Location share this object.
    go.SetTag("Location");
    go.SetLayer(ContentLayers::Trigger);
    auto& trigger = go.AddComponent<engine::BoxCollider>();
    trigger.SetCenter(l.triggerCenter);
    trigger.SetSize(l.triggerSize);
    trigger.SetIsTrigger(true);
    auto& location = go.AddComponent<Vellmark::Location>();
    location.locationType = l.locationType;

    // Makes a named child at an authored world pose. The returned reference belongs to that child,
    // so its address can be stored in the location.
    auto point = [&go](std::string_view name, const Vellmark::LevelPose& pose) -> engine::Transform& {
        GameObject& p = GameObject::Create(name, go);
        Place(p, pose);
        return p.transform();
    };
    location.moveLocation = &point("MoveLocation", l.moveLocation);
    location.coverLocation = &point("CoverLocation", l.coverLocation);
    location.fireLocation = &point("FireLocation", l.fireLocation);
    // The limiter sets its object's local rotation from the stick alone, so it
    // turns a pivot inside the authored view: the view's facing stays the
    // centre of its range. The player switches it on in cover.
    engine::Transform& view = point("View", l.view);
    // The pivot gets no pose of its own and so sits exactly on the view.
    GameObject& pivot = GameObject::Create("Pivot", view.gameObject());
    auto& limiter = pivot.AddComponent<RotateLimited>();
    limiter.SetEnabled(false);
    location.rotateLimited = &limiter;
    GameObject& camera = GameObject::Create("CameraLocation", pivot);
    // The position has to be set before LookAt, which turns the camera from where it stands
    // towards the pivot. As the camera is the pivot's child, turning the pivot then swings it
    // round that point, still facing it.
    camera.transform().SetLocalPosition(l.cameraLocalPosition);
    camera.transform().LookAt(pivot.transform().position());
    location.cameraLocation = &camera.transform();

    // The enemies exist before the location wakes, so its Awake links them.
    GameObject& enemies = GameObject::Create("Enemies", go);
    for (const auto& e : l.enemies) location.enemies.emplace_back(&BuildEnemy(e, enemies));
    GameObject& hides = GameObject::Create("EnemyHideLocations", go);
    int n = 0;
    for (const auto& h : l.enemyHideLocations) {
        GameObject& spot = GameObject::Create("HideLocation " + std::to_string(++n), hides);
        Place(spot, h.pose);
        spot.AddComponent<EnemyHideLocation>().locationType = h.locationType;
        location.enemyHideLocations.emplace_back(&spot.transform());
    }
    level.locations.emplace_back(&location);
}

// Switched off before it has children, so that components added below do not wake while their
// fields are still being filled.
GameObject& Part(std::string_view name, GameObject& root) {
    GameObject& go = GameObject::Create(name, root);
    go.SetActive(false);
    return go;
}

}  // namespace

void SetNavMeshCacheFolder(std::string folder) { CacheFolder() = std::move(folder); }
const std::string& NavMeshCacheFolder() { return CacheFolder(); }

// Read from the environment on every call. A variable that is set but empty counts as not set;
// otherwise the paths would begin at the root, as in "/levels/level_07.json".
std::string ContentDirectory() {
    const char* env = std::getenv("VELLMARK_CONTENT_DIR");
    return env != nullptr && *env != '\0' ? std::string(env) : std::string(VELLMARK_CONTENT_DIR);
}

std::string LevelFilePath(int index) {
    char file[32];
    // Pads to two digits, so 7 gives "levels/level_07.json". The longest int takes 11 characters,
    // which makes 29 and the terminator, within the 32.
    std::snprintf(file, sizeof file, "levels/level_%02d.json", index);
    return ContentDirectory() + "/" + file;
}

std::string LevelTemplateName(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "Level %02d", index);
    return name;
}

// Fills the given root, which should not hold a GameLevel yet. The data is only read, so one
// LevelData can serve many instances.
void BuildLevel(const LevelData& d, GameObject& root) {
    auto& level = root.AddComponent<Vellmark::GameLevel>();
    level.money = d.money;
    level.bonus = d.bonus;
    GameObject& spawn = GameObject::Create("PlayerSpawnPoint", root);
    Place(spawn, d.playerSpawnPoint);
    level.playerSpawnPoint = &spawn.transform();

    GameObject& nav = Part("NavMesh", root);
    nav.SetLayer(ContentLayers::NavMesh);
    BuildNavigation(d, nav, level);
    GameObject& env = Part("Environment", root);
    BuildEnvironment(d, env);
    GameObject& game = Part("Game", root);
    for (const auto& z : d.zones) {
        // The zone's type becomes part of the object's name, which tells the zones apart in the
        // hierarchy.
        GameObject& zone = TriggerBox("Zone " + std::string(Vellmark::EnumName(z.zoneType)), game, {}, z.size);
        zone.transform().SetPosition(z.center);
        zone.AddComponent<Vellmark::Zone>().zoneType = z.zoneType;
    }
    for (const auto& st : d.stairs) {
        GameObject& volume = TriggerBox("Stairs", game, {}, st.size);
        volume.transform().SetPosition(st.center);
        volume.AddComponent<Vellmark::StairCameraCorrector>();
    }
    for (const auto& l : d.locations) BuildLocation(l, game, level);
    // All three parts are handed over still inactive; nothing here switches them on.
    level.NavMesh = &nav;
    level.Environment = &env;
    level.Game = &game;
}

engine::Template RegisterLevelTemplate(std::string_view name, const std::string& path) {
    ContentLayers::Register();  // level files name the content's layers
    Vellmark::LevelFileResult file = Vellmark::LevelFile::Load(path);
    if (!file) {
        engine::Debug::LogError(file.error());
        // A failed file still yields a template, so the list keeps its length and level 7 stays at
        // index 7. The lambda holds its own copy of the message because the load result ends with
        // this function.
        return engine::Templates::Register(name, [error = file.error()](GameObject&) {
            throw std::runtime_error(error);
        });
    }
    // The builder outlives this call, so it shares ownership of the data. Copies of the lambda
    // then share one LevelData instead of duplicating the level, and const keeps one instance from
    // changing the next.
    auto level = std::make_shared<const LevelData>(std::move(file).value());
    return engine::Templates::Register(name, [level](GameObject& root) { BuildLevel(*level, root); });
}

std::vector<engine::Template> RegisterLevelTemplates() {
    std::vector<engine::Template> out;
    out.reserve(kLevelCount);
    for (int i = 0; i < kLevelCount; ++i) out.push_back(RegisterLevelTemplate(LevelTemplateName(i), LevelFilePath(i)));
    return out;
}

// Keeps the first result for the life of the process. Level files or a content folder changed
// after the first call are not picked up here.
const std::vector<engine::Template>& LevelTemplates() {
    static const std::vector<engine::Template> templates = RegisterLevelTemplates();
    return templates;
}

}  // namespace vellmark::content
