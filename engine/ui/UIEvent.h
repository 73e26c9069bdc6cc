#pragma once
// The event of a UI element (a button's onClick, a toggle's onValueChanged).
// Persistent listeners are bindings by method name on a behaviour (through its
// method registry) or on an object (SendMessage), made where the UI is
// authored; runtime listeners are added by code. Invoke runs the persistent
// ones, then the runtime ones, in the order added, as the list stood when the
// invoke began. A listener whose target or owner is destroyed is skipped and
// dropped. An exception in one listener is logged and ends only that listener.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/CallbackGuard.h"
#include "engine/core/ErasedMethod.h"
#include "engine/core/GameObject.h"
#include "engine/core/MethodId.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/platform/Log.h"

namespace engine {

using ListenerId = std::uint64_t;

template <class... Args>
class UIEvent {
public:
    // A method of a live object. Identity is target plus method.
    template <class T>
    void AddListener(T* target, void (T::*method)(Args...)) {
        static_assert(std::is_base_of_v<Object, T>);
        Listener l;
        l.owner = Ref<Object>(target);
        l.hasOwner = true;
        l.method = Method::template Of<T>(method);
        Ref<T> ref(target);
        l.call = [ref, method](Args... args) {
            if (T* t = ref.get()) (t->*method)(args...);
        };
        runtime_.push_back(std::move(l));
    }
    template <class T>
    void RemoveListener(T* target, void (T::*method)(Args...)) {
        const Method probe = Method::template Of<T>(method);
        const Ref<Object> ref(target);
        std::erase_if(runtime_, [&](const Listener& l) { return l.method && l.owner.SameTarget(ref) && l.method == probe; });
    }
    // A closure; remove it with the returned id.
    ListenerId AddListener(std::function<void(Args...)> call) {
        Listener l;
        const ListenerId id = ++nextId_;
        l.id = id;
        l.call = std::move(call);
        runtime_.push_back(std::move(l));
        return id;
    }
    // A closure that lives as long as `owner`.
    ListenerId AddListener(const Object& owner, std::function<void(Args...)> call) {
        const ListenerId id = AddListener(std::move(call));
        runtime_.back().owner = Ref<Object>(const_cast<Object*>(&owner));
        runtime_.back().hasOwner = true;
        return id;
    }
    void RemoveListener(ListenerId id) {
        std::erase_if(runtime_, [&](const Listener& l) { return id != 0 && l.id == id; });
    }
    // Runtime listeners only; the persistent bindings stay.
    void RemoveAllListeners() { runtime_.clear(); }
    int runtimeListenerCount() const { return static_cast<int>(runtime_.size()); }

    // Calls the method registered under this name on the behaviour.
    void AddPersistentListener(MonoBehaviour& target, std::string_view methodName) {
        persistent_.push_back(Persistent{Ref<MonoBehaviour>(target), nullptr, MethodId(methodName), std::string(methodName), false});
    }
    // Sends the message to the object's behaviours.
    void AddPersistentListener(GameObject& target, std::string_view methodName) {
        persistent_.push_back(Persistent{nullptr, Ref<GameObject>(target), MethodId(methodName), std::string(methodName), false});
    }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    const std::string& GetPersistentMethodName(int index) const {
        return persistent_[static_cast<std::size_t>(index)].name;
    }
    void RemovePersistentListeners() { persistent_.clear(); }

    void Invoke(Args... args) {
        const std::size_t persistentCount = persistent_.size();
        for (std::size_t i = 0; i < persistentCount && i < persistent_.size(); ++i) CallPersistent(i);
        if (runtime_.empty()) return;
        const std::vector<Listener> snapshot = runtime_;
        bool dead = false;
        for (const Listener& l : snapshot) {
            if (l.hasOwner && !l.owner) {
                dead = true;
                continue;
            }
            InvokeGuarded(l.owner.get(), "UIEvent listener", [&] { l.call(args...); });
        }
        if (dead) std::erase_if(runtime_, [](const Listener& l) { return l.hasOwner && !l.owner; });
    }

private:
    // A method listener's identity (the call itself goes through `call`, which checks
    // the target first).
    using Method = ErasedMethod<void, Args...>;

    struct Listener {
        std::function<void(Args...)> call;
        Ref<Object> owner;
        ListenerId id = 0;
        bool hasOwner = false;
        Method method;  // empty for closures
    };
    struct Persistent {
        Ref<MonoBehaviour> behaviour;
        Ref<GameObject> object;
        MethodId id;
        std::string name;
        bool reported = false;
    };

    void CallPersistent(std::size_t i) {
        Persistent& p = persistent_[i];
        if (MonoBehaviour* b = p.behaviour.get()) {
            bool called = false;
            InvokeGuarded(b, "UIEvent binding", [&] { called = b->CallMethod(p.id); });
            if (!called && !b->HasMethod(p.id)) ReportMissing(p, b->gameObject().name());
        } else if (GameObject* go = p.object.get()) {
            InvokeGuarded(go, "UIEvent binding", [&] { go->SendMessage(p.id, SendMessageOptions::DontRequireReceiver); });
        }
    }
    static void ReportMissing(Persistent& p, const std::string& objectName) {
        if (p.reported) return;
        p.reported = true;
        Debug::LogError("UI binding: no method '" + p.name + "' is registered on '" + objectName + "'");
    }

    std::vector<Persistent> persistent_;
    std::vector<Listener> runtime_;
    ListenerId nextId_ = 0;
};

}  // namespace engine
