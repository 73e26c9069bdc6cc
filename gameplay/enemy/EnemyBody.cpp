// Enemy: the body side. Set-up on the first frame, arrow damage, death and
// the return of the borrowed parts at level end.
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Log.h"
#include "engine/render/AudioSource.h"
#include "engine/render/RandomSound.h"
#include "engine/math/Random.h"
#include "engine/render/TextMesh.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/enemy/EnemyModel.h"
#include "gameplay/enemy/Helmet.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/hud/EnemyHealthBar.h"
#include "gameplay/hud/EnemyText.h"
#include "gameplay/hud/WarningRect.h"
#include "gameplay/levels/Location.h"
#include "gameplay/weapons/Gun.h"
#include "gameplay/weapons/Rifle.h"

namespace Vellmark {
namespace {

// Hashed once at compile time; SetWeapon uses it to write the weapon number into the animator.
constexpr int kWeaponInt = engine::AnimatorNameHash("WeaponInt");

// Takes an item from a pool and casts it to the wanted component. An empty answer from the pool
// gives null silently, an item of another class gives null with an error, so callers must check
// the result in both cases.
template <class T>
T* TakeFrom(GameManager::Pooler& pool, const char* what) {
    GameItem* item = pool.GetItem();
    T* typed = dynamic_cast<T*>(item);
    if (item != nullptr && typed == nullptr) engine::Debug::LogError(std::string("Enemy: the ") + what + " template has the wrong component");
    return typed;
}

}  // namespace

// Invoke in Die finds the method by this string, so the two spellings must stay the same.
Enemy::Enemy() { RegisterMethod("ReturnHealthBar", &Enemy::ReturnHealthBar); }

void Enemy::Start() {
    SetEnemyModel();
    // Leaving here also skips the level-end subscription, so Disable is not hooked up for an enemy
    // that has no body.
    if (!enemyModel) return;  // logged: a level may use only the configuration's types
    ListenToLocationActivation();
    if (GameManager* gm = GameManager::instance()) gm->LevelCompleted2.Add(this, &Enemy::Disable);
    // Remembers the starting health as the divisor for the bar in Hit: 100 at the start and 40
    // left gives a fill of 0.4.
    maxHealth = health;
}

// --- set-up -------------------------------------------------------------------

void Enemy::SetEnemyModel() {
    // The order matters: enemyModel must be set before SetWeapon, which hangs the weapon on the
    // body's right hand and gives up without a body. The owner link is made here too, because the
    // body forwards its shots through it.
    EnemyModel* model = GetEnemyModel();
    if (model == nullptr) return;
    enemyModel = model;
    model->enemy = this;
    // Counts how often this body has been fitted to an enemy; EnemyModel::DisableEnemyModel
    // compares it with the limit to decide between pooling and destroying.
    ++model->useTimes;
    model->SetEnemyModel(*this);
    SetWeapon();
    SetHelmet();
    SetHealthBar();
}

// A released body of the same type is reused first; a new one is made only when the manager's list
// holds none.
EnemyModel* Enemy::GetEnemyModel() {
    if (EnemyModel* released = CheckIfEnemyModelIsAvailableInObjectPool()) return GetEnemyModelFromObjectPool(released);
    return InstantiateEnemyModel();
}

// Only looks and does not remove: the first live entry with this enemy's type wins, and empty
// references are passed over.
EnemyModel* Enemy::CheckIfEnemyModelIsAvailableInObjectPool() {
    GameManager* gm = GameManager::instance();
    if (gm == nullptr) return nullptr;
    for (const auto& ref : gm->enemyModels)
        if (EnemyModel* m = ref.get(); m != nullptr && m->enemyType == enemyType) return m;
    return nullptr;
}

// Takes the found body off the list so that no second enemy can pick it up. The manager is not
// tested here, because the body passed in was found through it.
EnemyModel* Enemy::GetEnemyModelFromObjectPool(EnemyModel* model) {
    GameManager* gm = GameManager::instance();
    auto& list = gm->enemyModels;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == model) {
            // Erasing invalidates the iterator, so the loop has to stop right after it.
            list.erase(it);
            break;
        }
    return model;
}

// Templates and types are parallel lists: entry i of one describes entry i of the other. The first
// matching type is used, and the loop ends with the shorter list, so with three templates and two
// types the third template is not considered.
EnemyModel* Enemy::InstantiateEnemyModel() {
    GameManager* gm = GameManager::instance();
    const GameConfiguration* config = gm != nullptr ? gm->gameConfiguration.get() : nullptr;
    if (config != nullptr) {
        const auto& templates = config->EnemyModels();
        const auto& types = config->_enemyModelTypes;
        for (std::size_t i = 0; i < templates.size() && i < types.size(); ++i) {
            if (types[i] != enemyType) continue;
            EnemyModel* m = engine::Instantiate<EnemyModel>(templates[i]);
            // The type is stamped on the new body because the search among released bodies
            // compares exactly this field later on.
            if (m != nullptr) m->enemyType = enemyType;
            return m;
        }
    }
    engine::Debug::LogError("Enemy '" + gameObject().name() + "': the configuration has no body of its type");
    return nullptr;
}

// Borrows the weapon through weapon() and puts it into the right hand. Clearing the local
// position, rotation and scale after the parent is set makes it sit exactly on the hand, whatever
// pose it had before.
void Enemy::SetWeapon() {
    Weapon* w = weapon();
    EnemyModel* model = enemyModel.get();
    if (w == nullptr || model == nullptr) return;
    engine::Transform& t = w->transform();
    t.SetParent(model->rightHand.get());
    t.SetLocalPosition(engine::Vector3::zero());
    t.SetLocalRotation(engine::Quaternion::identity());
    t.SetLocalScale(engine::Vector3::one());
    // The index is 0 or 1 here: weapon() gives null for other types, and the method has then
    // already returned.
    if (engine::Animator* a = model->animator.get()) a->SetInteger(kWeaponInt, weaponIndex());
    // A pooled weapon may have served another enemy, so damage is written at every fitting.
    // ReturnWeapon switches the object off, hence the activation that follows.
    w->damage = damage;
    w->gameObject().SetActive(true);
}

// The helmeted flag guards both ends: ReturnHelmet tests it too, so an enemy without one neither
// borrows nor returns.
void Enemy::SetHelmet() {
    if (!helmeted) return;
    GameManager* gm = GameManager::instance();
    if (gm == nullptr) return;
    helmet = TakeFrom<Helmet>(gm->helmetPooler(), "helmet");
    if (Helmet* h = helmet.get()) h->Init(*this);
}

void Enemy::SetHealthBar() {
    GameManager* gm = GameManager::instance();
    if (gm == nullptr) return;
    healthBar = TakeFrom<EnemyHealthBar>(gm->enemyHealthBarPooler(), "enemy health bar");
    if (EnemyHealthBar* bar = healthBar.get()) bar->Init(*this);
}

// Null until a body is fitted; _initialPosition turns that into the zero vector.
engine::Transform* Enemy::head() const {
    const EnemyModel* model = enemyModel.get();
    return model != nullptr ? model->head.get() : nullptr;
}

// Reads the held weapon directly instead of calling weapon(), so asking for the mask does not
// borrow anything from a pool. With no weapon held the result is a default mask.
engine::LayerMask Enemy::layerMaskToIgnore() const {
    const Weapon* w = weaponType == WeaponType::Rifle ? static_cast<const Weapon*>(_rifle.get())
                                                       : static_cast<const Weapon*>(_gun.get());
    return w != nullptr ? w->layerMaskToIgnore : engine::LayerMask{};
}

// --- weapons ------------------------------------------------------------------

Weapon* Enemy::weapon() {
    // The getters behind this borrow on first use, so even a plain query may take a weapon from
    // its pool.
    switch (weaponType) {
        case WeaponType::Rifle: return rifle();
        case WeaponType::Gun: return gun();
        default: return nullptr;
    }
}

Gun* Enemy::gun() {
    // The first successful call borrows the gun and later calls return the same one. After a
    // failure the field is still empty, so the next call tries again.
    if (!_gun) {
        if (GameManager* gm = GameManager::instance()) _gun = TakeFrom<Gun>(gm->gunPooler(), "gun");
    }
    return _gun.get();
}

Rifle* Enemy::rifle() {
    // Works like gun(), with the rifle's own pool and field.
    if (!_rifle) {
        if (GameManager* gm = GameManager::instance()) _rifle = TakeFrom<Rifle>(gm->riflePooler(), "rifle");
    }
    return _rifle.get();
}

// These numbers are what the animator receives as WeaponInt, so they have to agree with its
// transitions. Other types log an error and give -1.
int Enemy::weaponIndex() const {
    switch (weaponType) {
        case WeaponType::Gun: return 0;
        case WeaponType::Rifle: return 1;
        default: break;
    }
    engine::Debug::LogError("Enemy: weaponType " + std::to_string(static_cast<int>(weaponType)) +
                            " has no weapon index");
    return -1;
}

void Enemy::Shoot() {
    if (Weapon* w = weapon()) w->Shoot();
}

// --- damage and death -----------------------------------------------------------

void Enemy::Hit(engine::Collider* other, int arrowDamage, bool isHeadshot, engine::Vector3 direction) {
    // Handles every arrow, on the living and on the dead. The multiplier is 1 for a body hit; for
    // a headshot it comes from the configuration, or is 3 without one, so 20 damage takes off 60.
    GameManager* gm = GameManager::instance();
    const GameConfiguration* config = gm != nullptr ? gm->gameConfiguration.get() : nullptr;
    const int multiplier = isHeadshot ? (config != nullptr ? config->HeadshotMultiplier() : 3) : 1;
    // Health is not clamped: 50 less 60 leaves -10, and the bar then receives a negative fraction.
    health -= arrowDamage * multiplier;
    // The bar goes back to its pool 1 second after death; later hits on the
    // corpse do not bring it back.
    if (EnemyHealthBar* bar = healthBar.get())
        bar->UpdateHealthBar(static_cast<float>(health) / static_cast<float>(maxHealth));
    EnemyModel* model = enemyModel.get();
    if (model != nullptr) model->Hit();
    engine::AudioSource* audio = audioSource.get();
    // Set before a clip is chosen, so the random pitch applies to hit, death and headshot sounds
    // alike.
    if (audio != nullptr) audio->SetPitch(engine::Random::Range(kMinHitPitch, kMaxHitPitch));
    if (health > 0) {
        if (audio != nullptr) engine::RandomSound::PlayOneShot(*audio, hitSounds);
        if (gm != nullptr) gm->AlertEnemies.Raise();
        return;
    }
    // A corpse is only pushed. Going on would run Die again, raising the cleared event and
    // scheduling the bar's return a second time.
    if (isDead) {
        if (model != nullptr) model->AddForceToOther(other);
        return;
    }
    // Must be set before Die, because CheckClearLocation would otherwise count this enemy as alive
    // and never report the location cleared.
    isDead = true;
    const Clips* clips = &deathSounds;
    if (model != nullptr) {
        if (engine::Animator* a = model->animator.get()) a->SetEnabled(true);
        // Stored before any push, since the body's force methods multiply this vector by their
        // impulse.
        model->direction = direction;
        // A headshot only fires the animator trigger here, and the ragdoll starts in
        // EnemyModel::Headshot. A body hit turns the ragdoll on at once and pushes the struck
        // part.
        if (isHeadshot) {
            model->GotAHeadshot();
            clips = &headshotSounds;
        } else {
            model->AddForceToOther(other);
        }
    } else if (isHeadshot) {
        clips = &headshotSounds;
    }
    if (audio != nullptr) engine::RandomSound::PlayOneShot(*audio, *clips);
    Die();
}

void Enemy::Die() {
    if (WarningRect* marker = warningRect()) {
        marker->gameObject().SetActive(false);
        marker->Return(LevelCompletedData{});
    }
    // Raises LocationCleared if this was the last one standing.
    CheckClearLocation();
    if (helmeted) {
        if (Helmet* h = helmet.get()) h->EnemyDied();
    }
    if (engine::NavMeshAgent* a = agent.get()) a->SetEnabled(false);
    UnDoBehaviour();
    if (EnemyText* text = enemyText.get(); text != nullptr && text->gameObject().activeSelf())
        text->gameObject().SetActive(false);
    UnlistenToAllEvents();
    Invoke("ReturnHealthBar", 1.0f);
}

void Enemy::CheckClearLocation() {
    Location* l = location.get();
    if (l == nullptr) return;
    // One living enemy is enough to stop. With three enemies, the first two deaths leave here and
    // the third raises the event; empty references do not count as alive.
    for (const auto& ref : l->enemies)
        if (const Enemy* e = ref.get(); e != nullptr && !e->isDead) return;
    if (GameManager* gm = GameManager::instance()) gm->LocationCleared.Raise(l);
}

// --- level end ----------------------------------------------------------------

void Enemy::Disable() {
    // The weapon goes first: it hangs under the body's right hand and would otherwise go along
    // when the body is pooled or destroyed.
    ReturnWeapon();
    ReturnHelmet();
    if (GameManager* gm = GameManager::instance()) gm->LevelCompleted2.Remove(this, &Enemy::Disable);
    if (EnemyModel* model = enemyModel.get()) model->DisableEnemyModel();
}

void Enemy::ReturnWeapon() {
    GameManager* gm = GameManager::instance();
    // Reads the fields rather than weapon(), so nothing is borrowed just to be given back.
    Weapon* w = weaponType == WeaponType::Rifle ? static_cast<Weapon*>(_rifle.get()) : static_cast<Weapon*>(_gun.get());
    if (w == nullptr || gm == nullptr) return;
    w->gameObject().SetActive(false);
    w->transform().SetParent(&gm->transform());
    // Uses the same test that picked the weapon above, so a rifle cannot land in the gun pool.
    GameManager::Pooler& pool = weaponType == WeaponType::Rifle ? gm->riflePooler() : gm->gunPooler();
    pool.ReturnItem(w);
}

void Enemy::ReturnHelmet() {
    if (!helmeted) return;
    if (Helmet* h = helmet.get()) h->Return();
}

void Enemy::DisableEnemyModel() {
    if (EnemyModel* model = enemyModel.get()) model->DisableEnemyModel();
}

}  // namespace Vellmark
