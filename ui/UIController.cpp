#include "ui/UIController.h"

#include "gameplay/hub/GameManager.h"

void UIController::Init(Vellmark::GameManager* manager) { gameManager = manager; }
