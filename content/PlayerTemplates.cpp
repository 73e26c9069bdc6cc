/*
 * Builds the player character in code and registers that build as the template named Player.
 * BuildPlayer equips the root with its agent, capsule, line and gameplay components, then passes
 * the Player component to BuildModel and BuildBow, which hang child objects below the root and
 * write pointers to what they made back into it. The Player component therefore has to exist
 * before those two run. Controllers, sound lists and the hit material are function statics, made
 * on first use and shared by later builds, while the objects and the miss points are made anew
 * each time.
 */
#include "content/PlayerTemplates.h"

#include <memory>
#include <string>

#include "content/ContentLayers.h"
#include "content/LevelTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Mesh.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Log.h"
#include "engine/render/AudioClip.h"
#include "engine/render/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/LineRenderer.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerModel.h"
#include "gameplay/player/PlayerMovement.h"
#include "gameplay/player/PlayerShooting.h"
#include "gameplay/player/PlayerStateBehaviours.h"
#include "gameplay/player/Rotation.h"
#include "gameplay/weapons/Bow.h"

namespace vellmark::content {
namespace {

using engine::GameObject;
using engine::Vector3;

// Navigation plans with this radius while the capsule below has 0.3, which leaves 0.1 between the
// collider and the rim of the agent.
constexpr float kAgentRadius = 0.4f;
// Shared by the agent and the capsule, so one change keeps both at the same height.
constexpr float kAgentHeight = 1.8f;

// A controller from content/animators; none (logged) when the file is bad,
// so the character stands still rather than the game failing.
engine::AnimatorControllerAsset Controller(const char* file) {
    auto result = engine::AnimatorControllerLoader::FromFile(ContentDirectory() + "/animators/" + file);
    if (!result) return nullptr;
    return std::move(result).value();
}

// Loads on the first call and keeps the result for the process. A failed load is kept as well: the
// null asset is returned from then on and the file is not tried again.
const engine::AnimatorControllerAsset& PlayerController() {
    static const engine::AnimatorControllerAsset c = [] {
        // Runs ahead of the load inside the same one-time initialiser, so the behaviours are
        // registered by the time the controller file is read.
        Vellmark::RegisterPlayerStateBehaviours();
        return Controller("player.json");
    }();
    return c;
}

const engine::AnimatorControllerAsset& BowController() {
    static const engine::AnimatorControllerAsset c = Controller("bow.json");
    return c;
}

// Names the clips by the stem and a number counted from 1: Clips("PlayerHit", 3, 0.4f) gives
// PlayerHit1, PlayerHit2 and PlayerHit3 of 0.4 s each. A count of zero gives an empty list.
Vellmark::Player::AudioClips Clips(const char* stem, int count, float seconds) {
    Vellmark::Player::AudioClips clips;
    for (int i = 1; i <= count; ++i)
        clips.push_back(std::make_shared<engine::AudioClip>(std::string(stem) + std::to_string(i), seconds));
    return clips;
}

// Miss points of enemy shots: a ring of offsets round the character, a little
// above and below its chest, never on it.
std::shared_ptr<const engine::Mesh> MissPoints() {
    // The mesh serves as a list of points: it gets vertices but no triangles.
    auto mesh = std::make_shared<engine::Mesh>();
    for (int i = 0; i < 12; ++i) {
        // Twelve steps of 30 degrees close the circle. Even points lie 1.2 out and odd ones 0.9,
        // while the height cycles through -0.2, 0.15 and 0.5; i = 4 gives 120 degrees, radius 1.2
        // and height 0.15. The smaller radius decides how close a point comes to the character.
        const float a = static_cast<float>(i) * 30.0f * engine::Mathf::Deg2Rad;
        const float r = (i % 2 == 0) ? 1.2f : 0.9f;
        mesh->vertices.push_back({std::cos(a) * r, (i % 3) * 0.35f - 0.2f, std::sin(a) * r});
    }
    return mesh;
}

// Makes an empty child that marks a place and returns its transform, which moves along with the
// parent.
engine::Transform& Point(std::string_view name, GameObject& parent, Vector3 localPosition) {
    GameObject& go = GameObject::Create(name, parent);
    go.transform().SetLocalPosition(localPosition);
    return go.transform();
}

// One ragdoll part: kinematic until death, on the player's layer.
engine::Rigidbody& Bone(std::string_view name, GameObject& parent, Vector3 localPosition, Vector3 size,
                        float mass) {
    GameObject& go = GameObject::Create(name, parent);
    go.SetLayer(ContentLayers::Player);
    go.transform().SetLocalPosition(localPosition);
    go.AddComponent<engine::BoxCollider>().SetSize(size);
    auto& body = go.AddComponent<engine::Rigidbody>();
    body.SetMass(mass);
    // A kinematic body follows its transform, so physics does not pull the bones out of the
    // animated pose.
    body.SetIsKinematic(true);
    return body;
}

// The joint sits on the child and points at the parent body. The anchor is in the child's own
// space, so callers name the end of the child's box that meets the parent: a leg 0.8 tall hangs
// from y = 0.4, its top.
void Joint(engine::Rigidbody& child, engine::Rigidbody& parent, Vector3 anchor) {
    auto& joint = child.gameObject().AddComponent<engine::CharacterJoint>();
    joint.SetConnectedBody(&parent);
    joint.SetAnchor(anchor);
    joint.SetAxis(Vector3::up());
}

// Bones are nested objects, so their positions add up: hips at 1.0, chest at 1.0 + 0.38 = 1.38 and
// the legs centred at 1.0 - 0.5 = 0.5 above the model's origin. Moving the hips moves the whole
// body.
void BuildModel(GameObject& root, Vellmark::Player& player) {
    GameObject& model = GameObject::Create("Model", root);
    auto& animator = model.AddComponent<engine::Animator>(PlayerController());
    auto& m = model.AddComponent<Vellmark::PlayerModel>();
    m.animator = &animator;
    auto& aim = model.AddComponent<Vellmark::Rotation>();
    // Starts switched off; the model keeps a pointer to it through which it can be enabled.
    aim.SetEnabled(false);
    m.aimRotation = &aim;

    engine::Rigidbody& hips = Bone("Hips", model, {0, 1.0f, 0}, {0.36f, 0.25f, 0.22f}, 12.0f);
    engine::Rigidbody& chest = Bone("Chest", hips.gameObject(), {0, 0.38f, 0}, {0.42f, 0.45f, 0.24f}, 15.0f);
    engine::Rigidbody& head = Bone("Head", chest.gameObject(), {0, 0.42f, 0}, {0.22f, 0.26f, 0.24f}, 5.0f);
    engine::Rigidbody& legL = Bone("Leg.L", hips.gameObject(), {-0.12f, -0.5f, 0}, {0.15f, 0.8f, 0.15f}, 8.0f);
    engine::Rigidbody& legR = Bone("Leg.R", hips.gameObject(), {0.12f, -0.5f, 0}, {0.15f, 0.8f, 0.15f}, 8.0f);
    // Each bone except the hips is joined to the bone it is nested under, which leaves the hips as
    // the free root of the ragdoll.
    Joint(chest, hips, {0, -0.22f, 0});
    Joint(head, chest, {0, -0.13f, 0});
    Joint(legL, hips, {0, 0.4f, 0});
    Joint(legR, hips, {0, 0.4f, 0});
    // A bone added above must join this list too, or code that goes through the list will miss it.
    m.rigidbodies = {&hips, &chest, &head, &legL, &legR};
    // The head, the hands and the bow and arrow points all hang below the chest, so turning this
    // one bone carries them along.
    m.boneToRotate = &chest.transform();

    engine::Transform& handL = Point("Hand.L", chest.gameObject(), {-0.3f, 0.0f, 0.35f});
    engine::Transform& handR = Point("Hand.R", chest.gameObject(), {0.3f, 0.0f, 0.35f});
    m.handLeft = &handL;
    m.handRight = &handR;
    m.bowBackLocation = &Point("BowBack", chest.gameObject(), {0, 0.05f, -0.18f});
    m.bowLeftHandLocation = &Point("BowLeftHand", handL.gameObject(), {0, 0, 0.05f});
    m.bowRightHandLocation = &Point("BowRightHand", handR.gameObject(), {0, 0, 0.05f});
    m.arrowLocationLeft = &Point("ArrowLeft", handL.gameObject(), {0.05f, 0, 0.1f});
    m.arrowLocationRight = &Point("ArrowRight", handR.gameObject(), {-0.05f, 0, 0.1f});
    engine::Transform& guide = Point("AimGuide", model, {0, 1.45f, 0});
    m.newAimDirection = &guide;
    // Lies exactly on the first guide as its child, so it follows that guide yet can be turned on
    // its own.
    m.newAimDirection2 = &Point("AimGuide2", guide.gameObject(), {0, 0, 0});
    player.playerModel = &m;
}

// The bow hangs from the root rather than from a hand; the places for it on the back and in the
// hands are the points BuildModel stores in the model.
void BuildBow(GameObject& root, Vellmark::Player& player) {
    GameObject& go = GameObject::Create("Bow", root);
    go.AddComponent<engine::Animator>(BowController());
    go.AddComponent<engine::AudioSource>().SetPlayOnAwake(false);
    // Two body hits or one headshot bring down an enemy of 100.
    auto& bow = go.AddComponent<Vellmark::Bow>();
    bow.damage = 50;
    player.bows.emplace_back(&bow);
}

void BuildPlayer(GameObject& root) {
    root.SetTag("Player");
    root.SetLayer(ContentLayers::Player);
    // Ragdoll parts neither push one another nor the character's own capsule.
    engine::Physics::IgnoreLayerCollision(ContentLayers::Player, ContentLayers::Player);

    // Off until the first walk: Init places the character first.
    auto& agent = root.AddComponent<engine::NavMeshAgent>();
    agent.SetRadius(kAgentRadius);
    agent.SetHeight(kAgentHeight);
    agent.SetSpeed(3.0f);
    agent.SetAcceleration(8.0f);
    agent.SetAngularSpeed(360.0f);
    agent.SetStoppingDistance(0.2f);
    agent.SetEnabled(false);
    auto& audio = root.AddComponent<engine::AudioSource>();
    audio.SetPlayOnAwake(false);
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(kAgentHeight);
    // Centred at half its height, the capsule spans 0 to 1.8, so the root's origin lies at the
    // feet.
    capsule.SetCenter({0, kAgentHeight * 0.5f, 0});
    auto& line = root.AddComponent<engine::LineRenderer>();
    // The line's points are world positions, so the curve does not shift when the character moves
    // or turns.
    line.SetUseWorldSpace(true);
    line.SetStartWidth(0.03f);
    line.SetEnabled(false);

    auto& player = root.AddComponent<Vellmark::Player>();
    auto& walker = root.AddComponent<Vellmark::PlayerMovement>();
    root.AddComponent<Vellmark::PlayerShooting>();
    player.playerMovement = &walker;
    player.agent = &agent;
    player.audioSource = &audio;
    player.collider = &capsule;
    player.lineRenderer = &line;
    player.maxHealth = 100;
    player.health = 100;
    player.mesh = MissPoints();
    // Made during the first build and kept, so later builds hand out these lists instead of making
    // new clips.
    static const Vellmark::Player::AudioClips hit = Clips("PlayerHit", 3, 0.4f);
    static const Vellmark::Player::AudioClips death = Clips("PlayerDeath", 2, 1.2f);
    static const Vellmark::Player::AudioClips launch = Clips("ArrowLaunch", 3, 0.3f);
    static const Vellmark::Player::AudioClips load = Clips("ArrowLoad", 2, 0.3f);
    player.hitAudioClips = hit;
    player.deathAudioClips = death;
    player.arrowLaunchAudioClips = launch;
    player.arrowLoadAudioClips = load;
    // The trajectory and the flight test everything an arrow can strike.
    player.layerMaskToIgnore = ~ContentLayers::RayMask() | engine::LayerMask::Layer(ContentLayers::Player);
    // The level's enemies stand 12 to 26 m from the fire points and hide no
    // farther than 29.5 m from the bow hand; the curve's last point, where an
    // arrow that meets nothing stops, lies at fifteen sixteenths of this (30 m).
    player.maxDistance = 32;
    // Tied to maxDistance: 32 m in 16 sections is 2 m each, and fifteen of them make the 30 m
    // above. Changing either number moves the end of the curve.
    player.sectionCount = 16;
    static const auto hitMarkerMaterial = engine::Material::Create("HitMarker");
    player.ParticleSystemHitMaterial = hitMarkerMaterial;
    BuildModel(root, player);
    BuildBow(root, player);
}

PlayerTemplates Register() {
    PlayerTemplates t;
    t.player = engine::Templates::Register("Player", BuildPlayer);
    return t;
}

}  // namespace

// The static runs Register on the first call alone, and the returned reference stays valid for the
// rest of the process.
const PlayerTemplates& RegisterPlayerTemplates() {
    static const PlayerTemplates templates = Register();
    return templates;
}

}  // namespace vellmark::content
