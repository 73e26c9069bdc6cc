/*
 * Assembles the objects used in fights out of components and registers each one as a named
 * template. Register hands the engine one builder per name and collects the returned handles;
 * RegisterCombatTemplates does this once and keeps the result, and FillCombatTemplates copies the
 * handles into the game configuration. The weapon, impact, helmet and body builders share small
 * helpers for clips, particles, audio sources and bones, and each leaves its root inactive as the
 * last step. BuildArrowFX stands apart: it registers nothing and fills in an object that the
 * caller already has.
 */
#include "content/CombatTemplates.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentLayers.h"
#include "content/LevelTemplates.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerLoader.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Log.h"
#include "engine/render/AudioClip.h"
#include "engine/render/AudioSource.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "gameplay/common/Surface.h"
#include "gameplay/enemy/BadGuy.h"
#include "gameplay/enemy/BecameVisible.h"
#include "gameplay/enemy/EnemyModel.h"
#include "gameplay/enemy/Helmet.h"
#include "gameplay/hub/GameConfiguration.h"
#include "gameplay/weapons/Arrow.h"
#include "gameplay/weapons/ArrowFXPooler.h"
#include "gameplay/weapons/Bullet.h"
#include "gameplay/weapons/Gun.h"
#include "gameplay/weapons/Rifle.h"
#include "gameplay/weapons/VFX.h"

namespace vellmark::content {
namespace {

using engine::GameObject;
using engine::Vector3;
using Vellmark::SurfaceType;
using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

// The sizes of a standing body, feet at the root.
constexpr float kHipsHeight = 1.0f;
// Heights are measured from the root, not from the parent bone, so the head ends up 0.35 above the
// spine and 0.65 above the hips. Bone places its objects with SetPosition for that reason.
constexpr float kSpineHeight = 1.3f;
constexpr float kHeadHeight = 1.65f;
// BuildHelmet derives its shell from this radius too, so changing it resizes the helmet along with
// the head.
constexpr float kHeadRadius = 0.15f;
constexpr float kTorsoRadius = 0.22f;
constexpr float kLegRadius = 0.12f;
// Each of the five bones gets this mass, which makes 40 for a whole body.
constexpr float kBoneMass = 8.0f;

// Numbers the clips from 1: "Pistol shot" with a count of 3 gives "Pistol shot 1" to "Pistol shot
// 3". A count of zero gives an empty list.
Clips ClipSet(const std::string& stem, int count, float seconds) {
    Clips clips;
    for (int i = 1; i <= count; ++i) clips.push_back(engine::AudioClip::Create(stem + " " + std::to_string(i), seconds));
    return clips;
}

// Reads the file on the first call only and returns a copy of the kept result to each caller. A
// failed load is logged once and the empty controller stays for the rest of the process, so bodies
// are still built but without any animation states.
engine::AnimatorControllerAsset EnemyController() {
    static const engine::AnimatorControllerAsset controller = [] {
        auto result = engine::AnimatorControllerLoader::FromFile(ContentDirectory() + "/animators/enemy.json");
        if (!result) {
            engine::Debug::LogError(result.error());
            return engine::AnimatorControllerAsset{};
        }
        return std::move(result).value();
    }();
    return controller;
}

// One number sets both how long the system runs and how long a particle lives: 0.05 for a muzzle
// flash, 1.0 for an impact. Looping is off, so an effect ends by itself.
engine::ParticleSystem& Particles(GameObject& go, float seconds, bool playOnAwake) {
    engine::ParticleSystem::MainModule main;
    main.duration = seconds;
    main.loop = false;
    main.playOnAwake = playOnAwake;
    main.startLifetime = seconds;
    return go.AddComponent<engine::ParticleSystem>(main);
}

// Without switching play-on-awake off, activating the object could start a sound before any code
// asked for one.
engine::AudioSource& QuietSource(GameObject& go) {
    auto& audio = go.AddComponent<engine::AudioSource>();
    audio.SetPlayOnAwake(false);
    return audio;
}

// The caller adds the concrete component first and passes it in as its Weapon base, so gun and
// rifle share this wiring. The sound name selects the clips and muzzleZ sets how far ahead of the
// root the muzzle sits: 0.2 for the gun, 0.6 for the rifle.
void BuildWeapon(GameObject& root, Vellmark::Weapon& weapon, const char* sound, float muzzleZ) {
    GameObject& muzzle = GameObject::Create("Muzzle", root);
    muzzle.transform().SetLocalPosition({0.0f, 0.05f, muzzleZ});
    weapon.muzzle = &muzzle.transform();
    weapon.muzzleFlash = &Particles(muzzle, 0.05f, false);
    weapon.audioSource = &QuietSource(root);
    // Both lists are made once, on the first weapon built. Later weapons copy the list but share
    // the clip objects, since the elements are shared pointers.
    static const Clips gunShots = ClipSet("Pistol shot", 3, 0.4f);
    static const Clips rifleShots = ClipSet("Rifle shot", 3, 0.3f);
    // The conversion to std::string compares the letters; comparing two const char* would compare
    // addresses. Any name other than "Rifle" falls back to the pistol shots.
    weapon.shootSounds = std::string(sound) == "Rifle" ? rifleShots : gunShots;
    // Shots pass through triggers and navigation geometry, as every game ray does.
    weapon.layerMaskToIgnore = ~ContentLayers::RayMask();
    root.SetActive(false);
}

// The particles play on awake while the sound waits for a call, so activating the object starts
// only the visible half. The name becomes part of the clip names: "Dirt" gives "Dirt impact 1" and
// "Dirt impact 2".
void BuildVFX(GameObject& root, const char* sound) {
    Particles(root, 1.0f, true);
    auto& vfx = root.AddComponent<Vellmark::VFX>();
    vfx.audioSource = &QuietSource(root);
    vfx.audioClips = ClipSet(std::string(sound) + " impact", 2, 0.5f);
    root.SetActive(false);
}

// A bone of the ragdoll: a kinematic body with one collider, its surface, and
// a joint to its parent bone.
template <class TCollider>
GameObject& Bone(std::string_view name, GameObject& parent, Vector3 at, SurfaceType surface,
                 std::vector<engine::Ref<engine::Rigidbody>>& bodies) {
    GameObject& go = GameObject::Create(name, parent);
    go.SetTag("Enemy");
    go.SetLayer(ContentLayers::Enemy);
    // This is a position in the world, which equals the height above the feet as long as the root
    // stands at the origin during building. Taken as a local offset, the head would land at 1.0 +
    // 1.3 + 1.65 = 3.95.
    go.transform().SetPosition(at);
    auto& rb = go.AddComponent<engine::Rigidbody>();
    rb.SetMass(kBoneMass);
    // A kinematic body ignores forces and gravity, so the bones follow the animated hierarchy
    // until something clears this flag to let the ragdoll fall.
    rb.SetIsKinematic(true);
    // The collider is added with its default size, because the setters differ by type. Each caller
    // fetches it from the returned bone and sizes it.
    go.AddComponent<TCollider>();
    go.AddComponent<Vellmark::Surface>().surfaceType = surface;
    // A parent bone must therefore be built before its children. The hips hang from the root,
    // which has no Rigidbody, so they get no joint and the ragdoll is free to move away from the
    // root.
    if (engine::Rigidbody* up = parent.GetComponent<engine::Rigidbody>()) {
        auto& joint = go.AddComponent<engine::CharacterJoint>();
        joint.SetConnectedBody(up);
        joint.SetAxis(Vector3::up());
    }
    // The list follows the order of the calls: hips, spine, head, left leg, right leg.
    bodies.emplace_back(&rb);
    return go;
}

// Builds the skeleton that all enemy types share, then adds what a type needs on top. Suit and
// Shirt take neither branch at the end, so they differ only in the type stored in the model. The
// model has to exist before the first bone, since Bone appends to its rigidbodies.
void BuildBody(GameObject& root, Vellmark::EnemyType type) {
    root.SetTag("Enemy");
    root.SetLayer(ContentLayers::Enemy);
    auto& animator = root.AddComponent<engine::Animator>(EnemyController());
    auto& model = root.AddComponent<Vellmark::EnemyModel>();
    model.enemyType = type;
    model.animator = &animator;

    GameObject& mesh = GameObject::Create("Mesh", root);
    auto& renderer = mesh.AddComponent<engine::MeshRenderer>();
    mesh.AddComponent<Vellmark::BecameVisible>();

    GameObject& hips = Bone<engine::BoxCollider>("Hips", root, {0, kHipsHeight, 0}, SurfaceType::Human, model.rigidbodies);
    hips.GetComponent<engine::BoxCollider>()->SetSize({0.4f, 0.3f, 0.25f});
    GameObject& spine = Bone<engine::CapsuleCollider>("Spine", hips, {0, kSpineHeight, 0}, SurfaceType::Human, model.rigidbodies);
    auto* torso = spine.GetComponent<engine::CapsuleCollider>();
    torso->SetRadius(kTorsoRadius);
    torso->SetHeight(0.6f);
    // The head is the one bone with its own surface type, which lets a hit on it be told from a
    // body hit. Its ball reaches from 1.5 to 1.8 above the feet.
    GameObject& head = Bone<engine::SphereCollider>("Head", spine, {0, kHeadHeight, 0}, SurfaceType::Head, model.rigidbodies);
    head.GetComponent<engine::SphereCollider>()->SetRadius(kHeadRadius);
    model.head = &head.transform();
    // The sign gives both the name and the place: -1 makes "LeftLeg" at x = -0.12 and 1 makes
    // "RightLeg" at x = 0.12.
    for (float side : {-1.0f, 1.0f}) {
        GameObject& leg = Bone<engine::CapsuleCollider>(side < 0 ? "LeftLeg" : "RightLeg", hips, {0.12f * side, 0.45f, 0},
                                                       SurfaceType::Human, model.rigidbodies);
        auto* c = leg.GetComponent<engine::CapsuleCollider>();
        c->SetRadius(kLegRadius);
        c->SetHeight(0.85f);
    }
    // A bare point without body or collider, so it is not part of the ragdoll list. As a child of
    // the spine it moves with the torso.
    GameObject& hand = GameObject::Create("RightHand", spine);
    hand.transform().SetPosition({0.3f, 1.2f, 0.3f});
    model.rightHand = &hand.transform();

    if (type == Vellmark::EnemyType::Kevlar) {
        GameObject& vest = GameObject::Create("Kevlar", spine);
        vest.SetTag("Enemy");
        vest.SetLayer(ContentLayers::Enemy);
        vest.transform().SetPosition({0, kSpineHeight, 0});
        auto& box = vest.AddComponent<engine::BoxCollider>();
        // Half the width is 0.25 against a torso radius of 0.22, so the box stands 0.03 proud of
        // the capsule and a level shot at the chest meets the vest first.
        box.SetSize({0.5f, 0.55f, 0.5f});
        // Part of the spine's body: a hit on it is a body hit.
        vest.AddComponent<Vellmark::Surface>().surfaceType = SurfaceType::Human;
        // Set for this type only. A reader of the field has to allow for bodies without a vest.
        model.kevlarCollider = &box;
    }
    if (type == Vellmark::EnemyType::BadGuy) {
        auto& badGuy = root.AddComponent<Vellmark::BadGuy>();
        // Heads and body materials are filled in step, so the same index picks a matching pair.
        // All four heads start hidden at the head bone, and one has to be activated for a face to
        // show.
        for (int i = 0; i < 4; ++i) {
            GameObject& variant = GameObject::Create("BadGuy Head " + std::to_string(i), head);
            variant.transform().SetLocalPosition(Vector3::zero());
            variant.AddComponent<engine::MeshRenderer>();
            variant.SetActive(false);
            badGuy.badGuyHeads.emplace_back(&variant);
            badGuy.badGuyBodyMaterials.push_back(engine::Material::Create("BadGuy Body " + std::to_string(i)));
        }
        badGuy.badGuyBodyRenderer = &renderer;
    }
    root.SetActive(false);
}

// Builds an intact shell with a metal surface and, beneath it, a hidden set of three pieces for
// the broken state. The body starts kinematic, so it stays where it is put until something
// releases it.
void BuildHelmet(GameObject& root) {
    root.SetTag("Enemy");
    root.SetLayer(ContentLayers::Enemy);
    auto& helmet = root.AddComponent<Vellmark::Helmet>();
    auto& rb = root.AddComponent<engine::Rigidbody>();
    rb.SetIsKinematic(true);
    rb.SetMass(1.0f);
    helmet.rb = &rb;
    auto& shell = root.AddComponent<engine::SphereCollider>();
    // Raising the centre by the same 0.04 that the radius gains keeps the bottom level with the
    // head ball: from -0.15 to 0.23 around the root, where the head reaches from -0.15 to 0.15.
    shell.SetCenter({0, 0.04f, 0});
    shell.SetRadius(kHeadRadius + 0.04f);
    helmet.collider = &shell;
    root.AddComponent<Vellmark::Surface>().surfaceType = SurfaceType::Metal;
    // The inactive holder hides all pieces at once, so activating this single object reveals them.
    // The pieces carry renderers only, without bodies or colliders.
    GameObject& holder = GameObject::Create("BrokenHelmetHolder", root);
    holder.SetActive(false);
    GameObject& pieces = GameObject::Create("BrokenHelmet", holder);
    helmet.brokenHelmetHolder = &holder.transform();
    helmet.brokenHelmetParent = &pieces.transform();
    for (int i = 0; i < 3; ++i) {
        GameObject& piece = GameObject::Create("Piece " + std::to_string(i + 1), pieces);
        piece.AddComponent<engine::MeshRenderer>();
        helmet.brokenHelmetChildren.emplace_back(&piece.transform());
    }
    root.SetActive(false);
}

CombatTemplates Register() {
    CombatTemplates t;
    t.gun = engine::Templates::Register("Gun", [](GameObject& root) {
        BuildWeapon(root, root.AddComponent<Vellmark::Gun>(), "Gun", 0.2f);
    });
    t.rifle = engine::Templates::Register("Rifle", [](GameObject& root) {
        BuildWeapon(root, root.AddComponent<Vellmark::Rifle>(), "Rifle", 0.6f);
    });
    t.arrow = engine::Templates::Register("Arrow", [](GameObject& root) {
        // The trail starts disabled and is handed to the arrow, which can then switch it on. The
        // bullet's trail below is left enabled and is not linked to its component.
        auto& trail = root.AddComponent<engine::TrailRenderer>();
        trail.SetTime(0.3f);
        trail.SetEnabled(false);
        root.AddComponent<Vellmark::Arrow>().trailRenderer = &trail;
        root.SetActive(false);
    });
    t.bullet = engine::Templates::Register("Bullet", [](GameObject& root) {
        root.AddComponent<engine::TrailRenderer>().SetTime(0.1f);
        root.AddComponent<Vellmark::Bullet>();
        root.SetActive(false);
    });
    t.dirtVFX = engine::Templates::Register("DirtVFX", [](GameObject& root) { BuildVFX(root, "Dirt"); });
    t.bloodVFX = engine::Templates::Register("BloodVFX", [](GameObject& root) { BuildVFX(root, "Blood"); });
    t.woodVFX = engine::Templates::Register("WoodVFX", [](GameObject& root) { BuildVFX(root, "Wood"); });
    t.metalVFX = engine::Templates::Register("MetalVFX", [](GameObject& root) { BuildVFX(root, "Metal"); });
    t.concreteVFX = engine::Templates::Register("ConcreteVFX", [](GameObject& root) { BuildVFX(root, "Concrete"); });
    t.helmet = engine::Templates::Register("Helmet", BuildHelmet);
    t.suitBody = engine::Templates::Register("Enemy Suit", [](GameObject& root) { BuildBody(root, Vellmark::EnemyType::Suit); });
    t.kevlarBody = engine::Templates::Register("Enemy Kevlar", [](GameObject& root) { BuildBody(root, Vellmark::EnemyType::Kevlar); });
    t.shirtBody = engine::Templates::Register("Enemy Shirt", [](GameObject& root) { BuildBody(root, Vellmark::EnemyType::Shirt); });
    t.badGuyBody = engine::Templates::Register("Enemy BadGuy", [](GameObject& root) { BuildBody(root, Vellmark::EnemyType::BadGuy); });
    return t;
}

}  // namespace

const CombatTemplates& RegisterCombatTemplates() {
    // A function-local static is initialised once, even with several threads calling, and the
    // returned reference stays valid for the rest of the process.
    static const CombatTemplates templates = Register();
    return templates;
}

// Registers on demand through the call below, so callers need no earlier step. Running it again
// writes the same handles.
void FillCombatTemplates(Vellmark::GameConfiguration& c) {
    const CombatTemplates& t = RegisterCombatTemplates();
    c._gun = t.gun;
    c._rifle = t.rifle;
    c._arrow = t.arrow;
    c._bullet = t.bullet;
    c._dirtVFX = t.dirtVFX;
    c._bloodVFX = t.bloodVFX;
    c._woodVFX = t.woodVFX;
    c._metalVFX = t.metalVFX;
    c._concreteVFX = t.concreteVFX;
    c._helmet = t.helmet;
    c._enemyModels = {t.suitBody, t.kevlarBody, t.shirtBody, t.badGuyBody};
    // Parallel to _enemyModels: entry i names the type of body i, for example index 1 is Kevlar in
    // both. Add or reorder entries in the two lists together.
    c._enemyModelTypes = {Vellmark::EnemyType::Suit, Vellmark::EnemyType::Kevlar, Vellmark::EnemyType::Shirt,
                          Vellmark::EnemyType::BadGuy};
}

// Reuses a pooler already on the root and adds one otherwise. Call it once per root, since the
// eight particle children are created anew on each call.
void BuildArrowFX(GameObject& root) {
    auto& fx = root.GetComponent<Vellmark::ArrowFXPooler>() != nullptr ? *root.GetComponent<Vellmark::ArrowFXPooler>()
                                                                         : root.AddComponent<Vellmark::ArrowFXPooler>();
    // Nothing is created here: a root without an AudioSource leaves this null.
    fx.audioSource = root.GetComponent<engine::AudioSource>();
    struct Kind {
        const char* name;
        // Pointers to members let one loop fill eight pairs of differently named fields; a new
        // kind needs just a table row and the array size raised.
        engine::Ref<engine::ParticleSystem> Vellmark::ArrowFXPooler::*particles;
        Clips Vellmark::ArrowFXPooler::*clips;
    };
    static constexpr std::array<Kind, 8> kKinds{{
        {"Grass", &Vellmark::ArrowFXPooler::grassParticleSystem, &Vellmark::ArrowFXPooler::grassAudioClipArray},
        {"Wood", &Vellmark::ArrowFXPooler::woodParticleSystem, &Vellmark::ArrowFXPooler::woodAudioClipArray},
        {"Metal", &Vellmark::ArrowFXPooler::metalParticleSystem, &Vellmark::ArrowFXPooler::metalAudioClipArray},
        {"Dirt", &Vellmark::ArrowFXPooler::dirtParticleSystem, &Vellmark::ArrowFXPooler::dirtAudioClipArray},
        {"Water", &Vellmark::ArrowFXPooler::waterParticleSystem, &Vellmark::ArrowFXPooler::waterAudioClipArray},
        {"Blood", &Vellmark::ArrowFXPooler::bloodParticleSystem, &Vellmark::ArrowFXPooler::bloodAudioClipArray},
        {"Concrete", &Vellmark::ArrowFXPooler::concreteParticleSystem, &Vellmark::ArrowFXPooler::concreteAudioClipArray},
        {"Head", &Vellmark::ArrowFXPooler::headParticleSystem, &Vellmark::ArrowFXPooler::headAudioClipArray},
    }};
    for (const Kind& k : kKinds) {
        GameObject& go = GameObject::Create(std::string(k.name) + " Particles", root);
        // Member access binds tighter than the .* operator, so this reads the pointer from k first
        // and then applies it to fx. The systems do not play on awake; they wait to be triggered.
        fx.*k.particles = &Particles(go, 1.0f, false);
        fx.*k.clips = ClipSet(std::string("Arrow ") + k.name, 3, 0.4f);
    }
}

}  // namespace vellmark::content
