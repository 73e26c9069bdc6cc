/*
 * Runs the progress display as a chain of delayed steps. SetProgress shows the start value and
 * schedules StartProgress, whose tween schedules EndProgress on completion, and that hides the
 * object and raises InitLevel. The tween both reads its start from progress1 and writes each step
 * back to it, so after a full run it holds the end value.
 */
#include "ui/levelend/NEW_WEAPON_PROGRESS.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/time/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/hub/GameManager.h"
#include "ui/levelend/LevelMoney.h"
#include "ui/levelend/NumberText.h"

namespace Vellmark {

NEW_WEAPON_PROGRESS::NEW_WEAPON_PROGRESS() {
    // These names must match the strings passed to Invoke.
    RegisterMethod("StartProgress", &NEW_WEAPON_PROGRESS::StartProgress);
    RegisterMethod("EndProgress", &NEW_WEAPON_PROGRESS::EndProgress);
}

void NEW_WEAPON_PROGRESS::SetProgress(float from, float to) {
    gameObject().SetActive(true);
    progress1 = from;
    progress2 = to;
    // Drawn at once, so the wait before the rise shows the new start value.
    Show(progress1);
    Invoke("StartProgress", 1.0f);
}

void NEW_WEAPON_PROGRESS::StartProgress() {
    engine::Tweens::To([this] { return progress1; },
                       [this](float v) {
                           progress1 = v;
                           Show(progress1);
                       },
                       progress2, 1.0f)
        .SetEase(engine::Ease::InOutSine)
        .SetLink(*this)
        .OnComplete([this] { Invoke("EndProgress", 0.5f); });
}

void NEW_WEAPON_PROGRESS::EndProgress() {
    gameObject().SetActive(false);
    if (GameManager* gm = GameManager::instance()) {
        gm->InitLevel.Raise();
    } else {
        engine::Debug::LogError("NEW_WEAPON_PROGRESS: there is no game manager to start the next level");
    }
}

void NEW_WEAPON_PROGRESS::Show(float progress) {
    // At 49.9 the text reads 49% while the fill is 0.499.
    if (engine::Text* text = unlockText.get()) SetNumberText(*text, LevelMoney::Truncate(progress), "%");
    if (engine::Image* image = unlockImage.get()) image->SetFillAmount(progress * 0.01f);
}

}  // namespace Vellmark
