#pragma once
// In-process stand-in for the analytics, remote-configuration and push back end. The
// server's values are a flat set of key/text pairs (content/ ships them as a JSON
// document); a fetch copies them, activation makes them the active values. The
// asynchronous calls complete on the engine's task executor, so tests choose when with a
// manual executor. Dependencies, fetch outcome, push tokens and messages are driven by
// tests. Every call is journaled. The work of the asynchronous calls owns a share of the
// back end's state, so a task that finishes after the stand-in is gone touches nothing
// freed; that state is shared with worker threads and guarded by a mutex.
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "services/AnalyticsBackend.h"

namespace services {

class DeferredCallbacks;
class ServiceJournal;

class AnalyticsBackendStandIn final : public AnalyticsBackend {
public:
    AnalyticsBackendStandIn(ServiceJournal& journal, DeferredCallbacks& callbacks);

    engine::TaskOf<DependencyStatus> CheckAndFixDependenciesAsync() override;
    engine::Task SetDefaultsAsync(std::vector<RemoteDefault> defaults) override;
    engine::Task FetchAsync(double maxCacheAgeSeconds) override;
    ConfigInfo Info() const override;
    engine::TaskOf<bool> ActivateAsync() override;
    ConfigValue GetValue(std::string_view key) const override;
    void LogEvent(std::string_view name, std::vector<EventParameter> parameters = {}) override;
    engine::Task SubscribeAsync(std::string_view topic) override;

    // --- driven by tests and content -------------------------------------------------
    void SetServerValues(std::map<std::string, std::string> values);
    // The server's values from a JSON document: one object of texts, numbers or booleans.
    // A bad document is a logged error naming the file, and the values stay as they were.
    bool LoadServerDocument(const std::string& path);
    void SetServerValue(std::string key, std::string value);
    void SetDependencyStatus(DependencyStatus status);
    // The next fetch ends with this status (and reason, for a failure).
    void ScriptNextFetch(LastFetchStatus status, FetchFailureReason reason = FetchFailureReason::Error);
    // Push: raised a frame later on the main thread.
    void DeliverToken(std::string token);
    void DeliverMessage(PushMessage message);

    // The defaults as handed over, in order.
    std::vector<RemoteDefault> defaults() const;
    std::vector<std::string> loggedEvents() const;

private:
    struct State {
        std::mutex mutex;
        std::map<std::string, std::string, std::less<>> server;
        std::map<std::string, std::string, std::less<>> fetched;
        std::map<std::string, std::string, std::less<>> active;
        std::vector<RemoteDefault> defaults;
        std::deque<std::pair<LastFetchStatus, FetchFailureReason>> fetchScript;
        ConfigInfo info;
        DependencyStatus dependencies = DependencyStatus::Available;
        std::vector<std::string> events;
        int fetches = 0;
    };
    static std::string TextOf(const RemoteValue& v);
    void Journal(std::string_view call, std::vector<std::string> args);

    ServiceJournal& journal_;
    DeferredCallbacks& callbacks_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace services
