#pragma once
// The pooled base of the player's bows and the enemies' guns and rifles.
//
// An enemy's shot (Shoot) sends a pooled tracer bullet from the muzzle toward
// the point the player gives (Player::EnemyShootPoint). Whether it wounds is
// decided when it is fired: only a full danger meter (0.99 or more) makes it a
// hit, and a hit wounds on arrival wherever the bullet went. On arrival the
// bullet shows the impact effect of the surface it struck; a near miss that
// grazes a body shows nothing.
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "gameplay/common/SurfaceType.h"
#include "gameplay/pools/GameItem.h"

namespace engine {
class AudioClip;
class AudioSource;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace Vellmark {

class Bullet;
class VFX;

class Weapon : public GameItem {
public:
    static constexpr float kBulletSpeed = 50.0f;  // units per second, also the ray's length
    static constexpr float kMinPitch = 0.9f;
    static constexpr float kMaxPitch = 1.1f;

    int damage = 10;  // of one hit; an enemy's weapon takes the enemy's damage
    engine::Ref<engine::Transform> muzzle;
    engine::Ref<engine::ParticleSystem> muzzleFlash;
    std::vector<std::shared_ptr<engine::AudioClip>> shootSounds;
    engine::Ref<engine::AudioSource> audioSource;
    // Layers the shot's ray does not test.
    engine::LayerMask layerMaskToIgnore;

    // One enemy shot (from the enemy model's shooting clip events).
    void Shoot();
    // An impact effect for the surface type, from its pool (null, logged, when
    // the pool cannot make one).
    VFX* _vfx(SurfaceType surfaceType);

    // The tracer's arrival; public for the tween that carries it.
    void BulletArrived(Bullet& bullet);

protected:
    Weapon() = default;
};

}  // namespace Vellmark
