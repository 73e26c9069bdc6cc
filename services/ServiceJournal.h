#pragma once
// What the stand-in SDKs were asked, in order, with the arguments as text. Tests read it
// to see what the game's SDK code did; nothing of it reaches the log (it holds keys and
// tokens as they were handed over). Calls may come from worker threads (an SDK's
// continuations), so the journal takes a lock; readers get copies.
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace services {

struct ServiceCall {
    std::string service;  // "mediation", "bidding", "analytics", "attribution", "gameanalytics", "social"
    std::string call;
    std::vector<std::string> args;

    // "service.call(arg1, arg2)".
    std::string ToString() const;
};

class ServiceJournal {
public:
    void Record(std::string_view service, std::string_view call, std::vector<std::string> args = {});

    std::vector<ServiceCall> calls() const;
    // The calls of one service, or of one call of it, in order.
    std::vector<ServiceCall> Of(std::string_view service, std::string_view call = {}) const;
    int Count(std::string_view service, std::string_view call) const;
    bool Contains(std::string_view service, std::string_view call) const { return Count(service, call) > 0; }
    // Place of the first matching call at or after `from`, or -1.
    int IndexOf(std::string_view service, std::string_view call, int from = 0) const;
    // True when some argument of some call contains `text` (tests of what was handed over).
    bool AnyArgumentContains(std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<ServiceCall> calls_;
};

}  // namespace services
