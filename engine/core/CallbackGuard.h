#pragma once
// Exception isolation for callbacks, routine steps and handlers: an exception
// ends only that call and is logged with its place ("Player (Archer).Update").
#include <exception>
#include <string>

namespace engine {

class Object;

// "object name (Type).callback"; built only when something went wrong.
std::string DescribeCallbackPlace(const Object* target, const char* callback);
void LogCallbackException(const Object* target, const char* callback, const char* what);
// Readable name of an object's dynamic type.
std::string TypeNameOf(const Object& object);

template <class F>
bool InvokeGuarded(const Object* target, const char* callback, F&& call) {
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        LogCallbackException(target, callback, e.what());
    } catch (...) {
        LogCallbackException(target, callback, "unknown exception");
    }
    return false;
}

}  // namespace engine
