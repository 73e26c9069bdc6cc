/*
 * Times, logs and adds up the levels of a run by listening to the game manager's events, and gets
 * from one level to the next by tapping the button. AfterFrame drives it: it subscribes to a
 * manager not yet followed, lets the tap logic run, then checks the time limit. A win takes two
 * events in order: LevelCompleted prepares the line and sets awaitingPay_, and the next
 * OnMoneyChanged finishes the line and counts the level. Until that second event earned_ already
 * includes the level while won_ does not.
 */
#include "LevelRun.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/hub/GameManager.h"
#include "ui/UIController.h"
#include "ui/levelend/LevelMoney.h"
#include "ui/levelend/NextButton.h"

namespace vellmark {
namespace {

// A finger of its own, so that a tap never lifts the one the player aims with.
constexpr int kTapFinger = 1;
constexpr double kReactionSeconds = 0.5;

std::string Record(const LevelCompletedData& d) {
    return "accuracy " + std::to_string(d.accuracy) + "%, headshots " + std::to_string(d.headshots) + " of " +
           std::to_string(d.totalEnemies) + " enemies, health " + std::to_string(d.health) + "%, money " +
           std::to_string(d.money) + ", bonus " + std::to_string(d.bonus);
}

// The centre of the button on the screen (overlay canvases are in screen pixels).
engine::Vector2 Centre(engine::Transform& t) {
    // A transform without a rectangle has no corners to average, so its own position stands in.
    auto* rect = dynamic_cast<engine::RectTransform*>(&t);
    if (rect == nullptr) return {t.position().x, t.position().y};
    std::array<engine::Vector3, 4> corners;
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and (300,
    // 260) give (200, 230).
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

}  // namespace

LevelRun::LevelRun(int levels) : levels_(levels) {}

void LevelRun::Follow(Vellmark::GameManager& gm) {
    // Only the first manager supplies the starting money. One followed later may already include
    // rewards of this run, which would make the difference in Summary too small.
    if (!followed_ && !startMoney_) startMoney_ = gm.currentMoney();
    followed_ = &gm;
    levelStart_ = engine::Time::timeAsDouble();
    const engine::EventKey key = engine::EventKey::Owned(gm, reinterpret_cast<std::uintptr_t>(this));
    gm.LevelCompleted.Add(key, [this](LevelCompletedData data) {
        Vellmark::GameManager* manager = followed_.get();
        if (manager == nullptr) return;
        // The win has stored the next index already.
        const int index = manager->currentLevelNumber() - 1;
        const int mission = manager->levelNumberToDisplay() + 1;
        std::string line = "level " + std::to_string(index) + " (mission " + std::to_string(mission) + "): won after " +
                           std::to_string(static_cast<int>(engine::Time::timeAsDouble() - levelStart_)) +
                           " s; " + Record(data);
        // The rows as the level-end screen computes them.
        const Vellmark::LevelMoney m = Vellmark::LevelMoney::Of(data);
        line += "; money rows: accuracy " + std::to_string(m.accuracyMoney) + ", headshots " +
                std::to_string(m.headshotMoney) + ", health " + std::to_string(m.healthMoney) + ", bonus " +
                std::to_string(data.bonus) + ", total " + std::to_string(m.totalMoney);
        // Added at the win, before the pay arrives, so Summary can compare this sum with what was
        // really stored.
        earned_ += m.totalMoney;
        pendingLine_ = std::move(line);
        awaitingPay_ = true;
    });
    gm.OnMoneyChanged.Add(key, [this](int, int money) {
        // Money also may change without a win; only the first change after a completed level
        // counts as its reward.
        if (!awaitingPay_) return;
        awaitingPay_ = false;
        lastLine_ = pendingLine_ + "; stored money " + std::to_string(money);
        engine::Debug::Log("vellmark: " + lastLine_);
        ++won_;
    });
    gm.Die.Add(key, [this] {
        Vellmark::GameManager* manager = followed_.get();
        // The index is only for the log, with -1 when the manager is gone. A death leaves won_ and
        // earned_ alone.
        const int index = manager != nullptr ? manager->currentLevelNumber() : -1;
        engine::Debug::Log("vellmark: level " + std::to_string(index) + ": lost after " +
                           std::to_string(static_cast<int>(engine::Time::timeAsDouble() - levelStart_)) +
                           " s (the player died); the level restarts");
    });
    // The clock starts again with each InitLevel, so the logged seconds and the time limit cover
    // the latest attempt, not the sum of all tries.
    gm.InitLevel.Add(key, [this] { levelStart_ = engine::Time::timeAsDouble(); });
}

std::string LevelRun::Summary() const {
    const long long stored = engine::PlayerPrefs::GetInt("currentMoney");
    const long long start = startMoney_.value_or(0);
    // With 100 at the start, 250 earned and 350 stored, 350 - 100 equals 250 and the sums agree.
    // Money spent during the run would break the match too.
    return std::to_string(won_) + " of " + std::to_string(levels_) + " levels won, " + std::to_string(earned_) +
           " money earned; stored money " + std::to_string(stored) + " (" + std::to_string(start) + " at the start" +
           (stored - start == earned_ ? ", the difference is what was earned)" : ": it does NOT match what was earned)");
}

void LevelRun::AfterFrame(engine::World& world) {
    Vellmark::GameManager* gm = Vellmark::GameManager::instance();
    // Comparing with the followed manager keeps the handlers from being added again every frame.
    if (gm != nullptr && gm != followed_.get()) Follow(*gm);
    if (gm == nullptr) return;
    PressNextWhenShown(world);
    // A level that is won but not yet paid cannot time out, nor can a run with 0 levels. timedOut_
    // also keeps the error from being logged again on later frames.
    if (levels_ > 0 && !timedOut_ && !awaitingPay_ && engine::Time::timeAsDouble() - levelStart_ > kLevelTimeLimit) {
        engine::Debug::LogError("vellmark: level " + std::to_string(gm->currentLevelNumber()) + " did not end within " +
                                std::to_string(static_cast<int>(kLevelTimeLimit)) +
                                " s of game time: it was neither won nor lost");
        timedOut_ = true;
    }
}

void LevelRun::PressNextWhenShown(engine::World& world) {
    Vellmark::UIController* ui = followed_ ? followed_->uiController.get() : nullptr;
    Vellmark::NextButton* next = ui != nullptr ? ui->nextButton.get() : nullptr;
    const bool shown = next != nullptr && next->gameObject().activeInHierarchy();
    auto& input = world.Service<engine::InputSystem>();
    // The release comes before the check for the button: the touch may have hidden it already, and
    // the finger would otherwise stay down.
    if (tapFrames_ > 0) {
        // The finger lifts the frame after it went down, over the same spot: a click.
        input.Queue(engine::InputEvent::TouchUp(kTapFinger, tapAt_));
        tapFrames_ = 0;
        return;
    }
    if (!shown) {
        // Negative means not shown, so the next appearance gets its full delay again.
        nextShownAt_ = -1.0;
        return;
    }
    const double now = engine::Time::timeAsDouble();
    // Seen first at 10.0 s, the button is tapped from 10.5 s on, down in one frame and up in the
    // next, repeating while it stays. After 12.5 s the direct press below takes over.
    if (nextShownAt_ < 0.0) nextShownAt_ = now;
    if (now - nextShownAt_ < kReactionSeconds) return;
    if (now - nextShownAt_ > kReactionSeconds + 2.0) {
        // Taps that do not reach the button (something covers it) would stall the run.
        engine::Debug::LogError("vellmark: taps on the next button do not reach it; pressing it directly");
        if (engine::Button* b = next->button.get()) b->Press();
        return;
    }
    tapAt_ = Centre(next->transform());
    input.Queue(engine::InputEvent::TouchDown(kTapFinger, tapAt_));
    tapFrames_ = 1;
}

}  // namespace vellmark
