/*
 * Links the first tap and the level's outcome to the objects on screen. Start subscribes to the
 * static InitialClick event, and the first tap unsubscribes and hides the tap-to-start object.
 * LevelManager calls the two outcome methods to show a button, and a press on either button goes
 * back to LevelManager for the reload.
 */
#include "gameplay/levelflow/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/levelflow/LevelManager.h"

namespace Vellmark {
namespace {
engine::Ref<UIManager> g_instance;
}  // namespace

UIManager* UIManager::instance() { return g_instance.get(); }

UIManager::UIManager() {
    RegisterMethod("OnNextButton", &UIManager::OnNextButton);
    RegisterMethod("OnRetryButton", &UIManager::OnRetryButton);
}

void UIManager::Awake() {
    UIManager* live = instance();
    if (live != nullptr && live != this) {
        // A copy leaves before the assignment below, so instance() still names the first manager.
        engine::Destroy(gameObject());
        return;
    }
    g_instance = this;
}

void UIManager::Start() {
    InputManager::InitialClick.Add(this, &UIManager::InitialClick);
    // Records the subscription, so OnDestroy removes the handler only while it is still attached,
    // and not when Start never ran.
    listening_ = true;
    if (engine::GameObject* tap = tapToStart.get()) tap->SetActive(true);
}

void UIManager::OnDestroy() {
    if (listening_) InputManager::InitialClick.Remove(this, &UIManager::InitialClick);
    listening_ = false;
}

void UIManager::InitialClick() {
    // Unsubscribing inside the handler makes it react to one tap only.
    InputManager::InitialClick.Remove(this, &UIManager::InitialClick);
    listening_ = false;
    if (engine::GameObject* tap = tapToStart.get()) tap->SetActive(false);
}

void UIManager::OnLevelComplete() {
    if (engine::Button* b = next.get()) b->gameObject().SetActive(true);
}

void UIManager::OnLevelFailed() {
    if (engine::Button* b = retry.get()) b->gameObject().SetActive(true);
}

void UIManager::OnNextButton() { ReloadThroughLevelManager(); }
void UIManager::OnRetryButton() { ReloadThroughLevelManager(); }

void UIManager::ReloadThroughLevelManager() {
    if (LevelManager* levels = LevelManager::instance()) {
        levels->ReLoadScene();
    } else {
        engine::Debug::LogError("UIManager: there is no level manager to reload the scene");
    }
}

}  // namespace Vellmark
