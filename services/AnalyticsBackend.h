#pragma once
// The analytics, remote-configuration and push back end: a dependency check, remote
// defaults, fetch and activate, typed lookups of the active values, analytics events with
// typed parameters, and push tokens, messages and topics. The asynchronous calls return
// engine tasks, completed on a worker thread; callers continue on the main thread (or a
// worker) as they choose.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/Task.h"

namespace services {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableUpdaterequired, UnavailableOther };
std::string_view DependencyStatusName(DependencyStatus status);

// A remote default or an event parameter.
using RemoteValue = std::variant<bool, std::int64_t, double, std::string>;

struct RemoteDefault {
    std::string key;
    RemoteValue value;
};

// An active value as the back end hands it out: every typed view of one stored text.
struct ConfigValue {
    std::string StringValue;
    bool BooleanValue = false;
    double DoubleValue = 0;
    std::int64_t LongValue = 0;
};

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    std::string throttledEndTime;  // text form of a date and time
    std::string fetchTime;
};

struct EventParameter {
    std::string name;
    RemoteValue value;
};

struct PushMessage {
    std::string from;
    std::string title;
    std::string body;
    std::string ToString() const { return "from " + from + ": " + title + " - " + body; }
};

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;

    virtual engine::TaskOf<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
    virtual engine::Task SetDefaultsAsync(std::vector<RemoteDefault> defaults) = 0;
    virtual engine::Task FetchAsync(double maxCacheAgeSeconds) = 0;
    virtual ConfigInfo Info() const = 0;
    virtual engine::TaskOf<bool> ActivateAsync() = 0;
    virtual ConfigValue GetValue(std::string_view key) const = 0;

    virtual void LogEvent(std::string_view name, std::vector<EventParameter> parameters = {}) = 0;

    // Push messaging: raised on the main thread.
    engine::Event<const std::string&> TokenReceived;
    engine::Event<const PushMessage&> MessageReceived;
    virtual engine::Task SubscribeAsync(std::string_view topic) = 0;
};

}  // namespace services
