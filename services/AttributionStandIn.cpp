/*
 * Records what the attribution SDK is asked to do and what it sends. An event goes from TrackEvent
 * straight to Send once started, or waits in a queue that Start empties in order. An event tracked
 * before the start is journaled as TrackEvent, Start, Sent, and one tracked after it as
 * TrackEvent, Sent.
 */
#include "services/AttributionStandIn.h"

#include "engine/platform/TextFormat.h"
#include "services/ServiceJournal.h"

namespace services {
namespace {

std::vector<std::string> Describe(const std::string& head, const std::vector<std::pair<std::string, std::string>>& params) {
    std::vector<std::string> args{head};
    for (const auto& [k, v] : params) args.push_back(k + "=" + v);
    return args;
}

}  // namespace

AttributionStandIn::AttributionStandIn(ServiceJournal& journal) : journal_(journal) {}

void AttributionStandIn::Start(const AttributionConfig& config) {
    journal_.Record("attribution", "Start",
                    {config.appToken, config.environment == AttributionEnvironment::Production ? "production" : "sandbox"});
    // A repeated start is journaled but changes nothing, so the queue is drained once.
    if (started_) return;
    started_ = true;
    std::vector<AttributionEvent> waiting;
    waiting.swap(queue_);
    for (const auto& e : waiting) Send(e);
}

void AttributionStandIn::TrackEvent(const AttributionEvent& event) {
    journal_.Record("attribution", "TrackEvent", Describe(event.token, event.callbackParameters));
    if (!started_) {
        queue_.push_back(event);
        return;
    }
    Send(event);
}

void AttributionStandIn::Send(const AttributionEvent& event) {
    journal_.Record("attribution", "Sent", Describe(event.token, event.callbackParameters));
    sent_.push_back(event);
}

void AttributionStandIn::TrackAdRevenue(const AdRevenueRecord& record) {
    // Absent revenue reads "none", which keeps it apart from a revenue of 0. Unlike events, these
    // records are not queued: they are kept at once, started or not.
    const std::string revenue = record.revenue ? engine::TextFormat::Double(*record.revenue) : "none";
    std::vector<std::string> args{record.source, revenue, record.currency, record.network, record.adUnit, record.placement};
    for (const auto& [k, v] : record.callbackParameters) args.push_back(k + "=" + v);
    journal_.Record("attribution", "TrackAdRevenue", std::move(args));
    revenue_.push_back(record);
}

}  // namespace services
