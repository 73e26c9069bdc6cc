#pragma once
// The small service starters on the SDK's root object. Each loads the settings and, when
// its service's switch is off, removes itself without starting anything.
//
// FacebookManager (when created): initialises the social SDK, then sends app activation.
//   Its hide-game callback pauses the game (time scale 0) while the social SDK's interface
//   covers it and gives back the time scale that was in force when it was hidden (a slowed
//   death camera stays slowed; the plain contract set 1).
// GameAnalyticsManager (first frame): finds or makes the "GameAnalytics" object, then
//   initialises game analytics (on iOS after the tracking-authorisation answer).
// AdjustComponent (when created): starts attribution with the settings' app token and its
//   own authored options, and keeps its object across scene loads.
#include "engine/core/MonoBehaviour.h"
#include "services/Attribution.h"
#include "services/GameAnalytics.h"

namespace Pellaro::TarskSDK::Internal::Analytics {

class FacebookManager : public engine::MonoBehaviour {
public:
    void Awake() override;
    void InitCallback();
    void OnHideUnity(bool isGameShown);

private:
    float timeScaleWhenHidden_ = 1.0f;
    bool hidden_ = false;
};

class GameAnalyticsManager : public engine::MonoBehaviour, public services::TrackingAuthorizationListener {
public:
    void Start() override;
    void GameAnalyticsATTListenerNotDetermined() override;
    void GameAnalyticsATTListenerRestricted() override;
    void GameAnalyticsATTListenerDenied() override;
    void GameAnalyticsATTListenerAuthorized() override;
};

class AdjustComponent : public engine::MonoBehaviour {
public:
    // Authored on the component.
    services::AttributionEnvironment environment = services::AttributionEnvironment::Sandbox;
    bool startManually = false;

    void Awake() override;
};

}  // namespace Pellaro::TarskSDK::Internal::Analytics
