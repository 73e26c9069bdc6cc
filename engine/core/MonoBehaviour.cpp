#include "engine/core/MonoBehaviour.h"

#include "engine/core/CallbackGuard.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/time/DelayedCallQueue.h"
#include "engine/time/Routine.h"
#include "engine/time/RoutineScheduler.h"

namespace engine {

MonoBehaviour::MonoBehaviour() = default;
MonoBehaviour::~MonoBehaviour() = default;

void MonoBehaviour::AddMethod(std::string_view name, RegisteredMethod&& m) {
    m.name.assign(name);
    for (auto& existing : methods_)
        if (existing.id == m.id) {
            existing = std::move(m);  // registering again replaces
            return;
        }
    methods_.push_back(std::move(m));
}

std::string MonoBehaviour::MethodName(MethodId id) const {
    for (const auto& m : methods_)
        if (m.id == id) return m.name;
    return "method";
}

bool MonoBehaviour::HasMethod(MethodId id) const {
    for (const auto& m : methods_)
        if (m.id == id) return true;
    return false;
}

bool MonoBehaviour::CallMethod(MethodId id) {
    for (std::size_t i = 0; i < methods_.size(); ++i) {
        if (methods_[i].id != id) continue;
        const RegisteredMethod& m = methods_[i];
        auto thunk = m.thunk;
        unsigned char bytes[sizeof(m.method)];
        std::memcpy(bytes, m.method, sizeof(bytes));
        // The method may register others (the list can move): call through copies.
        try {
            thunk(*this, bytes);
        } catch (const std::exception& e) {
            LogCallbackException(this, MethodName(id).c_str(), e.what());
        } catch (...) {
            LogCallbackException(this, MethodName(id).c_str(), "unknown exception");
        }
        return true;
    }
    return false;
}

void MonoBehaviour::Invoke(std::string_view methodName, float delay) { InvokeRepeating(methodName, delay, 0.0f); }

void MonoBehaviour::InvokeRepeating(std::string_view methodName, float delay, float repeatRate) {
    MethodId id(methodName);
    if (!HasMethod(id)) {
        Debug::LogError("Trying to Invoke method: " + TypeNameOf(*this) + "." + std::string(methodName) +
                        " couldn't be called (not registered)");
        return;
    }
    gameObject_->world().delayedCalls().Add(*this, id, delay, repeatRate);
}

void MonoBehaviour::CancelInvoke(std::string_view methodName) {
    gameObject_->world().delayedCalls().Cancel(*this, MethodId(methodName));
}
void MonoBehaviour::CancelInvoke() { gameObject_->world().delayedCalls().CancelAll(*this); }
bool MonoBehaviour::IsInvoking(std::string_view methodName) const {
    return gameObject_->world().delayedCalls().IsPending(*this, MethodId(methodName));
}
bool MonoBehaviour::IsInvoking() const { return gameObject_->world().delayedCalls().IsPending(*this); }

RoutineHandle MonoBehaviour::StartCoroutine(Routine routine) {
    return gameObject_->world().routines().Start(*this, std::move(routine));
}

RoutineHandle MonoBehaviour::StartCoroutine(std::string_view name, Routine routine) {
    return gameObject_->world().routines().Start(*this, std::move(routine), MethodId(name));
}

void MonoBehaviour::StopCoroutine(RoutineHandle handle) { gameObject_->world().routines().Stop(handle); }

void MonoBehaviour::StopCoroutine(std::string_view name) {
    gameObject_->world().routines().StopNamed(*this, MethodId(name));
}

void MonoBehaviour::StopAllCoroutines() { gameObject_->world().routines().StopAllHostedBy(*this); }

}  // namespace engine
