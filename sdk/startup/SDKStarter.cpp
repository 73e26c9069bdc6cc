/*
 * Runs the game scene's loading and the intro side by side, then hands over: Start begins the held
 * load and the Starter coroutine, which ends by calling InitializeTarskSDK.
 */
#include "sdk/startup/SDKStarter.h"

#include "engine/core/SceneManager.h"
#include "engine/platform/Log.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineWaits.h"

namespace Pellaro::TarskSDK {

void SDKStarter::Start() {
    if (engine::GameObject* i = intro.get()) i->SetActive(false);
    asyncOperation_ = engine::SceneManager::LoadSceneAsync(kGameSceneIndex);
    if (asyncOperation_) asyncOperation_->SetAllowSceneActivation(false);
    StartCoroutine(Starter());
}

engine::Routine SDKStarter::Starter() {
    if (engine::GameObject* i = intro.get()) i->SetActive(true);
    co_await engine::WaitForSeconds(kIntroSeconds);
    if (engine::GameObject* i = intro.get()) i->SetActive(false);
    InitializeTarskSDK();
}

void SDKStarter::InitializeTarskSDK() {
    if (engine::GameObject* root = tarskSDK.get()) {
        root->SetActive(true);
        // Must come before the scene is released below, or the root would go with the start scene.
        engine::DontDestroyOnLoad(*root);
    } else {
        engine::Debug::LogError("SDKStarter: the SDK root object is not set; the SDK does not start");
    }
    // Reached without a root too, so the game still opens.
    if (asyncOperation_) asyncOperation_->SetAllowSceneActivation(true);
}

}  // namespace Pellaro::TarskSDK
