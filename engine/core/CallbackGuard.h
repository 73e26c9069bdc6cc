#pragma once
// Exception isolation for the callbacks of objects: an exception ends only that
// call and is logged with its place ("Player (Archer).Update"). Built on the one
// guard of engine/platform/GuardedCall.h.
#include <string>
#include <string_view>

#include "engine/platform/GuardedCall.h"

namespace engine {

class Object;

// "object name (Type).callback" (just the callback when there is no object), with
// " detail" after it when given; built only when something went wrong.
std::string DescribeCallbackPlace(const Object* target, std::string_view callback, std::string_view detail = {});
void LogCallbackException(const Object* target, std::string_view callback, std::string_view what);
// Readable name of an object's dynamic type.
std::string TypeNameOf(const Object& object);

template <class F>
bool InvokeGuarded(const Object* target, const char* callback, F&& call) {
    return InvokeGuardedAt([&] { return DescribeCallbackPlace(target, callback); }, call);
}

// The place ends with a detail (a template's or scene's name), joined only on failure.
template <class F>
bool InvokeGuarded(const Object* target, const char* callback, std::string_view detail, F&& call) {
    return InvokeGuardedAt([&] { return DescribeCallbackPlace(target, callback, detail); }, call);
}

}  // namespace engine
