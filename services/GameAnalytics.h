#pragma once
// The game-analytics SDK: initialised once (after the tracking-authorisation answer on
// platforms that ask for it), then progression and design events. The SDK also lives as a
// component on a scene object of its own ("GameAnalytics"), which the starter finds or
// makes.
#include <string>
#include <string_view>

#include "engine/core/MonoBehaviour.h"

namespace services {

enum class ProgressionStatus { Start, Complete, Fail };
std::string_view ProgressionStatusName(ProgressionStatus status);

enum class TrackingAuthorization { NotDetermined, Restricted, Denied, Authorized };

// Answers of the tracking-authorisation request.
class TrackingAuthorizationListener {
public:
    virtual ~TrackingAuthorizationListener() = default;
    virtual void GameAnalyticsATTListenerNotDetermined() = 0;
    virtual void GameAnalyticsATTListenerRestricted() = 0;
    virtual void GameAnalyticsATTListenerDenied() = 0;
    virtual void GameAnalyticsATTListenerAuthorized() = 0;
};

class GameAnalytics {
public:
    virtual ~GameAnalytics() = default;
    virtual void Initialize() = 0;
    virtual bool initialized() const = 0;
    // The listener must stay alive until it is answered; the answer comes a frame later.
    virtual void RequestTrackingAuthorization(TrackingAuthorizationListener& listener) = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, std::string_view progression) = 0;
    virtual void AddDesignEvent(std::string_view eventId) = 0;
};

// The SDK's own scene component.
class GameAnalyticsComponent : public engine::MonoBehaviour {};

}  // namespace services
