#pragma once
// Multicast event with the delegate semantics the game code was written against:
// - handlers run in the order added; one added twice runs twice;
// - Remove takes away the last added copy of that handler;
// - a raise runs the list as it stood when the raise began (added during a raise: runs
//   from the next raise on; removed during a raise: still runs in it);
// - handlers may raise events, this one included;
// - a handler's identity is its target and method (or function, or an explicit key for
//   lambdas), never a closure;
// - a handler whose target Object has been destroyed is skipped and dropped, so static
//   events never call into freed objects. Targets that are not Objects must remove
//   their handlers before they die;
// - an exception in a handler is logged, naming the handler's Object, and the raise goes on.
// A raise allocates nothing: the list is copied into storage the event keeps.
// Main thread only. The event itself must outlive any raise of it.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/CallbackGuard.h"
#include "engine/core/ErasedMethod.h"
#include "engine/core/Object.h"

namespace engine {

// Identity of a lambda handler. Owned(...) ties it to an Object: the handler is dropped
// once that Object is destroyed.
struct EventKey {
    const void* id = nullptr;
    std::uintptr_t tag = 0;
    SlotId owner;  // empty: bound to no Object

    EventKey() = default;
    explicit EventKey(const void* id_, std::uintptr_t tag_ = 0) : id(id_), tag(tag_) {}
    static EventKey Owned(const Object& owner, std::uintptr_t tag = 0) {
        EventKey k(&owner, tag);
        k.owner = owner.slotId();
        return k;
    }
    bool SameKey(const EventKey& o) const { return id == o.id && tag == o.tag; }
};

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A method of target. Checked against the target's lifetime when T is an Object.
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    void Add(T* target, void (C::*method)(Args...)) {
        AddMember<T, C>(target, method);
    }
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    void Add(T* target, void (C::*method)(Args...) const) {
        AddMember<T, C>(target, method);
    }
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    bool Remove(T* target, void (C::*method)(Args...)) {
        return RemoveMatching(MakeMember<T, C>(target, method));
    }
    template <class T, class C>
        requires std::is_base_of_v<C, T>
    bool Remove(T* target, void (C::*method)(Args...) const) {
        return RemoveMatching(MakeMember<T, C>(target, method));
    }

    // A free or static function.
    void Add(void (*fn)(Args...)) {
        if (fn == nullptr) return;
        auto e = std::make_shared<Entry>();
        e->kind = Kind::Function;
        e->function = fn;
        list_.push_back(std::move(e));
    }
    bool Remove(void (*fn)(Args...)) {
        Entry probe;
        probe.kind = Kind::Function;
        probe.function = fn;
        return RemoveMatching(probe);
    }

    // Any callable, known by key.
    template <class F>
        requires std::is_invocable_v<F&, Args...>
    void Add(EventKey key, F fn) {
        auto e = std::make_shared<Entry>();
        e->kind = Kind::Keyed;
        e->key = key;
        e->owner = key.owner;
        e->callable = std::move(fn);
        list_.push_back(std::move(e));
    }
    bool Remove(EventKey key) {
        Entry probe;
        probe.kind = Kind::Keyed;
        probe.key = key;
        return RemoveMatching(probe);
    }

    // Removes every handler.
    void Clear() { list_.clear(); }

    // Live handlers (those of destroyed targets are not counted).
    int count() const {
        int n = 0;
        for (const auto& e : list_)
            if (Alive(*e)) ++n;
        return n;
    }
    bool HasListeners() const { return count() > 0; }

    void Raise(Args... args) {
        if (list_.empty()) return;
        const std::size_t depth = depth_;
        if (depth == snapshots_.size()) snapshots_.emplace_back();  // first raise at this nesting only
        snapshots_[depth].assign(list_.begin(), list_.end());
        ++depth_;
        // Index each time: a nested raise may grow snapshots_ and move the inner vectors.
        for (std::size_t i = 0; i < snapshots_[depth].size(); ++i) {
            Entry& e = *snapshots_[depth][i];
            if (!Alive(e)) {
                Drop(&e);
                continue;
            }
            // The owner is looked up again for the log: the handler may have destroyed it.
            InvokeGuardedAt([&] { return DescribeCallbackPlace(Owner(e), "event handler"); },
                            [&] { Call(e, args...); });
        }
        snapshots_[depth].clear();
        --depth_;
    }
    void Invoke(Args... args) { Raise(args...); }
    void operator()(Args... args) { Raise(args...); }

private:
    enum class Kind : std::uint8_t { Member, Function, Keyed };

    struct Entry {
        Kind kind = Kind::Function;
        // Member: the target as the method's class and the method.
        void* target = nullptr;
        ErasedMethod<void, Args...> method;
        void (*function)(Args...) = nullptr;
        EventKey key;
        std::function<void(Args...)> callable;
        // Slot of the Object whose lifetime bounds this handler; empty when none.
        SlotId owner;
    };

    // Erased as a method of C whatever the target's static type was, so that Remove
    // through a base pointer finds what Add put in.
    template <class T, class C, class M>
    static Entry MakeMember(T* target, M method) {
        Entry e;
        e.kind = Kind::Member;
        e.target = const_cast<void*>(static_cast<const void*>(static_cast<C*>(target)));
        e.method = ErasedMethod<void, Args...>::template Of<C>(method);
        if constexpr (std::is_base_of_v<Object, T>) {
            if (target != nullptr) {
                const Object* o = target;
                e.owner = o->slotId();
            }
        }
        return e;
    }

    template <class T, class C, class M>
    void AddMember(T* target, M method) {
        if (target == nullptr || method == nullptr) return;
        list_.push_back(std::make_shared<Entry>(MakeMember<T, C>(target, method)));
    }

    static bool Same(const Entry& a, const Entry& b) {
        if (a.kind != b.kind) return false;
        switch (a.kind) {
            case Kind::Member:
                return a.target == b.target && a.method == b.method;
            case Kind::Function: return a.function == b.function;
            case Kind::Keyed: return a.key.SameKey(b.key);
        }
        return false;
    }

    static bool Alive(const Entry& e) {
        return e.owner.empty() || ObjectTable::Resolve(e.owner) != nullptr;
    }

    // The Object a handler belongs to, to name it in the log; null when it has none.
    static const Object* Owner(const Entry& e) { return ObjectTable::Resolve(e.owner); }

    static void Call(const Entry& e, Args&... args) {
        switch (e.kind) {
            case Kind::Member: e.method(e.target, args...); break;
            case Kind::Function: e.function(args...); break;
            case Kind::Keyed: e.callable(args...); break;
        }
    }

    bool RemoveMatching(const Entry& probe) {
        for (std::size_t i = list_.size(); i-- > 0;) {
            // A dead target's handler may share its address with a new object's: drop it
            // rather than let it stand in for the live one.
            if (!Alive(*list_[i])) {
                list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            if (Same(*list_[i], probe)) {
                list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    void Drop(const Entry* dead) {
        for (std::size_t i = 0; i < list_.size(); ++i) {
            if (list_[i].get() == dead) {
                list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    }

    std::vector<std::shared_ptr<Entry>> list_;
    std::vector<std::vector<std::shared_ptr<Entry>>> snapshots_;
    std::size_t depth_ = 0;
};

}  // namespace engine
