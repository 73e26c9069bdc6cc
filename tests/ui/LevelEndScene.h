#pragma once
// The game scene of the level-end tests: the hub tests' small scene (tiny
// levels, bare player objects) with the authored level-end templates, and a
// journal of what the level-end flow raised.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "gameplay/fixtures/GameFixture.h"
#include "gameplay/fixtures/HubScene.h"
#include "gameplay/fixtures/LevelGameScene.h"
#include "gameplay/hub/GameManager.h"
#include "ui/UIController.h"
#include "ui/levelend/LevelEndUI.h"
#include "ui/levelend/MoneyUI.h"
#include "ui/levelend/NEW_WEAPON_PROGRESS.h"
#include "ui/levelend/NextButton.h"

namespace vellmark_test {

// What the game manager's level-end events carried, with the game time of each.
class LevelEndJournal : public engine::MonoBehaviour {
public:
    std::vector<std::pair<int, int>> moneyChanges;
    std::vector<double> initLevels;
    std::vector<double> completed2;

    void Listen(Vellmark::GameManager& gm) {
        gm.OnMoneyChanged.Add(this, &LevelEndJournal::Money);
        gm.InitLevel.Add(this, &LevelEndJournal::Init);
        gm.LevelCompleted2.Add(this, &LevelEndJournal::Completed2);
    }
    void Money(int from, int to) { moneyChanges.emplace_back(from, to); }
    void Init() { initLevels.push_back(engine::Time::timeAsDouble()); }
    void Completed2() { completed2.push_back(engine::Time::timeAsDouble()); }
};

class LevelEndScene : public GameFixture {
protected:
    // Brings the game scene up and lets the first level load (seven steps).
    void StartScene(int levels = 20) {
        if (!config) config = TestConfiguration(levels);
        StartGameScene(*config);
        StepFrames(8);
        journal = &Create("Journal").AddComponent<LevelEndJournal>();
        if (gm() != nullptr) journal->Listen(*gm());
    }
    Vellmark::GameManager* gm() { return Vellmark::GameManager::instance(); }
    Vellmark::UIController* ui() { return gm() != nullptr ? gm()->uiController.get() : nullptr; }
    LevelEndUI* screen() { return ui()->levelEndUI.get(); }
    Vellmark::MoneyUI* counter() { return ui()->moneyUI.get(); }
    Vellmark::NextButton* next() { return ui()->nextButton.get(); }
    Vellmark::NEW_WEAPON_PROGRESS* bar() { return ui()->newWeaponProgress.get(); }
    void Press() { next()->button->Press(); }
    // The errors logged so far, but the player's: the tiny levels have no cover
    // spots for it to walk to.
    std::string Errors() {
        std::string all;
        for (const engine::LogEntry& e : log().entries())
            if (e.level == engine::LogLevel::Error && e.message.rfind("Player.", 0) != 0) all += e.message + "\n";
        return all;
    }

    std::unique_ptr<Vellmark::GameConfiguration> config;
    LevelEndJournal* journal = nullptr;
};

}  // namespace vellmark_test
