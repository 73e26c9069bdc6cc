// Enemy: the warning marker that points at it and its health bar's return.
#include "gameplay/enemy/Enemy.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/hud/EnemyHealthBar.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/hud/WarningRect.h"

namespace Vellmark {

// --- HUD: the warning marker and the health bar -------------------------

WarningRect* Enemy::warningRect() {
    // Borrowed on the first request and kept. Null comes back without a manager, without a pooled
    // item, or when the item is of another class, so callers check it.
    if (!_warningRect) {
        GameManager* gm = GameManager::instance();
        if (gm == nullptr) {
            engine::Debug::LogError("Enemy: there is no game manager to take a warning marker from");
            return nullptr;
        }
        GameItem* item = gm->warningRectPooler().GetItem();
        _warningRect = dynamic_cast<WarningRect*>(item);
        if (item != nullptr && !_warningRect)
            engine::Debug::LogError("Enemy: the warning marker template has no WarningRect");
    }
    return _warningRect.get();
}

// Reads the head's position at the moment of the call, so it follows a moving enemy.
engine::Vector3 Enemy::_initialPosition() const {
    const engine::Transform* h = head();
    return h != nullptr ? h->position() : engine::Vector3::zero();
}

// Becomes true once and then stays so through _isVisible, which spares later calls the ray. The
// first success also switches the marker on, so this query has a side effect.
bool Enemy::IsVisible() {
    if (_isVisible) return true;
    const engine::Renderer* body = renderer.get();
    if (body == nullptr || !body->isVisible()) return false;
    const engine::Camera* cam = engine::Camera::main();
    if (cam == nullptr) return false;
    const engine::Vector3 origin = cam->transform().position();
    engine::RaycastHit hit;
    // The weapon's mask names layers to ignore, so it is inverted to get the layers the ray may
    // hit. The first collider met must carry the Enemy tag; a wall in between fails the test.
    if (!engine::Physics::Raycast(origin, _initialPosition() - origin, hit, kSightDistance, ~layerMaskToIgnore()))
        return false;
    const engine::Collider* seen = hit.collider.get();
    if (seen == nullptr || !seen->CompareTag("Enemy")) return false;
    ActivateWarningRect();
    return true;
}

void Enemy::ActivateWarningRect() {
    // Set before the marker is fetched, so a failed fetch is not repeated on every later call.
    _isVisible = true;
    WarningRect* marker = warningRect();
    if (marker == nullptr) return;
    GameManager* gm = GameManager::instance();
    engine::Canvas* hud = gm != nullptr ? gm->canvas1.get() : nullptr;
    if (hud != nullptr) {
        marker->transform().SetParent(&hud->transform());
    } else {
        engine::Debug::LogError("Enemy: there is no HUD canvas for the warning marker");
    }
    marker->gameObject().SetActive(true);
}

void Enemy::SetWarningLocation() {
    // IsVisible stands last because it may cast a ray and show the marker, which must not happen
    // for a dead or inactive enemy.
    if (isDead || !_isActivated || !IsVisible()) return;
    // Reads the field, not warningRect(), so positioning never borrows a marker.
    WarningRect* marker = _warningRect.get();
    const engine::Camera* cam = engine::Camera::main();
    if (marker == nullptr || cam == nullptr) return;
    engine::Vector3 s = cam->WorldToScreenPoint(_initialPosition() + engine::Vector3::up() * 0.5f);
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    // Behind the camera the projection comes out mirrored through the
    // screen's centre: mirror it back, so the marker points the right way.
    if (s.z < 0.0f) {
        // On a screen 1920 wide, 300 becomes 1620.
        s.x = width - s.x;
        s.y = height - s.y;
    }

    // Horizontal tests first: a point off the left and the bottom points left.
    float angle = 0.0f;
    // The angle is -90 past the left edge, 90 past the right, 180 below the bottom, and 0 above
    // the top or on the screen. A point at (-50, -20) therefore gets -90.
    if (s.x < 0.0f) {
        angle = -90.0f;
    } else if (s.x > width) {
        angle = 90.0f;
    } else if (s.y < 0.0f) {
        angle = 180.0f;
    }
    // Clamps only after the angle is chosen, since a clamped point would no longer count as off
    // screen. With a margin of 40 and a width of 1920, -30 becomes 40 and 2500 becomes 1880.
    const float x = s.x < kScreenMargin ? kScreenMargin : engine::Mathf::Min(s.x, width - kScreenMargin);
    const float y = s.y < kScreenMargin ? kScreenMargin : engine::Mathf::Min(s.y, height - kScreenMargin);
    engine::Transform& t = marker->transform();
    t.SetPosition(engine::Vector3(x, y, 0.0f));
    t.SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
}

void Enemy::ReturnHealthBar() {
    // Reached through the delayed Invoke in Die. Clearing the reference means a second call logs
    // an error instead of returning the same bar twice.
    if (EnemyHealthBar* bar = healthBar.get()) {
        bar->Return();
        // Pooled again: another enemy may take it.
        healthBar = nullptr;
    } else {
        engine::Debug::LogError("Enemy '" + gameObject().name() + "' has no health bar to return");
    }
}

}  // namespace Vellmark
