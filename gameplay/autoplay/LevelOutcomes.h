#pragma once
// What happened at each level played: won (with the level's record) or
// lost, when, and whether the death camera ran at the last kill. It follows
// the game manager across reloads of the game scene: call Watch once a frame.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "gameplay/hub/LevelCompletedData.h"

namespace engine {
class Transform;
}

namespace Vellmark {

class GameManager;

class LevelOutcomes {
public:
    struct Outcome {
        std::string level;       // the level object's name, "Level 07"
        bool won = false;
        LevelCompletedData data;  // of a won level
        double gameTime = 0.0;    // since the level's start
        int deathCameras = 0;     // DeathCamera raises during the level
        int arrows = 0;           // the player's counters at the end
        int hits = 0;
        int headshots = 0;
        int health = 0;
    };

    LevelOutcomes() = default;
    LevelOutcomes(const LevelOutcomes&) = delete;
    LevelOutcomes& operator=(const LevelOutcomes&) = delete;
    ~LevelOutcomes();

    void Watch();
    const std::vector<Outcome>& outcomes() const { return outcomes_; }
    // "Level 07 won in 84.2 s: accuracy 75 %, 3 headshots, 6 enemies, health 80 %"
    static std::string Describe(const Outcome& outcome);

private:
    void OnLevelCompleted(LevelCompletedData data);
    void OnDie();
    void OnDeathCamera(engine::Transform* arrow, float seconds);
    void Finish(Outcome& outcome);
    void Unhook();

    engine::Ref<GameManager> watched_;
    std::string level_;
    double startedAt_ = 0.0;
    int deathCameras_ = 0;
    std::vector<Outcome> outcomes_;
};

}  // namespace Vellmark
