/*
 * Writes a mediation waterfall to the log: both entry points print the same two header lines
 * through Head, then one entry per network response, in list order. A loaded ad's entries are
 * broken over several lines, a failed ad's are not.
 */
#include "sdk/ads/AdWaterfallLog.h"

#include <string>

#include "engine/platform/Log.h"

namespace Pellaro::TarskSDK::Internal::Applovin::AdWaterfallLog {
namespace {

void Head(const services::WaterfallInfo& w) {
    engine::Debug::Log("Waterfall Name: " + w.name + " and Test Name: " + w.testName);
    engine::Debug::Log("Waterfall latency was: " + std::to_string(w.latencyMillis) + " milliseconds");
}

}  // namespace

void Loaded(const services::WaterfallInfo& w) {
    Head(w);
    for (const auto& r : w.networkResponses) {
        std::string line = "Network -> " + r.networkName + "\n...adLoadState: " +
                           std::string(services::AdLoadStateName(r.adLoadState)) +
                           "\n...latency: " + std::to_string(r.latencyMillis) + " milliseconds\n...credentials: ";
        // The error is optional and must be tested before it is dereferenced; a response without
        // one gets no error line.
        if (r.error) line += "\n...error: " + *r.error;
        engine::Debug::Log(line);
    }
}

void Failed(const services::WaterfallInfo& w) {
    Head(w);
    // An empty response list leaves just the two header lines.
    for (const auto& r : w.networkResponses)
        engine::Debug::Log("Network -> " + r.networkName + "...latency: " + std::to_string(r.latencyMillis) +
                           "...credentials: " + " milliseconds...error: " + r.error.value_or(""));
}

}  // namespace Pellaro::TarskSDK::Internal::Applovin::AdWaterfallLog
