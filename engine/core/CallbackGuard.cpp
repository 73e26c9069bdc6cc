/*
 * Builds the text that names where a callback failed, and logs exceptions with it. The type name
 * comes from the object's dynamic type, demangled through the C++ ABI.
 */
#include "engine/core/CallbackGuard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"

namespace engine {

std::string TypeNameOf(const Object& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // A failed demangle falls back to the raw name. The text is copied here, before the buffer is
    // freed below.
    std::string name = status == 0 && demangled != nullptr ? demangled : mangled;
    // The buffer was allocated with malloc, so it needs free; null is accepted.
    std::free(demangled);
    return name;
}

std::string DescribeCallbackPlace(const Object* target, std::string_view callback, std::string_view detail) {
    std::string place;
    if (target != nullptr) {
        if (auto* c = dynamic_cast<const Component*>(target)) {
            // A component is shown under its owner's name.
            place = c->gameObject().name();
        } else {
            place = target->name();
        }
        place += " (";
        place += TypeNameOf(*target);
        place += ").";
    }
    place += callback;
    if (!detail.empty()) {
        place += ' ';
        place += detail;
    }
    return place;
}

void LogCallbackException(const Object* target, std::string_view callback, std::string_view what) {
    Debug::LogException(DescribeCallbackPlace(target, callback), what);
}

}  // namespace engine
