/*
 * Turns method names into MethodIds and hands timed work to the world's delayed-call queue and
 * routine scheduler, naming this behaviour as its owner. CallMethod is the way back in: it looks
 * an id up in this behaviour's own table and runs the method inside a guard. The timing calls
 * reach the world through gameObject_, so the behaviour must already belong to an object;
 * registering and calling methods need only the table.
 */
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

void MonoBehaviour::AddMethod(std::string_view name, MethodTable::Method method) {
    const MethodId id(name);
    if (methods_.Add(id, name, method)) return;
    // Add fails only when another name holds the id, so NameOf finds that name here and the
    // dereference cannot hit null.
    Debug::LogError("RegisterMethod: " + TypeNameOf(*this) + "." + std::string(name) + " has the same id as " +
                    TypeNameOf(*this) + "." + *methods_.NameOf(id) + " and is not registered; rename one of them");
}

std::string MonoBehaviour::MethodName(MethodId id) const {
    const std::string* name = methods_.NameOf(id);
    return name != nullptr ? *name : "method";
}

bool MonoBehaviour::HasMethod(MethodId id) const { return methods_.Find(id) != nullptr; }

bool MonoBehaviour::CallMethod(MethodId id) {
    const MethodTable::Method* found = methods_.Find(id);
    if (found == nullptr) return false;
    // The method may register others (the table can move): call through a copy.
    const MethodTable::Method method = *found;
    // The description is a lambda, so its strings are built only if the guard asks for them. The
    // true below means that a method was found, not that it succeeded.
    InvokeGuardedAt([&] { return DescribeCallbackPlace(this, MethodName(id)); }, [&] { method(this); });
    return true;
}

// A repeat rate of 0 stands for a single call, so both forms share one registration check.
void MonoBehaviour::Invoke(std::string_view methodName, float delay) { InvokeRepeating(methodName, delay, 0.0f); }

void MonoBehaviour::InvokeRepeating(std::string_view methodName, float delay, float repeatRate) {
    MethodId id(methodName);
    // Checked when scheduling, so a misspelt name is reported at once rather than when the delay
    // runs out. Methods must therefore be registered before they are invoked by name.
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
    // The name is only a label, hashed the same way in StopCoroutine; it need not be a registered
    // method.
    return gameObject_->world().routines().Start(*this, std::move(routine), MethodId(name));
}

void MonoBehaviour::StopCoroutine(RoutineHandle handle) { gameObject_->world().routines().Stop(handle); }

void MonoBehaviour::StopCoroutine(std::string_view name) {
    gameObject_->world().routines().StopNamed(*this, MethodId(name));
}

void MonoBehaviour::StopAllCoroutines() { gameObject_->world().routines().StopAllHostedBy(*this); }

}  // namespace engine
