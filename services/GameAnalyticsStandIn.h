#pragma once
// In-process stand-in for the game-analytics SDK. Journaled; the tracking-authorisation
// answer (Authorized unless a test sets another) comes a frame later.
#include "engine/core/Ref.h"
#include "services/GameAnalytics.h"

namespace services {

class DeferredCallbacks;
class ServiceJournal;

class GameAnalyticsStandIn final : public GameAnalytics {
public:
    GameAnalyticsStandIn(ServiceJournal& journal, DeferredCallbacks& callbacks);

    void Initialize() override;
    bool initialized() const override { return initialized_; }
    void RequestTrackingAuthorization(TrackingAuthorizationListener& listener) override;
    void AddProgressionEvent(ProgressionStatus status, std::string_view progression) override;
    void AddDesignEvent(std::string_view eventId) override;

    void SetTrackingAnswer(TrackingAuthorization answer) { answer_ = answer; }

private:
    ServiceJournal& journal_;
    DeferredCallbacks& callbacks_;
    TrackingAuthorization answer_ = TrackingAuthorization::Authorized;
    bool initialized_ = false;
};

}  // namespace services
