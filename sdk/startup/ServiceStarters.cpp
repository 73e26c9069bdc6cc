/*
 * Starts the social, game analytics and attribution services from components that first check
 * their own switch in the settings. A component whose switch is off, or that finds no settings,
 * destroys itself. The services are reached through ThirdPartySdks::Current, and answers that come
 * later return through callbacks or listener methods on the component.
 */
#include "sdk/startup/ServiceStarters.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/time/Time.h"
#include "sdk/settings/TarskSDKSettings.h"
#include "services/ThirdPartySdks.h"

namespace Pellaro::TarskSDK::Internal::Analytics {
namespace {

// Takes a pointer to a settings member, so one helper serves different switches; missing settings
// count as off.
bool SwitchOn(bool TarskSDKSettings::*field) {
    const TarskSDKSettings* settings = TarskSDKSettings::Load();
    return settings != nullptr && settings->*field;
}

}  // namespace

void FacebookManager::Awake() {
    if (!SwitchOn(&TarskSDKSettings::Facebook)) {
        engine::Destroy(this);
        return;
    }
    auto& social = services::ThirdPartySdks::Current().social();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    // The callbacks hold a Ref and not a bare pointer, so an answer that comes after this
    // component is destroyed does nothing.
    engine::Ref<FacebookManager> self(this);
    social.Init([self] { if (FacebookManager* me = self.get()) me->InitCallback(); },
                [self](bool shown) { if (FacebookManager* me = self.get()) me->OnHideUnity(shown); });
}

void FacebookManager::InitCallback() {
    auto& social = services::ThirdPartySdks::Current().social();
    if (social.IsInitialized())
        social.ActivateApp();
    else
        engine::Debug::Log("Failed to Initialize the Facebook SDK");
}

void FacebookManager::OnHideUnity(bool isGameShown) {
    if (!isGameShown) {
        // Saved on the first hide only. If the game runs at 0.3 and two hides arrive, the second
        // would otherwise save the 0 set by the first, and the game would stay frozen when shown.
        if (!hidden_) timeScaleWhenHidden_ = engine::Time::timeScale();
        hidden_ = true;
        engine::Time::SetTimeScale(0);
        return;
    }
    // A show without an earlier hide sets the normal speed of 1.
    engine::Time::SetTimeScale(hidden_ ? timeScaleWhenHidden_ : 1.0f);
    hidden_ = false;
}

void GameAnalyticsManager::Start() {
    if (!SwitchOn(&TarskSDKSettings::GameAnalytics)) {
        engine::Destroy(this);
        return;
    }
    engine::World& world = engine::World::Require();
    // An existing component is reused and its object renamed, so no second one is made.
    if (auto* existing = world.FindObjectOfType<services::GameAnalyticsComponent>(true)) {
        existing->gameObject().SetName("GameAnalytics");
    } else {
        engine::GameObject& object = engine::GameObject::Create("GameAnalytics");
        object.AddComponent<services::GameAnalyticsComponent>();
        object.SetActive(true);
    }
    auto& ga = services::ThirdPartySdks::Current().gameAnalytics();
    // On iOS initialisation waits for one of the listener methods below; elsewhere it happens at
    // once.
    if (engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer)
        ga.RequestTrackingAuthorization(*this);
    else
        ga.Initialize();
}

// The four answers lead to the same call: a refusal does not keep game analytics from being
// initialised.
void GameAnalyticsManager::GameAnalyticsATTListenerNotDetermined() { services::ThirdPartySdks::Current().gameAnalytics().Initialize(); }
void GameAnalyticsManager::GameAnalyticsATTListenerRestricted() { services::ThirdPartySdks::Current().gameAnalytics().Initialize(); }
void GameAnalyticsManager::GameAnalyticsATTListenerDenied() { services::ThirdPartySdks::Current().gameAnalytics().Initialize(); }
void GameAnalyticsManager::GameAnalyticsATTListenerAuthorized() { services::ThirdPartySdks::Current().gameAnalytics().Initialize(); }

void AdjustComponent::Awake() {
    const TarskSDKSettings* settings = TarskSDKSettings::Load();
    if (settings == nullptr || !settings->AdjustBasic) {
        engine::Destroy(this);
        return;
    }
    engine::DontDestroyOnLoad(gameObject());
    // Checked after the object is made persistent, so a manually started component also survives
    // scene loads.
    if (startManually) return;
    services::ThirdPartySdks::Current().attribution().Start({settings->adjustToken, environment});
}

}  // namespace Pellaro::TarskSDK::Internal::Analytics
