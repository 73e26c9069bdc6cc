/*
 * Carries an enemy shot from the muzzle to its result. Shoot takes a bullet from the pool, settles
 * the outcome at once and stores it in the bullet's Shot, then starts a tween that only moves the
 * tracer. When the tween ends, BulletArrived gives the bullet back, applies the damage and shows
 * an impact effect chosen by _vfx.
 */
#include "gameplay/weapons/Weapon.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Log.h"
#include "engine/render/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RandomSound.h"
#include "engine/time/TransformTweens.h"
#include "gameplay/common/Surface.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/hud/DangerBar.h"
#include "gameplay/player/Player.h"
#include "gameplay/weapons/Bullet.h"
#include "gameplay/weapons/VFX.h"

namespace Vellmark {

void Weapon::Shoot() {
    GameManager* gm = GameManager::instance();
    if (gm == nullptr) {
        engine::Debug::LogError("Weapon: there is no game manager to take a bullet from");
        return;
    }
    Bullet* bullet = dynamic_cast<Bullet*>(gm->bulletPooler().GetItem());
    if (bullet == nullptr) {
        engine::Debug::LogError("Weapon: the bullet pool gave no Bullet");
        return;
    }
    const engine::Transform* from = muzzle.get();
    // Without a muzzle the shot starts from the weapon's own position and rotation.
    const engine::Transform& origin = from != nullptr ? *from : transform();
    const engine::Vector3 o = origin.position();
    engine::GameObject& tracer = bullet->gameObject();
    // A reused bullet may still be active at its last impact, so it is switched off for the move;
    // a prewarmed one is inactive and needs the switching on.
    tracer.SetActive(false);
    tracer.transform().SetPositionAndRotation(o, origin.rotation());
    tracer.SetActive(true);

    // Asking for the aim point marks the player as under fire.
    Player* player = gm->player.get();
    // With no player the aim is one unit ahead, so a miss flies 50 units forward.
    const engine::Vector3 t = player != nullptr ? player->EnemyShootPoint() : o + origin.forward();
    const DangerBar* danger = gm->dangerBar.get();
    Bullet::Shot& shot = bullet->shot;
    // Clears what the bullet's previous flight left in the record.
    shot = Bullet::Shot{};
    // Without a danger bar no shot wounds.
    shot.isHit = danger != nullptr && danger->value() >= DangerBar::kDangerThreshold;
    shot.rayHit = engine::Physics::Raycast(o, t - o, shot.hit, kBulletSpeed, ~layerMaskToIgnore);
    // A miss flies to fifty times the vector to the aim point (not normalised).
    const engine::Vector3 end = shot.rayHit ? shot.hit.point : o + (t - o) * kBulletSpeed;
    shot.effectRotation = engine::Quaternion::LookRotation(o - t);

    // The flight can outlast the weapon or the bullet, so the callback holds Refs and checks both
    // on arrival.
    engine::Ref<Weapon> self(this);
    engine::Ref<Bullet> shotBullet(bullet);
    // Duration is distance over speed: a surface struck 20 units away is reached in 0.4 s, while a
    // miss aimed 10 units away flies 500 units in 10 s.
    engine::DOMove(tracer.transform(), end, engine::Vector3::Distance(end, o) / kBulletSpeed)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, shotBullet] {
            Weapon* weapon = self.get();
            Bullet* b = shotBullet.get();
            if (weapon != nullptr && b != nullptr) weapon->BulletArrived(*b);
        });

    if (engine::ParticleSystem* flash = muzzleFlash.get()) {
        // Stopped first, so that a flash still running from the last shot starts again.
        flash->Stop();
        flash->Play();
    }
    if (engine::AudioSource* audio = audioSource.get())
        engine::RandomSound::PlayOneShot(*audio, shootSounds, kMinPitch, kMaxPitch);
}

void Weapon::BulletArrived(Bullet& bullet) {
    // The pool leaves it active where it arrived; the next shot hides and moves it.
    if (auto pool = bullet.pooler.lock()) pool->ReturnItem(&bullet);
    // A copy, because the bullet is already back in its pool and could be given a new shot.
    const Bullet::Shot shot = bullet.shot;
    GameManager* gm = GameManager::instance();
    if (shot.isHit && gm != nullptr) {
        // Damage is read now, not when the shot was fired, so a change during the flight counts.
        if (Player* player = gm->player.get()) player->Hit(damage);
    }
    if (!shot.rayHit) return;
    engine::Collider* struck = shot.hit.collider.get();
    const Surface* surface = struck != nullptr ? struck->GetComponent<Surface>() : nullptr;
    if (surface == nullptr) return;
    if (surface->surfaceType == SurfaceType::Human && !shot.isHit) return;
    if (VFX* effect = _vfx(surface->surfaceType)) {
        // Placed before Play, which activates the effect and with it the particles.
        effect->transform().SetPositionAndRotation(shot.hit.point, shot.effectRotation);
        effect->Play();
    }
}

VFX* Weapon::_vfx(SurfaceType surfaceType) {
    GameManager* gm = GameManager::instance();
    if (gm == nullptr) return nullptr;
    GameManager::Pooler* pool = nullptr;
    switch (surfaceType) {
        case SurfaceType::Wood: pool = &gm->woodVFXPooler(); break;
        case SurfaceType::Metal: pool = &gm->metalVFXPooler(); break;
        case SurfaceType::Human: pool = &gm->bloodVFXPooler(); break;
        case SurfaceType::Concrete: pool = &gm->concreteVFXPooler(); break;
        // Surfaces without an effect pool of their own, such as Grass and Water, show dirt.
        default: pool = &gm->dirtVFXPooler(); break;
    }
    GameItem* item = pool->GetItem();
    VFX* effect = dynamic_cast<VFX*>(item);
    // The pool has already logged a null item, so only an item of the wrong type is reported here.
    if (item != nullptr && effect == nullptr) engine::Debug::LogError("Weapon: the impact effect template has no VFX");
    return effect;
}

}  // namespace Vellmark
