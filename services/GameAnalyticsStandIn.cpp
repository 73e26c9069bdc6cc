/*
 * Writes each request to the journal and answers the tracking-authorisation request through
 * DeferredCallbacks. The answer is fixed when the request is made and delivered a frame later,
 * provided a listener that is an engine object still exists.
 */
#include "services/GameAnalyticsStandIn.h"

#include "services/DeferredCallbacks.h"
#include "services/ServiceJournal.h"

namespace services {

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    // Reached only by a value outside the enumerators.
    return "Start";
}

GameAnalyticsStandIn::GameAnalyticsStandIn(ServiceJournal& journal, DeferredCallbacks& callbacks)
    : journal_(journal), callbacks_(callbacks) {}

void GameAnalyticsStandIn::Initialize() {
    journal_.Record("gameanalytics", "Initialize");
    initialized_ = true;
}

void GameAnalyticsStandIn::RequestTrackingAuthorization(TrackingAuthorizationListener& listener) {
    journal_.Record("gameanalytics", "RequestTrackingAuthorization");
    // The listener is a component; a destroyed one is not answered.
    engine::Object* asObject = dynamic_cast<engine::Object*>(&listener);
    // The raw reference cannot tell whether the listener still lives, so the callback carries this
    // Ref beside it and tests it before any call.
    engine::Ref<engine::Object> alive(asObject);
    // Tells a listener that is no engine object from one destroyed meanwhile. Both leave the Ref
    // empty, but the first must still be answered.
    const bool checked = asObject != nullptr;
    // Copied now, so a SetTrackingAnswer() between the request and the next frame affects later
    // requests only.
    const TrackingAuthorization answer = answer_;
    callbacks_.After(1, [&listener, alive, checked, answer] {
        if (checked && !alive) return;
        switch (answer) {
            case TrackingAuthorization::NotDetermined: listener.GameAnalyticsATTListenerNotDetermined(); break;
            case TrackingAuthorization::Restricted: listener.GameAnalyticsATTListenerRestricted(); break;
            case TrackingAuthorization::Denied: listener.GameAnalyticsATTListenerDenied(); break;
            case TrackingAuthorization::Authorized: listener.GameAnalyticsATTListenerAuthorized(); break;
        }
    });
}

void GameAnalyticsStandIn::AddProgressionEvent(ProgressionStatus status, std::string_view progression) {
    journal_.Record("gameanalytics", "AddProgressionEvent", {std::string(ProgressionStatusName(status)), std::string(progression)});
}

void GameAnalyticsStandIn::AddDesignEvent(std::string_view eventId) {
    journal_.Record("gameanalytics", "AddDesignEvent", {std::string(eventId)});
}

}  // namespace services
