#include "ui/UIController.h"

#include "gameplay/GameManager.h"

void UIController::Init(Vellmark::GameManager* manager) { gameManager = manager; }
