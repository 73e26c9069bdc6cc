// Player: the trajectory and the shot. While aiming, a quadratic curve from
// the bow hand is sampled at sectionCount points and cut at the first
// obstacle; on the release the nocked arrow flies those points segment by
// segment, testing each against the world, sticks where a segment hits and
// the hit is judged on the struck Surface.
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Log.h"
#include "engine/render/AudioSource.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/TransformTweens.h"
#include "gameplay/common/Surface.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/enemy/EnemyModel.h"
#include "gameplay/enemy/Helmet.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/Location.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/PlayerAnimatorParameters.h"
#include "gameplay/player/PlayerModel.h"
#include "gameplay/pools/GameItem.h"
#include "gameplay/weapons/Arrow.h"
#include "gameplay/weapons/ArrowFXPooler.h"
#include "gameplay/weapons/Bow.h"

namespace Vellmark {
namespace {

constexpr float kLineTestReach = 30.0f;   // trajectory points farther from the hand are not tested
constexpr float kSecondsPerUnit = 0.02f;  // 50 units per second
constexpr float kDeathCamSlowdown = 10.0f;
constexpr float kStickDepth = 0.1f;        // of the segment, beyond the hit point
constexpr float kMarkerScalePerUnit = 0.05f;
constexpr float kDeathCamTrailSeconds = 1.0f;
const engine::Color kMarkerHidden(0, 0, 0, 0);
const engine::Color kMarkerOnEnemy(1, 1, 1, 1);

}  // namespace

// --- the trajectory -----------------------------------------------------------------

void Player::DrawLine() {
    PlayerModel* model = playerModel.get();
    if (model == nullptr) return;
    engine::Transform* hand = AtRightCorner() ? model->handRight.get() : model->handLeft.get();
    if (hand == nullptr) return;
    const engine::Vector3 h = hand->position();
    // The aimed point lies exactly maxDistance away only while aimDirection has length 1. It is
    // the curve's third control point; the curve bends toward CenterPoint without passing through
    // it.
    const engine::Vector3 e = h + aimDirection * static_cast<float>(maxDistance);
    if (engine::Transform* end = endLocation()) end->SetPosition(e);
    CreatePositions(h, CenterPoint(h, e), e);
}

// Middle control point: the midpoint of both ends, raised by a part that shrinks with the blend
// and a part that grows with the distance. For ends 30 units apart, k = 0.5 lifts it by 1.5 + 30 /
// 15 = 3.5 and k = 1 by 0 + 30 / 30 = 1; the curve's own middle rises half as much. At k = 0 the
// second part is dropped, as it would divide by zero.
engine::Vector3 Player::CenterPoint(engine::Vector3 point1, engine::Vector3 point2) const {
    const float k = engine::Mathf::Clamp01(lerpValue3);
    engine::Vector3 c = (point1 + point2) * 0.5f;
    // Highest while the blend is low, flatter as it rises (drawn from k > 0.2).
    const float lift = (3.0f - 3.0f * k) + (k > 0.0f ? (point1 - point2).magnitude() / (30.0f * k) : 0.0f);
    c.y += lift;
    return c;
}

// Quadratic Bezier point, found by interpolating twice. For heights 0, 4 and 0 at t = 0.25, a is
// 1, b is 3 and the result is 1.5.
engine::Vector3 Player::GetPoint(float t, engine::Vector3 point1, engine::Vector3 point2, engine::Vector3 point3) {
    t = engine::Mathf::Clamp01(t);
    const engine::Vector3 a = engine::Vector3::Lerp(point1, point2, t);
    const engine::Vector3 b = engine::Vector3::Lerp(point2, point3, t);
    return engine::Vector3::Lerp(a, b, t);
}

// Only the drawn line is cut at the obstacle. The trajectory keeps the whole curve, and ArrowFly
// tests its segments again in flight, so what moves into or out of the way after the drawing still
// counts. A sectionCount of zero or less empties both the trajectory and the line.
void Player::CreatePositions(engine::Vector3 position1, engine::Vector3 position2, engine::Vector3 position3) {
    const int count = sectionCount > 0 ? sectionCount : 0;
    // Sized once; a flight keeps its own copy of the points it flies.
    trajectory.resize(static_cast<std::size_t>(count));
    HideHitOnMarker();
    // Dividing by count ends the samples one step before position3: 20 sections give t from 0 to
    // 0.95.
    for (int i = 0; i < count; ++i)
        trajectory[static_cast<std::size_t>(i)] =
            GetPoint(static_cast<float>(i) / static_cast<float>(count), position1, position2, position3);

    bool cut = false;
    for (int i = 1; i < count && !cut; ++i) {
        const engine::Vector3 from = trajectory[static_cast<std::size_t>(i - 1)];
        const engine::Vector3 to = trajectory[static_cast<std::size_t>(i)];
        // Stopping here leaves cut false, so the whole curve is drawn and the marker stays hidden.
        if ((to - position1).magnitude() > kLineTestReach) break;
        const engine::Vector3 segment = to - from;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(from, segment, hit, segment.magnitude(), ~layerMaskToIgnore)) continue;
        cut = true;
        const engine::Collider* struck = hit.collider.get();
        engine::ParticleSystem* marker = particleSystemHit();
        engine::Transform* markerAt = marker != nullptr ? &marker->transform() : nullptr;
        // The marker's colour was cleared above and is restored only for an enemy; on other
        // surfaces the marker is moved but stays invisible. On an enemy it faces along the flight,
        // elsewhere it turns to the surface and is shifted by aimOffsetZ along the normal.
        if (struck != nullptr && struck->CompareTag("Enemy")) {
            if (ParticleSystemHitMaterial) ParticleSystemHitMaterial->SetColor("_FaceColor", kMarkerOnEnemy);
            if (markerAt != nullptr)
                markerAt->SetPositionAndRotation(hit.point, engine::Quaternion::LookRotation(segment));
        } else if (markerAt != nullptr) {
            markerAt->SetPositionAndRotation(hit.point + hit.normal * aimOffsetZ,
                                             engine::Quaternion::LookRotation(-hit.normal));
        }
        // Grows with the distance from the hand: scale 0.5 at 10 units, 1 at 20.
        if (markerAt != nullptr)
            markerAt->SetLocalScale(engine::Vector3::one() * (kMarkerScalePerUnit * (position1 - hit.point).magnitude()));
        // The points before the struck segment's end, then the hit itself: a hit between points 3
        // and 4 (i = 4) gives five entries, points 0 to 3 and hit.point.
        positionsForLineRenderer.resize(static_cast<std::size_t>(i + 1));
        for (int p = 0; p < i; ++p)
            positionsForLineRenderer[static_cast<std::size_t>(p)] = trajectory[static_cast<std::size_t>(p)];
        positionsForLineRenderer[static_cast<std::size_t>(i)] = hit.point;
    }
    SetPositions(cut ? positionsForLineRenderer : trajectory);
}

void Player::HideHitOnMarker() {
    if (ParticleSystemHitMaterial) ParticleSystemHitMaterial->SetColor("_FaceColor", kMarkerHidden);
}

void Player::SetPositions(const std::vector<engine::Vector3>& positions) {
    engine::LineRenderer* line = lineRenderer.get();
    if (line == nullptr) return;
    // The count follows each drawing, so a line cut shorter than the last one keeps no old points.
    line->SetPositionCount(static_cast<int>(positions.size()));
    line->SetPositions(positions);
}

// --- the shot -----------------------------------------------------------------------

void Player::Shoot() {
    if (playerState != PlayerState::Aim) return;
    // Unsubscribed at once so that one release fires one arrow; shootSubscribed_ must change
    // together with the subscription.
    InputManager::ClickedUp.Remove(this, &Player::Shoot);
    shootSubscribed_ = false;
    holding = false;
    if (engine::AudioSource* audio = bowAudioSource()) {
        audio->SetPitch(engine::Random::Range(0.9f, 1.1f));
        audio->SetVolume(0.2f);
        if (auto clip = arrowLaunchAudioClip()) audio->PlayOneShot(clip);
    }
    if (PlayerModel* model = playerModel.get())
        if (engine::Animator* a = model->animator.get()) a->SetTrigger(PlayerAnim::kFireArrow);
    SetBowTrigger(PlayerAnim::kBowReleased);
    StartCoroutine(ArrowFly());
}

engine::Routine Player::ArrowFly() {
    // The flight holds its own reference, so it does not depend on the arrow field once it is
    // under way. The arrow can be destroyed during a wait, which is why flying is read again after
    // each one.
    engine::Ref<Arrow> flying = arrow;
    if (!flying) co_return;
    if (trajectory.size() < 2) {
        // Released before any trajectory was drawn: there is nothing to fly
        // along. The arrow is not counted and goes back to its pool.
        engine::Debug::LogWarning("Player: an arrow was released before its trajectory was drawn");
        flying->Return(LevelCompletedData{});
        if (arrow.SameTarget(flying)) arrow = nullptr;
        co_return;
    }
    ++numberOfUsedArrowsAndBullet;
    flying->SetTrailRenderer(true);
    // Detached with its world pose kept; otherwise the bow's movement would carry the arrow along
    // during its flight.
    flying->transform().SetParent(nullptr, true);

    // The points drawn last; later drawings do not disturb this flight.
    const std::vector<engine::Vector3> points = trajectory;
    // Taken from the first segment and used for each segment that hits nothing: a first segment of
    // 2 units gives 0.04 s per step, so longer segments are flown faster.
    float segmentTime = (points[0] - points[1]).magnitude() * kSecondsPerUnit;
    const engine::LayerMask mask = ~layerMaskToIgnore;
    for (std::size_t i = 0;; ++i) {
        if (i + 1 >= points.size()) {
            if (Arrow* a = flying.get()) a->SetTrailRenderer(false);
            co_return;
        }
        const engine::Vector3 direction = points[i + 1] - points[i];
        const engine::Quaternion r = engine::Quaternion::LookRotation(direction);
        engine::RaycastHit hit;
        const bool struck = engine::Physics::Raycast(points[i], direction, hit, direction.magnitude(), mask);
        Arrow* a = flying.get();
        if (a == nullptr) co_return;
        if (!struck) {
            engine::DORotateQuaternion(a->transform(), r, segmentTime).SetEase(engine::Ease::Linear);
            engine::DOMove(a->transform(), points[i + 1], segmentTime).SetEase(engine::Ease::Linear);
            co_await engine::WaitForSeconds(segmentTime);
            continue;
        }
        engine::Transform* struckTransform = hit.transform.get();
        engine::Ref<Surface> surface(struckTransform != nullptr ? struckTransform->GetComponent<Surface>() : nullptr);
        segmentTime = (points[i] - hit.point).magnitude() * kSecondsPerUnit;
        // Judged before the last stretch is flown, because the death camera and the slowed flight
        // must start together. With 5 units left to the hit the stretch takes 0.1 s; HitDetected
        // is handed 1 s, and if it returns true the arrow takes that same 1 s.
        if (HitDetected(surface.get(), hit, &a->transform(), kDeathCamSlowdown * segmentTime))
            segmentTime *= kDeathCamSlowdown;
        // The depth is a share of the whole segment, not of the stretch to the hit: a 2-unit
        // segment puts the arrow 0.2 units past the hit point.
        engine::DOMove(a->transform(), hit.point + direction * kStickDepth, segmentTime).SetEase(engine::Ease::Linear);
        engine::DORotateQuaternion(a->transform(), r, segmentTime).SetEase(engine::Ease::Linear);
        co_await engine::WaitForSeconds(segmentTime);
        co_await engine::WaitForEndOfFrame();
        a = flying.get();
        if (a == nullptr) co_return;
        // What it struck may have gone during the segment: the arrow then
        // stays where it is, with no parent.
        if (engine::Transform* stuckTo = hit.transform.get()) a->transform().SetParent(stuckTo, true);
        a->SetTrailRenderer(false);
        // Damage and counting wait until the arrow has arrived. If the surface was destroyed
        // meanwhile, its reference is null and HitDone does nothing.
        HitDone(surface.get(), hit, r, direction);
        co_return;
    }
}

int Player::BowDamage() const {
    const Bow* b = activeBow();
    return b != nullptr ? b->damage : 0;
}

// Only a living enemy can be the last kill; a corpse is struck, not killed.
static bool IsTheLastLiving(const Player& player, const Enemy& enemy) {
    // The living count covers the player's location, so the enemy must belong to it too; otherwise
    // an enemy elsewhere could pass for the one left standing.
    return !enemy.isDead && enemy.location.get() == player.location.get() && player.IsLastStandingEnemy();
}

// Foresees the result without touching health or the hit counts, which are left to HitDone.
// Returns true only when this arrow will kill the last living enemy; the caller then slows the
// flight to last t seconds.
bool Player::HitDetected(Surface* surface, const engine::RaycastHit& hitInfo, engine::Transform* transform1, float t) {
    if (surface == nullptr) return false;
    const SurfaceType type = surface->surfaceType;
    ArrowFXPooler* fx = arrowFXPooler();
    if (type != SurfaceType::Human && type != SurfaceType::Head) {
        if (fx != nullptr) fx->TriggerArrowSurfaceTypeAudioFX(type, hitInfo.point);
        return false;
    }
    Enemy* enemy = surface->Enemy();
    if (enemy == nullptr) return false;
    const GameManager* gm = gameManager.get();
    const GameConfiguration* config = gm != nullptr ? gm->gameConfiguration.get() : nullptr;
    const int m = type == SurfaceType::Head ? (config != nullptr ? config->HeadshotMultiplier() : 3) : 1;
    // Reaching exactly zero counts as a kill. With 60 health, 25 damage and a multiplier of 3, a
    // head shot gives 60 - 75 and kills, while a body shot leaves 35. Without a bow the damage is
    // 0, so an enemy with health left is not judged killed.
    if (enemy->health - BowDamage() * m > 0) return false;
    if (IsTheLastLiving(*this, *enemy)) {
        // The animator is stopped before the slowed stretch, so the animation does not move the
        // enemy off the hit point while the arrow is still on its way.
        if (EnemyModel* model = enemy->enemyModel.get())
            if (engine::Animator* a = model->animator.get()) a->SetEnabled(false);
        if (GameItem* a = arrow.get())
            if (engine::TrailRenderer* trail = a->GetComponent<engine::TrailRenderer>()) trail->SetTime(kDeathCamTrailSeconds);
        if (GameManager* hub = gameManager.get()) hub->DeathCamera.Raise(transform1, t);
        return true;
    }
    if (fx != nullptr) fx->TriggerArrowSurfaceTypeAudioFX(type, hitInfo.point);
    return false;
}

void Player::HitDone(Surface* surface, const engine::RaycastHit& hitInfo, engine::Quaternion rotation,
                     engine::Vector3 direction) {
    if (surface == nullptr || surface->surfaceType == SurfaceType::Null) return;
    const SurfaceType type = surface->surfaceType;
    ArrowFXPooler* fx = arrowFXPooler();
    if (fx != nullptr) fx->TriggerArrowSurfaceTypeFX(type, hitInfo.point, rotation);
    Enemy* enemy = surface->Enemy();
    GameManager* gm = gameManager.get();
    // Metal takes no damage and is not counted as a hit. A struck patrolling enemy raises the
    // general alert, another enemy only the silent hit, and a helmet being worn breaks in both
    // cases.
    if (type == SurfaceType::Metal) {
        if (enemy == nullptr) return;
        if (enemy->behaviourType == EnemyBehaviourType::Patrol) {
            if (gm != nullptr) gm->AlertEnemies.Raise();
        } else {
            TriggerSilentHit(enemy);
        }
        if (enemy->helmeted)
            if (Helmet* h = enemy->helmet.get()) h->Break();
        return;
    }
    if (type == SurfaceType::Head) {
        ++numberOfHeadshots;
        ++numberOfHits;
    } else if (type == SurfaceType::Human) {
        ++numberOfHits;
    } else {
        return;
    }
    // A body or head that belongs to no enemy is counted and nothing more.
    if (enemy == nullptr) return;
    // HitDetected plays no sound for the last living enemy, so it is played here on impact. The
    // test must come before Hit, since it fails once the enemy is marked dead.
    if (IsTheLastLiving(*this, *enemy) && fx != nullptr) fx->TriggerArrowSurfaceTypeAudioFX(type, hitInfo.point);
    // The plain bow damage is passed with a head flag; the multiplier used in HitDetected is not
    // applied here.
    enemy->Hit(hitInfo.collider.get(), BowDamage(), type == SurfaceType::Head, direction);
    TriggerSilentHit(enemy);
}

// True for exactly one living enemy; with none left it is false, as it is anywhere but the last
// location.
bool Player::IsLastStandingEnemy() const {
    if (!AtLastLocation()) return false;
    int alive = 0;
    for (const auto& ref : location->enemies)
        if (const Enemy* e = ref.get(); e != nullptr && !e->isDead) ++alive;
    return alive == 1;
}

void Player::TriggerSilentHit(Enemy* enemy) {
    if (GameManager* gm = gameManager.get()) gm->SilentHit.Raise(enemy);
}

}  // namespace Vellmark
