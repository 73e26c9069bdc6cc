#pragma once
// The guard every call into foreign code goes through (callbacks, handlers,
// routine steps, jobs, listeners, builders): an exception ends only that call and
// is logged as one error, "exception in <place>: <what>". The place is built only
// when something went wrong, so a guarded call costs nothing in a steady frame.
// Objects' callbacks name their place through engine/core/CallbackGuard.h.
#include <exception>
#include <string_view>
#include <type_traits>

#include "engine/platform/Log.h"

namespace engine {

// `place` is a string (or anything a string_view takes) or a callable returning one.
template <class Place, class F>
bool InvokeGuardedAt(Place&& place, F&& call) {
    auto report = [&place](std::string_view what) {
        if constexpr (std::is_invocable_v<Place&>) {
            Debug::LogException(place(), what);
        } else {
            Debug::LogException(place, what);
        }
    };
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        report(e.what());
    } catch (...) {
        report("unknown exception");
    }
    return false;
}

}  // namespace engine
