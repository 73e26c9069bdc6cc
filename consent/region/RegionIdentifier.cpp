/*
 * Looks up the user's country over the network and decides from it whether consent must be asked.
 * The coroutine stores a recognised answer in the static region, or the failure callback stores
 * the device region there, and then the completion callback runs. CheckCountryForGDPR reads that
 * same region, so it should be called from the completion callback or later.
 */
#include "consent/region/RegionIdentifier.h"

#include <utility>
#include <vector>

#include "engine/net/WebRequest.h"
#include "engine/platform/Log.h"
#include "engine/platform/LogEscape.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineWaits.h"
#include "engine/time/Time.h"

namespace Pellaro::CMP {

std::optional<engine::RegionInfo> RegionIdentifier::region;

void RegionIdentifier::SetCurrentRegion(std::function<void()> OnComplete) {
    auto success = [] { engine::Debug::LogWarning("Fetched IP's country"); };
    auto failure = [] {
        // This replaces an earlier lookup's region too, and leaves none if the device reports
        // none.
        region = engine::RegionInfo::CurrentRegion();
        engine::Debug::LogWarning("Couldn't fetch the country IP, using system region");
    };
    StartCoroutine(DetermineCountryByIP(success, failure, std::move(OnComplete)));
}

// Falls back from the stored region to the device region to "US", without storing the result.
engine::RegionInfo RegionIdentifier::GetCurrentRegion() const {
    if (region) return *region;
    if (auto device = engine::RegionInfo::CurrentRegion()) return *device;
    return engine::RegionInfo("US");
}

// The callbacks are taken by value so that they live in the coroutine's frame across the wait.
engine::Routine RegionIdentifier::DetermineCountryByIP(std::function<void()> onSuccess, std::function<void()> onFailure,
                                                       std::function<void()> onComplete) {
    bool ok = false;
    if (host.empty()) {
        engine::Debug::LogWarning("No country lookup host is set");
    } else {
        engine::WebRequest request = engine::WebRequest::Get(host + "/country/");
        // Whole seconds, rounded up: 2.5 becomes 3, while 10 stays 10.
        request.SetTimeout(static_cast<int>(timeoutSeconds + 0.999f));
        request.SetMaxBodyBytes(maxAnswerBytes);
        request.SendWebRequest();
        const float deadline = engine::Time::realtimeSinceStartup() + timeoutSeconds;
        co_await engine::WaitUntil([&] { return request.isDone() || engine::Time::realtimeSinceStartup() >= deadline; });
        // Completion is tested before the clock matters, so an answer that arrives together with
        // the deadline still counts.
        if (!request.isDone()) {
            request.Abort();
            engine::Debug::LogWarning("The country lookup did not answer in time");
        } else if (request.result() == engine::WebRequest::Result::Success) {
            const std::string& text = request.text();
            // An empty answer leaves ok false and takes the failure path without a log line of its
            // own.
            if (!text.empty()) {
                std::string rejection;
                if (auto found = engine::RegionInfo::TryCreate(text, &rejection)) {
                    region = *found;
                    ok = true;
                } else {
                    engine::Debug::LogWarning("The country lookup's answer " + engine::QuoteForLog(text, 40) + " names no region");
                }
            }
        } else {
            engine::Debug::LogWarning(request.error());
        }
    }
    if (ok) {
        if (onSuccess) onSuccess();
    } else if (onFailure) {
        onFailure();
    }
    // Runs after the success or failure callback, so the region is settled by then.
    if (onComplete) onComplete();
}

// Names are compared exactly, so they must be spelled as englishName() returns them.
const std::vector<std::pair<std::string, std::string>>& CheckGDPRCountry::countryCodesMapping() {
    static const std::vector<std::pair<std::string, std::string>> map{
        {"Austria", "43"},    {"Belgium", "32"},     {"Bulgaria", "359"},   {"Croatia", "385"},
        {"Cyprus", "357"},    {"Czechia", "420"},    {"Denmark", "45"},     {"Estonia", "372"},
        {"Finland", "358"},   {"France", "33"},      {"Germany", "49"},     {"Greece", "30"},
        {"Hungary", "36"},    {"Ireland", "353"},    {"Italy", "39"},       {"Latvia", "371"},
        {"Lithuania", "370"}, {"Luxembourg", "352"}, {"Malta", "356"},      {"Netherlands", "31"},
        {"Poland", "48"},     {"Portugal", "351"},   {"Romania", "40"},     {"Slovakia", "421"},
        {"Slovenia", "386"},  {"Spain", "34"},       {"Sweden", "46"},      {"United Kingdom", "44"}};
    return map;
}

bool CheckGDPRCountry::CheckCountryForGDPR() {
    // The "US" is stored, so GetCurrentRegion returns it as well until a lookup sets another
    // region. It is not in the list, so the answer is false.
    if (!RegionIdentifier::region) RegionIdentifier::region = engine::RegionInfo("US");
    const std::string& name = RegionIdentifier::region->englishName();
    for (const auto& [country, code] : countryCodesMapping())
        if (country == name) return true;
    return false;
}

}  // namespace Pellaro::CMP
