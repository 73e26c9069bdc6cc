/*
 * Keeps remote values in three maps and moves them one way: the setters fill server, a successful
 * fetch copies server to fetched, and activation copies fetched to active, which GetValue reads
 * before it falls back to the defaults. A change on the server therefore shows only after a fetch
 * task and then an activation task have run. Calls are journaled when made, while the work of a
 * task happens when it runs. Push tokens and messages go through the deferred callbacks instead.
 */
#include "services/AnalyticsBackendStandIn.h"

#include <cstdlib>

#include "engine/platform/Log.h"
#include "engine/platform/TextFormat.h"
#include "engine/storage/Files.h"
#include "engine/storage/JsonText.h"
#include "services/DeferredCallbacks.h"
#include "services/ServiceJournal.h"

namespace services {

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

AnalyticsBackendStandIn::AnalyticsBackendStandIn(ServiceJournal& journal, DeferredCallbacks& callbacks)
    : journal_(journal), callbacks_(callbacks) {}

void AnalyticsBackendStandIn::Journal(std::string_view call, std::vector<std::string> args) {
    journal_.Record("analytics", call, std::move(args));
}

// Gives the text a RemoteValue has in the journal and, for a default, in GetValue: true becomes
// "true" and the integer 42 becomes "42". The last line needs no check because the three other
// alternatives are ruled out by then.
std::string AnalyticsBackendStandIn::TextOf(const RemoteValue& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
    if (const double* d = std::get_if<double>(&v)) return engine::TextFormat::Double(*d);
    return std::get<std::string>(v);
}

engine::TaskOf<DependencyStatus> AnalyticsBackendStandIn::CheckAndFixDependenciesAsync() {
    Journal("CheckAndFixDependenciesAsync", {});
    // The status is read at the call and captured by value, so a SetDependencyStatus made while
    // the task waits affects only later checks.
    DependencyStatus status;
    {
        std::lock_guard lock(state_->mutex);
        status = state_->dependencies;
    }
    return engine::Task::Run([status] { return status; });
}

engine::Task AnalyticsBackendStandIn::SetDefaultsAsync(std::vector<RemoteDefault> defaults) {
    // The journal text is built first because the task's capture moves the list away. The task
    // then replaces the whole list, so a key absent from the new defaults loses its old one.
    std::vector<std::string> args;
    for (const auto& d : defaults) args.push_back(d.key + "=" + TextOf(d.value));
    Journal("SetDefaultsAsync", std::move(args));
    return engine::Task::Run([state = state_, defaults = std::move(defaults)] {
        std::lock_guard lock(state->mutex);
        state->defaults = defaults;
    });
}

// The cache age is journaled but does not hold back a fetch: each successful one copies the
// server's values anew.
engine::Task AnalyticsBackendStandIn::FetchAsync(double maxCacheAgeSeconds) {
    Journal("FetchAsync", {engine::TextFormat::Double(maxCacheAgeSeconds)});
    return engine::Task::Run([state = state_] {
        std::lock_guard lock(state->mutex);
        ++state->fetches;
        std::pair<LastFetchStatus, FetchFailureReason> outcome{LastFetchStatus::Success, FetchFailureReason::Invalid};
        // The script is consumed when the task runs, not at the call, so outcomes go to fetches in
        // the order their tasks run; with an empty script the fetch succeeds.
        if (!state->fetchScript.empty()) {
            outcome = state->fetchScript.front();
            state->fetchScript.pop_front();
        }
        state->info.lastFetchStatus = outcome.first;
        state->info.lastFetchFailureReason = outcome.second;
        // On any other outcome fetched and fetchTime keep what the last successful fetch left, so
        // a later activation works with those older values.
        if (outcome.first == LastFetchStatus::Success) {
            state->fetched = state->server;
            state->info.fetchTime = "fetch " + std::to_string(state->fetches);
        } else if (outcome.second == FetchFailureReason::Throttled) {
            state->info.throttledEndTime = "in 3600 s";
        }
    });
}

ConfigInfo AnalyticsBackendStandIn::Info() const {
    std::lock_guard lock(state_->mutex);
    return state_->info;
}

engine::TaskOf<bool> AnalyticsBackendStandIn::ActivateAsync() {
    Journal("ActivateAsync", {});
    return engine::Task::Run([state = state_] {
        std::lock_guard lock(state->mutex);
        // Compared before the copy, which would make both maps equal. A second activation with no
        // fetch in between returns false.
        const bool changed = state->active != state->fetched;
        state->active = state->fetched;
        return changed;
    });
}

// An active value hides a default of the same key, and among defaults the first match wins. The
// typed views are parsed from one text: "12.5" gives 12.5 as a double, 12 as an integer and false;
// "true" gives true and zero for both numbers; an unknown key gives empty text, false and zeros.
ConfigValue AnalyticsBackendStandIn::GetValue(std::string_view key) const {
    std::lock_guard lock(state_->mutex);
    std::string text;
    if (auto it = state_->active.find(key); it != state_->active.end()) {
        text = it->second;
    } else {
        for (const auto& d : state_->defaults)
            if (d.key == key) {
                text = TextOf(d.value);
                break;
            }
    }
    ConfigValue v;
    v.StringValue = text;
    v.BooleanValue = text == "true" || text == "True" || text == "1";
    v.DoubleValue = std::strtod(text.c_str(), nullptr);
    v.LongValue = std::strtoll(text.c_str(), nullptr, 10);
    return v;
}

void AnalyticsBackendStandIn::LogEvent(std::string_view name, std::vector<EventParameter> parameters) {
    std::vector<std::string> args{std::string(name)};
    for (const auto& p : parameters) args.push_back(p.name + "=" + TextOf(p.value));
    journal_.Record("analytics", "LogEvent", std::move(args));
    std::lock_guard lock(state_->mutex);
    state_->events.emplace_back(name);
}

engine::Task AnalyticsBackendStandIn::SubscribeAsync(std::string_view topic) {
    Journal("SubscribeAsync", {std::string(topic)});
    return engine::Task::Run([] {});
}

void AnalyticsBackendStandIn::SetServerValues(std::map<std::string, std::string> values) {
    std::lock_guard lock(state_->mutex);
    state_->server.clear();
    for (auto& [k, v] : values) state_->server.emplace(k, v);
}

bool AnalyticsBackendStandIn::LoadServerDocument(const std::string& path) {
    auto fail = [&](const std::string& why) {
        engine::Debug::LogError("Remote values of the stand-in back end not loaded: " + path + ": " + why);
        return false;
    };
    engine::Result<std::string> file = engine::Files::ReadAllText(path, 256 * 1024);
    if (!file) return fail(file.error());
    engine::Result<engine::Json> parsed = engine::JsonText::Parse(file.value());
    if (!parsed) return fail(parsed.error());
    if (!parsed->is_object()) return fail("the document is not an object");
    // Entries gather in a local map and are handed over only when all are accepted, so a single
    // null, array or nested object rejects the document without a partial update. An empty object
    // is accepted and clears the server's values.
    std::map<std::string, std::string> values;
    for (auto it = parsed->begin(); it != parsed->end(); ++it) {
        const engine::Json& v = it.value();
        if (v.is_string())
            values[it.key()] = v.get<std::string>();
        else if (v.is_boolean())
            values[it.key()] = v.get<bool>() ? "true" : "false";
        else if (v.is_number())
            values[it.key()] = v.dump();
        else
            return fail(it.key() + ": expected a text, a number or a boolean");
    }
    SetServerValues(std::move(values));
    return true;
}

void AnalyticsBackendStandIn::SetServerValue(std::string key, std::string value) {
    std::lock_guard lock(state_->mutex);
    state_->server[std::move(key)] = std::move(value);
}

void AnalyticsBackendStandIn::SetDependencyStatus(DependencyStatus status) {
    std::lock_guard lock(state_->mutex);
    state_->dependencies = status;
}

// Outcomes queue up: two calls script the next two fetches, in that order.
void AnalyticsBackendStandIn::ScriptNextFetch(LastFetchStatus status, FetchFailureReason reason) {
    std::lock_guard lock(state_->mutex);
    state_->fetchScript.emplace_back(status, reason);
}

void AnalyticsBackendStandIn::DeliverToken(std::string token) {
    callbacks_.After(1, [this, token = std::move(token)] { TokenReceived.Raise(token); });
}

void AnalyticsBackendStandIn::DeliverMessage(PushMessage message) {
    callbacks_.After(1, [this, message = std::move(message)] { MessageReceived.Raise(message); });
}

// Returns a copy made under the lock, since a reference would be read after the mutex is released.
std::vector<RemoteDefault> AnalyticsBackendStandIn::defaults() const {
    std::lock_guard lock(state_->mutex);
    return state_->defaults;
}

std::vector<std::string> AnalyticsBackendStandIn::loggedEvents() const {
    std::lock_guard lock(state_->mutex);
    return state_->events;
}

}  // namespace services
