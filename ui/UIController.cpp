/*
 * Carries a won level from the game manager's events to the start of the next level. Init settles
 * an owed reward, makes the level-end objects and subscribes to the manager. A win then runs
 * through TriggerLevelEndUI, the screen's roll-up and ActivateNextButton, which pays;
 * AfterNextButton raises InitLevel or leaves that to the weapon-progress bar. The level-end
 * objects and the manager are held as Refs and tested before use, so a missing one shortens the
 * path instead of stopping it.
 */
#include "ui/UIController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIParticleEmitter.h"
#include "gameplay/hub/GameManager.h"
#include "ui/levelend/LevelEndUI.h"
#include "ui/levelend/MoneyUI.h"
#include "ui/levelend/NEW_WEAPON_PROGRESS.h"
#include "ui/levelend/NextButton.h"
#include "ui/levelend/PendingLevelReward.h"

namespace Vellmark {
namespace {

// Makes one level-end object as a child of the controller; a missing template
// or component is an error of the content, and the rest still comes up.
template <class T>
T* CreateChild(const engine::Template& t, const char* role, engine::Transform& parent) {
    if (!t) {
        engine::Debug::LogError(std::string("UIController: the configuration has no ") + role + " template");
        return nullptr;
    }
    // No object and an object without T end the same way: one logged error and a null that the
    // caller stores and later tests.
    engine::GameObject* go = engine::Instantiate(t, &parent);
    T* component = go != nullptr ? go->GetComponent<T>() : nullptr;
    if (component == nullptr)
        engine::Debug::LogError(std::string("UIController: the ") + role + " template lacks its component");
    return component;
}

}  // namespace

// Without a manager nothing is made or subscribed. The objects are made before the handlers are
// added, so an event finds them in place. A second call would make a second set of children.
void UIController::Init(GameManager* gameManager) {
    gameManager_ = gameManager;
    if (gameManager == nullptr) {
        engine::Debug::LogError("UIController.Init: there is no game manager");
        return;
    }
    // A run that ended during a roll-up left its reward owed: it is the player's.
    PendingLevelReward::Settle();
    CreateUIObjects();
    gameManager->OnMoneyChanged.Add(this, &UIController::UpdateMoney);
    gameManager->LevelCompleted.Add(this, &UIController::TriggerLevelEndUI);
    gameManager->InitLevel.Add(this, &UIController::MissionTextUpdate);
    // InitLevel refreshes the label for later levels; this call fills it for the one already
    // loaded.
    MissionTextUpdate();
}

// The order matters: the money counter is made before the coin emitter is given its target, and
// each later step copes with a child that could not be made.
void UIController::CreateUIObjects() {
    GameManager* gm = gameManager_.get();
    const GameConfiguration* config = gm != nullptr ? gm->gameConfiguration.get() : nullptr;
    if (config == nullptr) {
        engine::Debug::LogError("UIController: no configuration; the level-end objects cannot be made");
        return;
    }
    const int money = gm->currentMoney();
    levelEndUI = CreateChild<LevelEndUI>(config->levelEndUIPrefab(), "level-end screen", transform());
    moneyUI = CreateChild<MoneyUI>(config->moneyUIPrefab(), "money counter", transform());
    // Old and new amount are equal, so the counter opens on the current balance with no gain to
    // show.
    if (MoneyUI* counter = moneyUI.get()) counter->UpdateMoney(money, money);
    // The coins of the reward screen fly to the money counter; without a counter they get no
    // attractor.
    if (LevelEndUI* screen = levelEndUI.get())
        if (engine::UIParticleEmitter* coins = screen->particleImage.get())
            coins->SetAttractor(moneyUI ? moneyUI->target.get() : nullptr);
    nextButton = CreateChild<NextButton>(config->nextButtonPrefab(), "next button", transform());
    if (NextButton* next = nextButton.get()) next->Init(gm);
    newWeaponProgress =
        CreateChild<NEW_WEAPON_PROGRESS>(config->newWeaponProgressPrefab(), "weapon-progress bar", transform());
    // Stays hidden until hasBeenUnlocked() gives it a range to show.
    if (NEW_WEAPON_PROGRESS* bar = newWeaponProgress.get()) bar->gameObject().SetActive(false);
}

// The counter starts from zero, so 0 reads "Mission 1". The sum is made in long long because
// 2147483647 + 1 does not fit an int.
void UIController::MissionTextUpdate() {
    GameManager* gm = gameManager_.get();
    engine::Text* label = MissionText.get();
    if (gm == nullptr || label == nullptr) return;
    // Wide enough for a counter at the largest int.
    label->SetText("Mission " + std::to_string(static_cast<long long>(gm->levelNumberToDisplay()) + 1));
}

// Works out the level's money once and keeps it in lastMoney_, so the debt, the log and the screen
// use the same figures. Payment waits for ActivateNextButton, called by the screen's callback or
// at once when there is no screen.
void UIController::TriggerLevelEndUI(LevelCompletedData level) {
    if (MoneyUI* counter = moneyUI.get()) counter->gameObject().SetActive(true);
    lastMoney_ = LevelMoney::Of(level);
    // Owed from now on: a run that ends before the roll-up does is paid at its next start.
    PendingLevelReward::Record(lastMoney_.totalMoney);
    engine::Debug::Log("UIController: level won: accuracy " + std::to_string(level.accuracy) + "% pays " +
                       std::to_string(lastMoney_.accuracyMoney) + ", headshots " +
                       std::to_string(lastMoney_.headshots) + "/" + std::to_string(level.totalEnemies) + " pay " +
                       std::to_string(lastMoney_.headshotMoney) + ", health " + std::to_string(level.health) +
                       "% pays " + std::to_string(lastMoney_.healthMoney) + ", bonus " +
                       std::to_string(level.bonus) + "; total " + std::to_string(lastMoney_.totalMoney));
    LevelEndUI* screen = levelEndUI.get();
    if (screen == nullptr) {
        // Without the screen there is no roll-up: pay and go on at once.
        ActivateNextButton();
        return;
    }
    // The roll-up ends later, when this controller may be gone. The callback holds a Ref and tests
    // it, where a plain this could dangle.
    engine::Ref<UIController> self(this);
    screen->TriggerLevelEndUI(level.accuracy, lastMoney_.accuracyMoney, lastMoney_.headshots, level.totalEnemies,
                              lastMoney_.headshotMoney, level.health, lastMoney_.healthMoney, level.bonus, [self] {
                                  if (UIController* ui = self.get()) ui->ActivateNextButton();
                              });
}

// Pays before the button appears or the next level starts, so the player cannot move on while the
// reward is still owed.
void UIController::ActivateNextButton() {
    if (GameManager* gm = gameManager_.get()) PendingLevelReward::PayOut(*gm);
    if (NextButton* next = nextButton.get()) {
        next->gameObject().SetActive(true);
    } else if (GameManager* gm = gameManager_.get()) {
        engine::Debug::LogError("UIController: there is no next button; the next level starts at once");
        // With no button to press, the event and the follow-up step are run from here; otherwise
        // the game would stay on the finished level.
        gm->LevelCompleted2.Raise();
        AfterNextButton();
    }
}

void UIController::UpdateMoney(int oldMoney, int money) {
    if (MoneyUI* counter = moneyUI.get()) counter->UpdateMoney(oldMoney, money);
}

// InitLevel is raised here only when no bar is shown. When one is, raising it here too would start
// the level while the bar is still up.
void UIController::AfterNextButton() {
    GameManager* gm = gameManager_.get();
    if (gm == nullptr) {
        engine::Debug::LogError("UIController: the game manager is gone; no next level");
        return;
    }
    if (hasBeenUnlocked()) gm->InitLevel.Raise();
}

// Each level is worth ten points on the bar. Level 3 shows 20 to 30 and returns false; level 10
// shows 90 to 100; level 11 would start at 100, so the bar is skipped and the result is true.
bool UIController::hasBeenUnlocked() {
    GameManager* gm = gameManager_.get();
    if (gm == nullptr) return true;
    // Wrapping arithmetic gives a very large level number a defined result, where plain int
    // overflow would be undefined.
    const int p = LevelMoney::WrappingMultiply(gm->currentLevelNumber(), 10);
    const int from = LevelMoney::WrappingAdd(p, -10);
    if (from > 99) return true;
    NEW_WEAPON_PROGRESS* bar = newWeaponProgress.get();
    if (bar == nullptr) {
        // Nothing would raise InitLevel after the bar: go on at once.
        engine::Debug::LogError("UIController: there is no weapon-progress bar to show");
        return true;
    }
    bar->SetProgress(static_cast<float>(from), static_cast<float>(p));
    return false;
}

}  // namespace Vellmark
