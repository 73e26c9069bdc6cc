/*
 * Turns a press into aiming: the game manager's event is raised, the joystick receives the same
 * pointer event, the player's state changes and the button hides. Around this runs the tutorial:
 * OnEnable shows the first hint and schedules ActivateTutorial2, which swaps in the second, and
 * OnDisable clears them away.
 */
#include "gameplay/input/AimTriggerButton.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/input/Joystick.h"
#include "gameplay/player/Player.h"

namespace Vellmark {
namespace {
void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (engine::GameObject* g = go.get()) g->SetActive(shown);
}
}  // namespace

// Invoke, IsInvoking and CancelInvoke find the method by this string, so it must match the one
// used in OnEnable and OnDisable.
AimTriggerButton::AimTriggerButton() { RegisterMethod("ActivateTutorial2", &AimTriggerButton::ActivateTutorial2); }

// Stored inverted, so that a key never written, which reads 0, means the tutorial is still
// pending.
bool AimTriggerButton::tutorial1() { return engine::PlayerPrefs::GetInt(kTutorial1Key) == 0; }
void AimTriggerButton::SetTutorial1(bool pending) { engine::PlayerPrefs::SetInt(kTutorial1Key, pending ? 0 : 1); }
bool AimTriggerButton::tutorial2() { return engine::PlayerPrefs::GetInt(kTutorial2Key) == 0; }
void AimTriggerButton::SetTutorial2(bool pending) { engine::PlayerPrefs::SetInt(kTutorial2Key, pending ? 0 : 1); }

void AimTriggerButton::OnPointerDown(engine::PointerEventData& e) {
    GameManager* gm = GameManager::instance();
    if (gm == nullptr) {
        engine::Debug::LogError("AimTriggerButton: there is no game manager to aim with");
    } else {
        gm->AimTriggered.Raise();
        if (Grivel::Joystick* stick = gm->joystick.get()) {
            stick->OnPointerDown(e);
        } else {
            engine::Debug::LogError("AimTriggerButton: the game manager has no joystick");
        }
        if (Player* p = gm->player.get()) {
            p->playerState = PlayerState::Aim;
        } else {
            engine::Debug::LogError("AimTriggerButton: the game manager has no player");
        }
    }
    // Deactivating the object also runs OnDisable, which is how a press ends the tutorial.
    gameObject().SetActive(false);
}

void AimTriggerButton::SetImagesEnabled(bool enabled) {
    if (engine::Image* i = aimTriggerButton1.get()) i->SetEnabled(enabled);
    if (engine::Image* i = aimTriggerButton2.get()) i->SetEnabled(enabled);
}

void AimTriggerButton::OnEnable() {
    if (!tutorial1()) return;
    SetImagesEnabled(false);
    SetShown(tutorial1Obj, true);
    // Marked as seen as soon as the hint appears, so a button hidden before the delay is over does
    // not show it again.
    SetTutorial1(false);
    Invoke("ActivateTutorial2", kTutorial2Delay);
}

void AimTriggerButton::ActivateTutorial2() {
    SetImagesEnabled(true);
    SetShown(tutorial1Obj, false);
    SetShown(tutorial2Obj1, true);
    SetShown(tutorial2Obj2, true);
}

void AimTriggerButton::OnDisable() {
    // Pressed before the second hint came: the press ends the tutorial, so
    // the hint must not appear later on a hidden button and stay for good.
    if (IsInvoking("ActivateTutorial2")) {
        CancelInvoke("ActivateTutorial2");
        SetImagesEnabled(true);
        SetShown(tutorial1Obj, false);
    }
    // The first disable uses up this flag even if the second hint never came; later ones return
    // here.
    if (!tutorial2()) return;
    SetShown(tutorial2Obj1, false);
    SetShown(tutorial2Obj2, false);
    SetTutorial2(false);
}

}  // namespace Vellmark
