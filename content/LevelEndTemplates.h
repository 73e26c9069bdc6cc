#pragma once
// Templates of the level-end flow, laid out for a 1080 x 1920 portrait screen:
// the HUD coordinator on its own overlay canvas with the mission label, the
// money counter (top right, with the coin the rewards fly to), the reward
// screen (rows, bonus panels, total, tick, coin burst), the next button and
// the weapon-progress bar. The reward screen and the next button are
// authored inactive.
#include "engine/core/Template.h"

namespace Vellmark {
class GameConfiguration;
}

namespace vellmark::content {

struct LevelEndTemplates {
    engine::Template uiController;       // Vellmark::UIController with MissionText
    engine::Template moneyUI;            // Vellmark::MoneyUI
    engine::Template levelEndUI;         // LevelEndUI
    engine::Template nextButton;         // Vellmark::NextButton
    engine::Template newWeaponProgress;  // Vellmark::NEW_WEAPON_PROGRESS
};

// Registers them (once per process; again is harmless).
const LevelEndTemplates& RegisterLevelEndTemplates();

// Sets the configuration's HUD coordinator and level-end templates.
void FillLevelEndTemplates(Vellmark::GameConfiguration& configuration);

}  // namespace vellmark::content
