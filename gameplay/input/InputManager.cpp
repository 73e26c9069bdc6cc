#include "gameplay/input/InputManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vellmark {
namespace {
engine::Ref<InputManager> g_instance;
}  // namespace

InputManager* InputManager::instance() { return g_instance.get(); }

void InputManager::Awake() {
    InputManager* live = g_instance.get();
    if (live != nullptr && live != this) {
        engine::Destroy(gameObject());
        return;
    }
    g_instance = this;
    fire_ = engine::Input::Button(buttonName);
    // A scene loaded again before any press would otherwise hold two copies
    // and raise InitialClick twice on the first press.
    Clicked.Remove(&InputManager::OnFirstClick);
    Clicked.Add(&InputManager::OnFirstClick);
}

void InputManager::Update() {
    // A second manager waits for its deferred destruction without raising.
    if (isUserInputLocked || g_instance.get() != this) return;
    // Down, held, up in this order: a press frame raises Clicked then
    // ClickHold, a release frame only ClickedUp.
    if (engine::Input::GetButtonDown(fire_)) Clicked.Raise();
    if (engine::Input::GetButton(fire_)) ClickHold.Raise();
    if (engine::Input::GetButtonUp(fire_)) ClickedUp.Raise();
}

void InputManager::OnFirstClick() {
    Clicked.Remove(&InputManager::OnFirstClick);
    InitialClick.Raise();
}

}  // namespace Vellmark
