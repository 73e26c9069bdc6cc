/*
 * Appends calls to one list under a mutex and answers queries by scanning that list from the
 * oldest call. The mutex is not recursive, so no method here calls another locking one while it
 * holds the lock.
 */
#include "services/ServiceJournal.h"

namespace services {

std::string ServiceCall::ToString() const {
    std::string s = service + "." + call + "(";
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i > 0) s += ", ";
        s += args[i];
    }
    return s + ")";
}

void ServiceJournal::Record(std::string_view service, std::string_view call, std::vector<std::string> args) {
    std::lock_guard lock(mutex_);
    calls_.push_back({std::string(service), std::string(call), std::move(args)});
}

std::vector<ServiceCall> ServiceJournal::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void ServiceJournal::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

// An empty call name matches every call of the service here; Count() and IndexOf() compare it
// literally.
std::vector<ServiceCall> ServiceJournal::Of(std::string_view service, std::string_view call) const {
    std::lock_guard lock(mutex_);
    std::vector<ServiceCall> out;
    for (const auto& c : calls_)
        if (c.service == service && (call.empty() || c.call == call)) out.push_back(c);
    return out;
}

int ServiceJournal::Count(std::string_view service, std::string_view call) const {
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const auto& c : calls_)
        if (c.service == service && c.call == call) ++n;
    return n;
}

int ServiceJournal::IndexOf(std::string_view service, std::string_view call, int from) const {
    std::lock_guard lock(mutex_);
    // A negative start counts as 0, and one past the end skips the loop and gives -1. To find the
    // next match, pass the last result plus one.
    for (std::size_t i = from < 0 ? 0 : static_cast<std::size_t>(from); i < calls_.size(); ++i)
        if (calls_[i].service == service && calls_[i].call == call) return static_cast<int>(i);
    return -1;
}

// Plain case-sensitive search; an empty text is found as soon as some call has an argument.
bool ServiceJournal::AnyArgumentContains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    for (const auto& c : calls_)
        for (const auto& a : c.args)
            if (a.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace services
