#pragma once
// `vellmark --levels N`: follows the game level after level and prints, per
// level, the outcome, the level's record, the money rows and the stored money
// once the reward is paid; it presses the next button as a person would, with
// a tap on it through the input system, half a second after it shows. Deaths
// are printed and the level, reloaded, is played again. It plays nothing
// itself: whatever input source the run has (the scripted player) does.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {
class World;
}
namespace Vellmark {
class GameManager;
}

namespace vellmark {

class LevelRun {
public:
    // A level that has not ended after this much game time ends the run. The
    // scripted player takes up to five and a half minutes over the late levels
    // with seventeen enemies; the scenario tests allow it the same eight.
    static constexpr double kLevelTimeLimit = 480.0;

    // 0 levels: follows the game for as long as it runs.
    explicit LevelRun(int levels);

    // After every frame.
    void AfterFrame(engine::World& world);
    // N levels won and paid, or a level over its time limit (only with a number of levels).
    bool done() const { return levels_ > 0 && (won_ >= levels_ || timedOut_); }
    bool timedOut() const { return timedOut_; }
    int won() const { return won_; }
    // Money paid by the levels of this run, summed as the rows were.
    long long earned() const { return earned_; }
    // What the run won and earned, against the stored money.
    std::string Summary() const;

private:
    void Follow(Vellmark::GameManager& gm);
    void PressNextWhenShown(engine::World& world);

    int levels_;
    int won_ = 0;
    long long earned_ = 0;
    bool timedOut_ = false;
    engine::Ref<Vellmark::GameManager> followed_;
    double levelStart_ = 0.0;
    // The level won, waiting for its reward.
    bool awaitingPay_ = false;
    std::string pendingLine_;
    std::string lastLine_;
    std::optional<long long> startMoney_;
    // The next button: when it was first seen shown, and a tap in progress.
    double nextShownAt_ = -1.0;
    int tapFrames_ = 0;
    engine::Vector2 tapAt_;
};

}  // namespace vellmark
