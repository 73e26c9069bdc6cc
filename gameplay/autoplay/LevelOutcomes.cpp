/*
 * Records how levels end under the current GameManager. Watch() has to be called repeatedly: it
 * hooks the manager's events and notes the name and start time of a new level. The win and death
 * handlers then pass an Outcome to Finish(), which adds the time and the player's counts and
 * appends it to outcomes_. Describe() turns one record into text.
 */
#include "gameplay/autoplay/LevelOutcomes.h"

#include <cstdio>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/player/Player.h"

namespace Vellmark {

LevelOutcomes::~LevelOutcomes() { Unhook(); }

// The handlers capture `this`, so the destructor must remove them; the keys match those added in
// Watch().
void LevelOutcomes::Unhook() {
    if (GameManager* gm = watched_.get()) {
        gm->LevelCompleted.Remove(engine::EventKey(this));
        gm->Die.Remove(engine::EventKey(this));
        gm->DeathCamera.Remove(engine::EventKey(this));
    }
    watched_ = nullptr;
}

void LevelOutcomes::Watch() {
    GameManager* gm = GameManager::instance();
    if (gm != watched_.get()) {
        Unhook();
        if (gm != nullptr) {
            watched_ = gm;
            gm->LevelCompleted.Add(engine::EventKey(this), [this](LevelCompletedData d) { OnLevelCompleted(d); });
            gm->Die.Add(engine::EventKey(this), [this] { OnDie(); });
            gm->DeathCamera.Add(engine::EventKey(this), [this](engine::Transform* a, float s) { OnDeathCamera(a, s); });
        }
        level_.clear();
    }
    const GameLevel* level = gm != nullptr ? gm->currentLevel() : nullptr;
    const std::string& name = level != nullptr ? level->gameObject().name() : std::string();
    // Finish() leaves level_ empty, so a reload of the same level also differs here and restarts
    // the clock and the camera count.
    if (level != nullptr && name != level_) {
        level_ = name;
        startedAt_ = engine::Time::timeAsDouble();
        deathCameras_ = 0;
    }
}

// A level started at 12.0 and ended at 47.5 gets a gameTime of 35.5. Without a player the counts
// keep Outcome's defaults.
void LevelOutcomes::Finish(Outcome& o) {
    o.level = level_;
    o.gameTime = engine::Time::timeAsDouble() - startedAt_;
    o.deathCameras = deathCameras_;
    const GameManager* gm = watched_.get();
    if (const Player* p = gm != nullptr ? gm->player.get() : nullptr) {
        o.arrows = p->numberOfUsedArrowsAndBullet;
        o.hits = p->numberOfHits;
        o.headshots = p->numberOfHeadshots;
        o.health = p->health;
    }
    outcomes_.push_back(o);
    // The next level (or the reload) starts a new record.
    level_.clear();
}

void LevelOutcomes::OnLevelCompleted(LevelCompletedData data) {
    Outcome o;
    o.won = true;
    o.data = data;
    Finish(o);
}

void LevelOutcomes::OnDie() {
    Outcome o;
    Finish(o);
}

void LevelOutcomes::OnDeathCamera(engine::Transform*, float) { ++deathCameras_; }

// A win takes headshots and health from the event's data, but arrows and hits from the player.
// Text beyond 199 characters is cut off.
std::string LevelOutcomes::Describe(const Outcome& o) {
    char text[200];
    if (o.won) {
        std::snprintf(text, sizeof text,
                      "%s won in %.1f s: %d arrows, %d hits, accuracy %d %%, %d headshots, %d enemies, health %d %%%s",
                      o.level.c_str(), o.gameTime, o.arrows, o.hits, o.data.accuracy, o.data.headshots,
                      o.data.totalEnemies, o.data.health, o.deathCameras > 0 ? ", death camera at the last kill" : "");
    } else {
        std::snprintf(text, sizeof text, "%s lost after %.1f s: %d arrows, %d hits; the level restarts", o.level.c_str(),
                      o.gameTime, o.arrows, o.hits);
    }
    return text;
}

}  // namespace Vellmark
