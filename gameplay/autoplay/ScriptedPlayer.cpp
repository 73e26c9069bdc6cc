/*
 * Plays the game with one scripted finger, through a small state machine that Update advances by
 * at most one phase a frame. Waiting presses the aim button once an enemy is chosen, Drawing waits
 * for the trajectory line, Steering turns the line's miss into thumb travel, and LetGo waits to
 * see whether the player returned to cover. The press point, the thumb's place and the last miss
 * carry over between frames. The steering signs outlive a shot, so a direction learned on one
 * arrow serves the next.
 */
#include "gameplay/autoplay/ScriptedPlayer.h"

#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "gameplay/enemy/Enemy.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/hud/DangerBar.h"
#include "gameplay/input/AimButtonPanel.h"
#include "gameplay/input/AimTriggerButton.h"
#include "gameplay/input/Joystick.h"
#include "gameplay/levels/Location.h"
#include "gameplay/player/Player.h"

namespace Vellmark {
namespace {

// The thumb's figures are in pixels of a screen on which the stick's knob is
// drawn this wide (the HUD's reference screen, 1080 x 1920); on any other
// screen they grow and shrink with the knob as drawn, as a person's thumb
// travel follows the stick they see, not the screen's pixel count.
constexpr float kKnobPixels = 120.0f;
// Thumb travel is proportional to the miss: 3 m asks for 48 pixels, and from about 6.9 m on
// kMaxOffset caps it.
constexpr float kPixelsPerMetre = 16.0f;   // joystick offset per metre of miss
constexpr float kLeadSeconds = 0.2f;       // damping: the miss expected this much later
constexpr float kMaxOffset = 110.0f;       // pixels from where the thumb went down
// At this pace the full reach of 110 pixels takes eight frames.
constexpr float kMaxStep = 14.0f;          // pixels the thumb moves in one frame
constexpr float kSteeredOffset = 5.0f;     // pixels off the press that count as steering
// The frames must be consecutive; one frame that does not count as worse starts the tally again.
constexpr int kWorseFramesToFlip = 12;
constexpr float kFlipAbove = 0.5f;  // metres of miss below which the sign is trusted

// Nearest point of the polyline to p.
engine::Vector3 Nearest(const std::vector<engine::Vector3>& line, engine::Vector3 p) {
    // The line must hold at least one point, as front() on an empty vector is undefined; AimError
    // calls this with two or more.
    engine::Vector3 best = line.front();
    float bestD = (best - p).sqrMagnitude();
    for (std::size_t i = 1; i < line.size(); ++i) {
        const engine::Vector3 a = line[i - 1], b = line[i];
        const engine::Vector3 ab = b - a;
        const float len2 = ab.sqrMagnitude();
        // Two equal points give a segment of no length; t = 0 then avoids dividing by zero and
        // tests the point itself. The clamp keeps the nearest point within the segment instead of
        // on its extension.
        const float t = len2 > 0.0f ? engine::Mathf::Clamp01(engine::Vector3::Dot(p - a, ab) / len2) : 0.0f;
        const engine::Vector3 q = a + ab * t;
        const float d = (q - p).sqrMagnitude();
        if (d < bestD) {
            bestD = d;
            best = q;
        }
    }
    return best;
}

// The rect's corners on the screen (an overlay canvas's world is the screen).
void ScreenCorners(const engine::RectTransform& rect, engine::Vector2& low, engine::Vector2& high) {
    std::array<engine::Vector3, 4> corners;
    rect.GetWorldCorners(corners);
    low = engine::RectTransformUtility::WorldToScreenPoint(nullptr, corners[0]);
    high = engine::RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]);
}

}  // namespace

// The mask drops the seed's top bit so that the int is never negative; seeds 0x00000001 and
// 0x80000001 therefore play alike.
ScriptedPlayer::ScriptedPlayer(engine::ScriptedInputSource& finger, std::uint32_t seed)
    : finger_(finger), random_(static_cast<int>(seed & 0x7fffffffu)) {}

// On false, centre is left as it was, so callers must test the result before using it.
bool ScriptedPlayer::AimButtonShown(engine::Vector2& centre) {
    const GameManager* gm = GameManager::instance();
    const AimButtonPanel* panel = gm != nullptr ? gm->aimButtonPanel.get() : nullptr;
    const AimTriggerButton* button = panel != nullptr ? panel->aimTriggerButton.get() : nullptr;
    if (button == nullptr || !button->gameObject().activeInHierarchy()) return false;
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&button->transform());
    if (rect == nullptr) return false;
    engine::Vector2 low, high;
    ScreenCorners(*rect, low, high);
    centre = (low + high) * 0.5f;
    return true;
}

// A knob drawn 60 pixels wide gives 0.5. One drawn a pixel wide or less counts as not laid out and
// gives 1, since a scale near zero would hold the thumb still.
float ScriptedPlayer::KnobScale() {
    const GameManager* gm = GameManager::instance();
    const Grivel::Joystick* stick = gm != nullptr ? gm->joystick.get() : nullptr;
    const engine::RectTransform* knob = stick != nullptr ? stick->handle.get() : nullptr;
    if (knob == nullptr) return 1.0f;
    engine::Vector2 low, high;
    ScreenCorners(*knob, low, high);
    const float width = engine::Mathf::Abs(high.x - low.x);
    return width > 1.0f ? width / kKnobPixels : 1.0f;
}

// Gathers the living enemies of the player's current location whose heads are on the screen and in
// plain sight, falls back to every living one with a head, and draws one at random. Null means
// there is nobody to aim at, or no player, location or camera.
Enemy* ScriptedPlayer::ChooseTarget() {
    const GameManager* gm = GameManager::instance();
    const Player* player = gm != nullptr ? gm->player.get() : nullptr;
    const Location* here = player != nullptr ? player->location.get() : nullptr;
    const engine::Camera* cam = engine::Camera::main();
    if (here == nullptr || cam == nullptr) return nullptr;
    const engine::Vector3 eye = cam->transform().position();
    std::vector<Enemy*> seen;
    for (const auto& ref : here->enemies) {
        Enemy* e = ref.get();
        if (e == nullptr || e->isDead) continue;
        const engine::Transform* head = e->head();
        if (head == nullptr) continue;
        const engine::Vector3 s = cam->WorldToScreenPoint(head->position());
        // The depth test comes first because a point behind the camera can still project to
        // coordinates inside the screen.
        if (s.z <= 0.0f || s.x < 0.0f || s.y < 0.0f || s.x > static_cast<float>(engine::Screen::width()) ||
            s.y > static_cast<float>(engine::Screen::height()))
            continue;
        engine::RaycastHit hit;
        const engine::Vector3 to = head->position() - eye;
        // The ray runs 1 m past the head so that it does not stop short of the head's collider.
        // What it meets first must belong to this enemy; a wall or another enemy in between hides
        // it.
        if (!engine::Physics::Raycast(eye, to, hit, to.magnitude() + 1.0f, ~player->layerMaskToIgnore)) continue;
        const engine::Collider* c = hit.collider.get();
        if (c != nullptr && c->GetComponentInParent<Enemy>(true) == e) seen.push_back(e);
    }
    if (seen.empty()) {
        // Nobody in plain sight: aim at any living one; the arc may reach
        // over what hides it.
        for (const auto& ref : here->enemies)
            if (Enemy* e = ref.get(); e != nullptr && !e->isDead && e->head() != nullptr) seen.push_back(e);
    }
    if (seen.empty()) return nullptr;
    return seen[static_cast<std::size_t>(random_.Next(static_cast<int>(seen.size())))];
}

// Measures the miss in metres from the drawn line to the target's head: positive x means the head
// lies to the camera's right of the line, positive y above it. The part along the view direction
// is dropped, as the thumb steers only sideways and up or down.
bool ScriptedPlayer::AimError(engine::Vector2& error) const {
    const GameManager* gm = GameManager::instance();
    const Player* player = gm != nullptr ? gm->player.get() : nullptr;
    const engine::LineRenderer* line = player != nullptr ? player->lineRenderer.get() : nullptr;
    const Enemy* target = target_.get();
    const engine::Camera* cam = engine::Camera::main();
    if (line == nullptr || !line->enabled() || line->positionCount() < 2 || target == nullptr || cam == nullptr)
        return false;
    const engine::Transform* head = target->head();
    if (head == nullptr) return false;
    // Kept between calls so that steering does not allocate a new buffer each frame.
    static thread_local std::vector<engine::Vector3> points;
    points.resize(static_cast<std::size_t>(line->positionCount()));
    for (int i = 0; i < line->positionCount(); ++i) points[static_cast<std::size_t>(i)] = line->GetPosition(i);
    const engine::Vector3 miss = head->position() - Nearest(points, head->position());
    error = engine::Vector2(engine::Vector3::Dot(miss, cam->transform().right()),
                            engine::Vector3::Dot(miss, cam->transform().up()));
    return true;
}

// Judges by the alpha of the marker's face colour alone; without a player or a marker material the
// answer is no, and steering goes on.
bool ScriptedPlayer::MarkerOnEnemy() const {
    const GameManager* gm = GameManager::instance();
    const Player* player = gm != nullptr ? gm->player.get() : nullptr;
    if (player == nullptr || !player->ParticleSystemHitMaterial) return false;
    return player->ParticleSystemHitMaterial->GetColor("_FaceColor").a > 0.5f;
}

// Counts an arrow for each release made here. The releases in Update for a dead player or a draw
// that never came are not counted. The frame count restarts because the LetGo phase times itself
// by it.
void ScriptedPlayer::LetGo() {
    finger_.Now().Release();
    ++arrowsLoosed_;
    phase_ = Phase::LetGo;
    waitFrames_ = 0;
}

void ScriptedPlayer::Update() {
    const GameManager* gm = GameManager::instance();
    const Player* player = gm != nullptr ? gm->player.get() : nullptr;
    if (player == nullptr || player->isDead) {
        // The finger is down only in these two phases; in the others it has been released already
        // or was not yet pressed.
        if (phase_ == Phase::Drawing || phase_ == Phase::Steering) finger_.Now().Release();
        phase_ = Phase::Waiting;
        return;
    }
    engine::Vector2 button;
    switch (phase_) {
        case Phase::Waiting: {
            if (player->playerState != PlayerState::Cover || !AimButtonShown(button)) return;
            Enemy* e = ChooseTarget();
            if (e == nullptr) return;
            target_ = e;
            pressedAt_ = button;
            fingerAt_ = button;
            // The miss history belongs to one draw and is cleared here, but sign_ is deliberately
            // absent from this list: it keeps what earlier draws found out.
            haveLastError_ = false;
            worse_[0] = worse_[1] = 0;
            steerTime_ = 0.0f;
            waitFrames_ = 0;
            // Measured at each press, so a changed screen size takes effect with the next shot and
            // the scale stays constant while steering.
            thumbScale_ = KnobScale();
            finger_.Now().Press(button);
            phase_ = Phase::Drawing;
            return;
        }
        case Phase::Drawing: {
            engine::Vector2 error;
            if (AimError(error)) {
                // Only the phase changes here; the first thumb move comes on the next Update.
                phase_ = Phase::Steering;
            } else if (++waitFrames_ > 300) {
                // The draw never came (the location was cleared meanwhile).
                finger_.Now().Release();
                phase_ = Phase::Waiting;
            }
            return;
        }
        case Phase::Steering: {
            // Set to zero only at a press, so the time limit spans the whole draw, even when the
            // target changes on the way.
            steerTime_ += engine::Time::deltaTime();
            const Enemy* target = target_.get();
            engine::Vector2 error;
            if (!AimError(error) || target == nullptr || target->isDead) {
                // The target fell to another arrow or the aim ended: choose again.
                Enemy* next = ChooseTarget();
                if (next == nullptr || !AimError(error)) {
                    LetGo();
                    return;
                }
                target_ = next;
                haveLastError_ = false;
            }
            const DangerBar* danger = gm->dangerBar.get();
            // Whichever comes first ends the aim: the marker on an enemy, the time limit, or the
            // danger meter. Without a danger bar the first two decide.
            if (MarkerOnEnemy() || steerTime_ > kSteerSeconds ||
                (danger != nullptr && danger->value() >= kDangerToLetGo)) {
                LetGo();
                return;
            }
            if (haveLastError_) {
                // Finds out which way the aim answers the thumb, for each axis on its own. A frame
                // counts against the current sign when the thumb is clearly off its press point,
                // the miss is above 0.5 m, and its size has grown since the last frame.
                for (int axis = 0; axis < 2; ++axis) {
                    const float now = axis == 0 ? error.x : error.y;
                    const float before = axis == 0 ? lastError_.x : lastError_.y;
                    const float offset = axis == 0 ? fingerAt_.x - pressedAt_.x : fingerAt_.y - pressedAt_.y;
                    if (engine::Mathf::Abs(offset) > kSteeredOffset * thumbScale_ && engine::Mathf::Abs(now) > kFlipAbove &&
                        engine::Mathf::Abs(now) > engine::Mathf::Abs(before) + 1e-4f) {
                        // After twelve such frames in a row the axis is steered the other way; the
                        // count restarts, so turning back takes another twelve.
                        if (++worse_[axis] >= kWorseFramesToFlip) {
                            (axis == 0 ? sign_.x : sign_.y) *= -1.0f;
                            worse_[axis] = 0;
                        }
                    } else {
                        worse_[axis] = 0;
                    }
                }
            }
            // Steer on the miss as it will be shortly, not as it is: the aim
            // answers the thumb a little late.
            const engine::Vector2 rate = haveLastError_ ? (error - lastError_) / engine::Mathf::Max(engine::Time::deltaTime(), 1e-4f)
                                                        : engine::Vector2::zero();
            // Stored before the lead is added: the next rate must compare measured misses, not
            // predicted ones.
            lastError_ = error;
            haveLastError_ = true;
            // A miss of 1 m that was 1.05 m a 0.02 s frame earlier shrinks by 2.5 m/s and is
            // steered on as 0.5 m, which eases the thumb back before the aim overshoots.
            error = error + rate * kLeadSeconds;
            const float gain = kPixelsPerMetre * thumbScale_;
            const float reach = kMaxOffset * thumbScale_;
            const float stride = kMaxStep * thumbScale_;
            // The goal is measured from the press point, not from the thumb's present place, so a
            // miss of zero brings the thumb back to where it went down. At scale 1 a 10 m miss
            // asks for 160 pixels and is held to 110.
            engine::Vector2 want(pressedAt_.x + engine::Mathf::Clamp(sign_.x * gain * error.x, -reach, reach),
                                 pressedAt_.y + engine::Mathf::Clamp(sign_.y * gain * error.y, -reach, reach));
            engine::Vector2 step = want - fingerAt_;
            // Limits the length of the move, not each axis, so a diagonal is no faster. A goal 48
            // pixels away is reached in steps of 14, 14, 14 and 6.
            if (step.magnitude() > stride) step = step.normalized() * stride;
            fingerAt_ = fingerAt_ + step;
            finger_.Now().MoveTo(fingerAt_);
            return;
        }
        case Phase::LetGo: {
            // Back in cover, the aim button comes again. Let go before the
            // bow was ready, the character stays leaned out with the line
            // drawn: press again and aim once more.
            ++waitFrames_;
            const engine::LineRenderer* line = player->lineRenderer.get();
            // The longer wait gives a normal shot time to leave the Aim state before it is taken
            // for a draw let go too early. The shorter one below keeps the state from being read
            // right after the release.
            if (waitFrames_ > 90 && player->playerState == PlayerState::Aim && line != nullptr && line->enabled()) {
                thumbScale_ = KnobScale();
                // Presses where the thumb last went down, without looking for the aim button, and
                // keeps the same target.
                finger_.Now().Press(pressedAt_);
                fingerAt_ = pressedAt_;
                haveLastError_ = false;
                steerTime_ = 0.0f;
                waitFrames_ = 0;
                phase_ = Phase::Drawing;
            } else if (waitFrames_ > 10 && player->playerState != PlayerState::Aim) {
                phase_ = Phase::Waiting;
            }
            return;
        }
    }
}

}  // namespace Vellmark
