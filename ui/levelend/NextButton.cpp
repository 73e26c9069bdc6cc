/*
 * A press runs in two steps: Clicked fetches the manager that Init stored, then OnClick does the
 * work with it. Init has to run first, since it both stores the manager and attaches the press.
 */
#include "ui/levelend/NextButton.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "gameplay/hub/GameManager.h"
#include "ui/UIController.h"
#include "ui/levelend/LevelEndUI.h"

namespace Vellmark {

void NextButton::Init(GameManager* gameManager) {
    gameManager_ = gameManager;
    if (engine::Button* b = button.get()) {
        b->onClick.AddListener(this, &NextButton::Clicked);
    } else {
        engine::Debug::LogError("NextButton: the template has no button to press");
    }
}

void NextButton::Clicked() {
    GameManager* gm = gameManager_.get();
    if (gm == nullptr) {
        engine::Debug::LogError("NextButton: the game manager is gone; the press does nothing");
        return;
    }
    OnClick(gm);
}

// Dereferences gameManager unchecked, so it must not be null; Clicked makes sure of that for
// presses.
void NextButton::OnClick(GameManager* gameManager) {
    gameObject().SetActive(false);
    UIController* ui = gameManager->uiController.get();
    if (ui != nullptr)
        if (LevelEndUI* screen = ui->levelEndUI.get()) screen->gameObject().SetActive(false);
    // Raised ahead of both ways into the next level, so listeners hear of the finished level
    // before InitLevel goes out below.
    gameManager->LevelCompleted2.Raise();
    if (ui == nullptr) {
        // Without the coordinator nothing would start the next level.
        engine::Debug::LogError("NextButton: there is no HUD coordinator; the next level starts at once");
        gameManager->InitLevel.Raise();
        return;
    }
    ui->AfterNextButton();
}

}  // namespace Vellmark
