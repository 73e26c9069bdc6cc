// Player: the per-level reset, the walk from cover spot to cover spot, the
// move on after a cleared location, the level record, hits and death.
#include "gameplay/player/Player.h"

#include <stdexcept>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/LookAtConstraint.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Mesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/render/AudioClip.h"
#include "engine/render/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Tweens.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/hud/DangerBar.h"
#include "gameplay/hud/HealthBar.h"
#include "gameplay/input/Joystick.h"
#include "gameplay/weapons/ArrowFXPooler.h"
#include "gameplay/weapons/Bow.h"
#include "gameplay/player/Rotation.h"
#include "gameplay/input/AimButtonPanel.h"
#include "gameplay/input/RotateLimited.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/Loading.h"
#include "gameplay/levels/Location.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/player/PlayerAnimatorParameters.h"
#include "gameplay/player/PlayerModel.h"
#include "gameplay/player/PlayerMovement.h"

namespace Vellmark {
namespace {

// Draws anew at each call, so two calls in a row may give different entries. An empty list gives
// null, which is why the callers test the clip before playing it.
template <class T>
std::shared_ptr<T> PickOne(const std::vector<std::shared_ptr<T>>& list) {
    if (list.empty()) return nullptr;
    return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

// The percentage the level record carries: the quotient in single precision,
// times 100 in single precision, truncated toward zero. Not a number (no
// arrow flown) gives 0.
int Percent(int part, int whole) {
    const float quotient = static_cast<float>(part) / static_cast<float>(whole);
    const float scaled = quotient * 100.0f;
    if (!(scaled == scaled)) return 0;  // NaN
    // Converting a float that does not fit into an int is undefined in C++, so both ends are
    // clamped first. A positive part over a whole of 0 gives infinity and ends here.
    if (scaled >= 2147483647.0f) return 2147483647;
    if (scaled <= -2147483648.0f) return -2147483647 - 1;
    // For 7 hits with 9 arrows the quotient is about 0.7778, scaled to about 77.78, and the result
    // is 77.
    return static_cast<int>(scaled);
}

engine::Animator* AnimatorOf(const engine::Ref<PlayerModel>& model) {
    PlayerModel* m = model.get();
    return m != nullptr ? m->animator.get() : nullptr;
}

}  // namespace

// These are the names that this class passes as strings to Invoke, so the spelling here and at
// those calls must stay the same.
Player::Player() {
    RegisterMethod("InvokeAction", &Player::InvokeAction);
    RegisterMethod("InvokeLoadingOff", &Player::InvokeLoadingOff);
    RegisterMethod("RelaunchTheGame", &Player::RelaunchTheGame);
}

// --- computed properties ------------------------------------------------------

Bow* Player::activeBow() const {
    // The enum value serves as a position in bows, so the order of the enumerators and of the list
    // must agree. A value past the end gives null instead of an out-of-range read.
    const auto index = static_cast<std::size_t>(bowType);
    return index < bows.size() ? bows[index].get() : nullptr;
}

Bow* Player::activeWeapon() const { return weaponType == WeaponType::Bow ? activeBow() : nullptr; }

engine::Vector3 Player::vertices() const {
    // Without a mesh the offset is zero, and EnemyShootPoint then falls back to the point 0.75
    // above the player's position.
    if (mesh == nullptr || mesh->vertices.empty()) return engine::Vector3::zero();
    return mesh->vertices[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(mesh->vertices.size())))];
}

std::shared_ptr<engine::AudioClip> Player::hitAudioClip() const { return PickOne(hitAudioClips); }
std::shared_ptr<engine::AudioClip> Player::deathAudioClip() const { return PickOne(deathAudioClips); }
std::shared_ptr<engine::AudioClip> Player::arrowLoadAudioClip() const { return PickOne(arrowLoadAudioClips); }
std::shared_ptr<engine::AudioClip> Player::arrowLaunchAudioClip() const { return PickOne(arrowLaunchAudioClips); }

Rotation* Player::rotation() const {
    PlayerModel* m = playerModel.get();
    return m != nullptr ? m->aimRotation.get() : nullptr;
}

// Each generated accessor reads the member of the same name from the game manager at every call.
// It gives null while there is no manager, so the result has to be tested before use.
#define VELLMARK_FROM_HUB(Type, name)                \
    Type* Player::name() const {                     \
        GameManager* gm = gameManager.get();         \
        return gm != nullptr ? gm->name.get() : nullptr; \
    }
VELLMARK_FROM_HUB(HealthBar, healthBar)
VELLMARK_FROM_HUB(engine::Animation, uiBloodAnimation)
VELLMARK_FROM_HUB(engine::ParticleSystem, particleSystemHit)
VELLMARK_FROM_HUB(engine::Transform, endLocation)
VELLMARK_FROM_HUB(CameraFollow, cameraFollow)
VELLMARK_FROM_HUB(Grivel::Joystick, joystick)
VELLMARK_FROM_HUB(engine::LookAtConstraint, lookAtConstraint)
VELLMARK_FROM_HUB(engine::GameObject, aimController)
VELLMARK_FROM_HUB(DangerBar, dangerBar)
VELLMARK_FROM_HUB(ArrowFXPooler, arrowFXPooler)
#undef VELLMARK_FROM_HUB

// --- helpers ----------------------------------------------------------------------

bool Player::AtRightCorner() const {
    const Location* l = location.get();
    return l != nullptr && l->locationType == LocationType::RightCorner;
}

bool Player::AtLastLocation() const {
    GameManager* gm = gameManager.get();
    GameLevel* level = gm != nullptr ? gm->currentLevel() : nullptr;
    // With no level, an empty list or no current location the answer is false, so MoveOn cannot
    // mark a level as won that has no last location to clear.
    return level != nullptr && !level->locations.empty() && location.get() != nullptr &&
           level->locations.back() == location.get();
}

bool Player::Cleared(const Location& l) {
    // An enemy whose reference resolves to nothing counts as fallen, just like one with isDead
    // set.
    for (const auto& ref : l.enemies)
        if (const Enemy* e = ref.get(); e != nullptr && !e->isDead) return false;
    return true;
}

void Player::SetBowTrigger(int hash) const {
    if (Bow* bow = activeBow()) bow->SetAnimatorTrigger(hash);
}

engine::AudioSource* Player::bowAudioSource() const {
    Bow* bow = activeBow();
    return bow != nullptr ? bow->audioSource.get() : nullptr;
}

// The new routine is created by the caller before the old one is stopped, so a routine may replace
// itself here and pass on its own parameters.
void Player::LaunchCoroutine(engine::RoutineHandle& slot, engine::Routine routine) {
    StopCoroutine(slot);
    slot = StartCoroutine(std::move(routine));
}

// --- the per-level reset --------------------------------------------------------

void Player::Init(GameManager* manager) {
    // This comes before the rest because the accessors used below, such as cameraFollow and
    // healthBar, read through gameManager.
    gameManager = manager;
    numberOfUsedArrowsAndBullet = 0;
    numberOfHeadshots = 0;
    numberOfHits = 0;
    // Without this reset Hit would go on ignoring all damage in the level after a win.
    levelWon_ = false;
    GameLevel* level = manager != nullptr ? manager->currentLevel() : nullptr;
    if (level == nullptr) {
        engine::Debug::LogError("Player.Init: there is no current level");
        // The overlay still goes, so a level that failed never leaves it up.
        Invoke("InvokeLoadingOff", 1.0f);
        return;
    }
    engine::Transform* spawn = level->playerSpawnPoint.get();
    if (spawn != nullptr) {
        transform().SetPosition(spawn->position());
        transform().SetRotation(spawn->rotation());
    } else {
        engine::Debug::LogError("Player.Init: the level has no spawn point");
    }
    location = level->locations.empty() ? nullptr : level->locations.front().get();
    if (CameraFollow* follow = cameraFollow()) {
        const engine::Vector3 from = spawn != nullptr ? spawn->position() : transform().position();
        // The player already stands turned as the spawn point here, so the camera starts 4 units
        // behind it and 2 above. With forward (0, 0, 1) and up (0, 1, 0), a spawn at (10, 0, 5)
        // puts it at (10, 2, 1).
        follow->transform().SetPosition(from + engine::Vector3::up() * 2.0f - transform().forward() * 4.0f);
        // Following is off so that the camera keeps this place; GoToCover switches it on after its
        // opening wait.
        follow->SetEnabled(false);
    }
    inALocation = false;
    lastLocation = nullptr;
    ActivateWeapon(true);
    if (location.get() != nullptr) {
        Invoke("InvokeAction", 0.1f);
    } else {
        engine::Debug::LogError("Player.Init: the level has no location to walk to");
    }
    // Scheduled outside the branch above, so the overlay also goes when there is no location to
    // walk to.
    Invoke("InvokeLoadingOff", 1.0f);
    health = maxHealth;
    if (HealthBar* bar = healthBar()) bar->SetValue(1.0f, health);
    if (DangerBar* danger = dangerBar()) danger->SetValue(-1.0f);
    if (engine::ParticleSystem* marker = particleSystemHit()) marker->gameObject().SetActive(false);
}

void Player::InvokeAction() { LaunchCoroutine(DoActionCoroutine, GoToCover(location)); }

void Player::InvokeLoadingOff() {
    // Deactivating the object leads to Loading::OnDisable, which stops both animations of the
    // overlay.
    if (CorvatGames::Loading* loading = CorvatGames::Loading::Instance()) loading->gameObject().SetActive(false);
}

void Player::Action(Location* l) { LaunchCoroutine(DoActionCoroutine, GoToCover(l)); }
void Player::TakeCover(Location* l) { LaunchCoroutine(DoActionCoroutine, Cover(l)); }

void Player::ActivateMovement(bool value) {
    if (engine::Animator* a = AnimatorOf(playerModel)) a->SetApplyRootMotion(true);
    if (engine::NavMeshAgent* a = agent.get()) a->SetEnabled(value);
    // Passing false does not touch the state: after a walk it stays Move until Cover sets its own.
    if (value) playerState = PlayerState::Move;
}

void Player::ActivateWeapon(bool value) {
    // Acts on the bow chosen by bowType, whatever weaponType says.
    if (Bow* bow = activeBow()) bow->gameObject().SetActive(value);
}

// --- the walk and the cover ---------------------------------------------------------

engine::Routine Player::GoToCover(engine::Ref<Location> target) {
    PlayerMovement* walker = playerMovement.get();
    const float wait = walker != nullptr ? walker->WaitDelay() : 1.0f;
    co_await engine::WaitForSeconds(wait);
    if (isDead) co_return;
    inDanger = false;
    if (DangerBar* danger = dangerBar()) danger->SetValue(-1.0f);
    if (CameraFollow* follow = cameraFollow()) follow->SetEnabled(true);
    Location* l = target.get();
    if (l == nullptr) co_return;
    // Raised as the walk begins, not on arrival, so handlers run before the player has moved
    // towards the location.
    if (GameManager* gm = gameManager.get()) gm->LocationActivated.Raise(l);
    ActivateMovement(true);
    if ((walker = playerMovement.get()) != nullptr) {
        engine::RoutineHandle walk = StartCoroutine(walker->DoMoveToPoint(target));
        co_await walk;
    }
    ActivateMovement(false);
    // This runs inside the routine that the slot holds, so the call stops that very routine. It
    // has to stay the last statement, since a wait added after it would not be resumed.
    LaunchCoroutine(DoActionCoroutine, Cover(target));
}

// Takes the pose, waits for it to settle, and then either moves on or offers the aim controls. The
// state becomes Cover at the start, well before aiming is possible.
engine::Routine Player::Cover(engine::Ref<Location> target) {
    Location* l = target.get();
    if (l == nullptr) co_return;
    if (RotateLimited* view = l->rotateLimited.get()) view->SetEnabled(true);
    playerState = PlayerState::Cover;
    const bool right = l->locationType == LocationType::RightCorner;
    engine::Animator* animator = AnimatorOf(playerModel);
    if (animator != nullptr) {
        animator->SetTrigger(right ? PlayerAnim::kCoverRight : PlayerAnim::kCoverLeft);
        animator->SetTrigger(right ? PlayerAnim::kEquipBowRightHand : PlayerAnim::kEquipBowLeftHand);
        // The tween calls its setter on later frames, when the animator may be gone, so the lambda
        // captures a Ref and tests it instead of keeping the raw pointer.
        engine::Ref<engine::Animator> tweened(animator);
        // The weight steps to 1 within the 0.33 s: it follows the tween's integer value.
        engine::Tweens::To([] { return 0; },
                           [tweened](int v) {
                               if (engine::Animator* a = tweened.get()) a->SetLayerWeight(PlayerAnim::kCoverLayer, v);
                           },
                           1, 0.33f)
            .SetLink(*animator);
    }
    PlayerMovement* walker = playerMovement.get();
    const float wait = walker != nullptr ? walker->WaitDelay() : 1.0f;
    engine::RoutineHandle pose;
    if (walker != nullptr)
        if (engine::Transform* coverPoint = l->coverLocation.get())
            pose = StartCoroutine(
                walker->LerpingToDestinationAndRotation(coverPoint->position(), coverPoint->rotation()));
    // The slide to the cover point runs alongside this wait, so the routine goes on after the
    // longer of the two: a wait of 1.0 s and a slide of 1.4 s end together at 1.4 s.
    co_await engine::WaitForSeconds(wait);
    co_await pose;
    // Resolved again because the location may have been destroyed, or the player killed, during
    // the waits.
    if ((l = target.get()) == nullptr || isDead) co_return;
    if (Cleared(*l)) {
        // Its enemies fell before the player got here (or it has none): no
        // clear is coming, so move on now rather than wait for good.
        MoveOn();
        co_return;
    }
    GameManager* gm = gameManager.get();
    if (gm != nullptr)
        if (AimButtonPanel* panel = gm->aimButtonPanel.get()) panel->gameObject().SetActive(true);
    // Added only now, once the pose is reached and a living enemy is known to be here, so this
    // call cannot open aiming halfway through the move into cover.
    if (gm != nullptr) gm->AimTriggered.Add(this, &Player::AimButton);
    if (engine::GameObject* controls = aimController()) controls->SetActive(true);
}

// --- moving on and the end of the level ---------------------------------------------

void Player::MoveOn() {
    // The clear of the last location wins the level: from here on no bullet wounds.
    if (AtLastLocation()) levelWon_ = true;
    // Cover calls MoveOn from inside DoActionCoroutine, so using that slot here would stop the
    // caller. The win flag is set before this routine's wait, so the health written to the record
    // cannot drop in the meantime.
    LaunchCoroutine(waitForEndOfDeathCamCoroutine, WaitForEndOfDeathCamEnumerator());
    playerState = PlayerState::Idle;
}

engine::Routine Player::WaitForEndOfDeathCamEnumerator() {
    co_await engine::WaitForSeconds(1.0f);
    if (isDead) co_return;
    GameManager* gm = gameManager.get();
    GameLevel* level = gm != nullptr ? gm->currentLevel() : nullptr;
    if (level == nullptr) co_return;
    const auto& locations = level->locations;
    std::size_t index = 0;
    while (index < locations.size() && !(locations[index] == location.get())) ++index;
    // With 3 locations, standing at index 0 leads to 1, while index 2 gives 3, which is not below
    // 3, so the level ends. Adding on the left also avoids size() - 1, which would wrap around for
    // an empty list.
    if (index + 1 < locations.size()) {
        location = locations[index + 1].get();
        LaunchCoroutine(DoActionCoroutine, GoToCover(location));
        co_return;
    }
    LevelCompletedData record;
    record.money = level->money;
    record.bonus = level->bonus;
    record.accuracy = Percent(numberOfHits, numberOfUsedArrowsAndBullet);
    record.headshots = numberOfHeadshots;
    // The total comes from the list sizes, so fallen enemies count as well as living ones.
    int total = 0;
    for (const auto& ref : locations)
        if (const Location* l = ref.get()) total += static_cast<int>(l->enemies.size());
    record.totalEnemies = total;
    record.health = Percent(health, maxHealth);
    // The next index and the reward the handlers owe are stored together.
    gm->WinLevel(record);
}

// --- being shot at ------------------------------------------------------------------

engine::Vector3 Player::EnemyShootPoint() {
    inDanger = true;
    DangerBar* danger = dangerBar();
    // Above the threshold the shot goes for a random rigidbody of the model. Below it, or when
    // that body is missing, the shot goes to a vertex offset instead.
    if (danger != nullptr && danger->value() > DangerBar::kDangerThreshold) {
        if (PlayerModel* model = playerModel.get(); model != nullptr && !model->rigidbodies.empty()) {
            const auto& bodies = model->rigidbodies;
            const auto& body =
                bodies[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(bodies.size())))];
            if (engine::Rigidbody* b = body.get()) return b->transform().position();
        }
    }
    // The vertex is added without turning it with the player. For a player at (3, 0, 2) and a
    // vertex (0.5, 1, 0) the result is (3.5, 1.75, 2).
    return transform().position() + vertices() + engine::Vector3::up() * 0.75f;
}

void Player::Hit(int damage) {
    // A won level is over: a bullet still in the air no longer wounds.
    if (levelWon_) return;
    health -= damage;
    if (DangerBar* danger = dangerBar()) danger->SetValue(-1.0f);
    // Both numbers are cast because integer division would turn 70 of 100 into 0 instead of 0.7.
    if (HealthBar* bar = healthBar())
        bar->SetValue(static_cast<float>(health) / static_cast<float>(maxHealth), health);
    if (engine::Animator* a = AnimatorOf(playerModel)) a->SetTrigger(PlayerAnim::kHit);
    if (health > 0) {
        if (engine::Animation* blood = uiBloodAnimation()) blood->Play();
        if (engine::AudioSource* audio = audioSource.get()) {
            audio->SetPitch(engine::Random::Range(0.9f, 1.1f));
            if (auto clip = hitAudioClip()) audio->PlayOneShot(clip);
        }
        return;
    }
    // A later hit on a dead player still gets this far, but must not run Die again or schedule a
    // second reload.
    if (isDead) return;
    isDead = true;
    Die();
    Invoke("RelaunchTheGame", 3.0f);
}

// Does not set isDead itself; Hit does so just before the call, and also schedules the reload.
void Player::Die() {
    playerState = PlayerState::Die;
    canRotateModel = false;
    // A dead player neither walks on nor wins.
    StopCoroutine(waitForEndOfDeathCamCoroutine);
    StopCoroutine(DoActionCoroutine);
    if (engine::Collider* c = collider.get()) c->SetEnabled(false);
    if (PlayerModel* model = playerModel.get()) model->ActivateRagdoll();
    if (engine::AudioSource* audio = audioSource.get()) {
        audio->SetPitch(engine::Random::Range(0.9f, 1.1f));
        if (auto clip = deathAudioClip()) audio->PlayOneShot(clip);
    }
    if (engine::LineRenderer* line = lineRenderer.get()) line->SetEnabled(false);
    if (engine::ParticleSystem* marker = particleSystemHit()) marker->gameObject().SetActive(false);
    SetBowTrigger(PlayerAnim::kBowReleased);
    // Raised last, so handlers find the routines stopped, the collider off and the ragdoll already
    // activated.
    if (GameManager* gm = gameManager.get()) gm->Die.Raise();
}

void Player::RelaunchTheGame() {
    const engine::Scene scene = engine::SceneManager::GetActiveScene();
    engine::SceneManager::LoadScene(scene.name);
}

// Cycles Bow, Gun, Rifle and back to Bow. While Gun or Rifle is selected activeWeapon gives null,
// though activeBow still returns the bow.
void Player::ChangeWeapon() {
    switch (weaponType) {
        case WeaponType::Bow: weaponType = WeaponType::Gun; return;
        case WeaponType::Gun: weaponType = WeaponType::Rifle; return;
        case WeaponType::Rifle: weaponType = WeaponType::Bow; return;
    }
    // Reached only when weaponType holds a value outside the three cases, since each of them
    // returns.
    throw std::out_of_range("Player.ChangeWeapon: weaponType");
}

// --- per frame ------------------------------------------------------------------------

void Player::Update() {
    MousePositionToRotation();
    AimInUpdate();
}

// The camera and the aim rotation come in the late step, so they build on what Update has set for
// this frame.
void Player::LateUpdate() {
    HandleCamera();
    HandleAimRotation();
}

}  // namespace Vellmark
