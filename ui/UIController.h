#pragma once
// The HUD coordinator, one per load of the game scene, created by the game
// manager at its first UI set-up. It makes the level-end objects (money
// counter, reward screen, next button, weapon-progress bar) as its children,
// keeps the mission label up to date, turns a won level's record into money,
// has the reward screen roll it up, pays it when the roll-up ends and, when
// the next button is pressed, starts the next level at once or after the
// weapon-progress bar. It talks to the game only through the game manager.
//
// The level's money is owed in the store from the win (PendingLevelReward)
// and paid at the roll-up's end; a reward a crashed run left owed is paid at
// the next Init.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "gameplay/hub/LevelCompletedData.h"
#include "ui/levelend/LevelMoney.h"

class LevelEndUI;

namespace engine {
class Text;
}

namespace Vellmark {

class GameManager;
class MoneyUI;
class NextButton;
class NEW_WEAPON_PROGRESS;

class UIController : public engine::MonoBehaviour {
public:
    engine::Ref<MoneyUI> moneyUI;
    engine::Ref<LevelEndUI> levelEndUI;
    engine::Ref<NextButton> nextButton;
    engine::Ref<NEW_WEAPON_PROGRESS> newWeaponProgress;
    engine::Ref<engine::Text> MissionText;

    // Once per scene load, right after the controller is made.
    void Init(GameManager* gameManager);
    void CreateUIObjects();
    // "Mission " and the mission counter + 1.
    void MissionTextUpdate();
    void TriggerLevelEndUI(LevelCompletedData levelCompletedData);
    void ActivateNextButton();
    void UpdateMoney(int oldMoney, int money);
    void AfterNextButton();
    // True when no weapon-progress bar is to be shown (the next level starts
    // at once); otherwise shows it and returns false.
    bool hasBeenUnlocked();

    // The rows of the last level end (for the log and the tests).
    const LevelMoney& lastLevelMoney() const { return lastMoney_; }
    int totalMoney() const { return lastMoney_.totalMoney; }

private:
    engine::Ref<GameManager> gameManager_;
    LevelMoney lastMoney_;
};

}  // namespace Vellmark
