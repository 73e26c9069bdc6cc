#pragma once
// Checked handle to an Object (GameObject, any Component, assets). Reads as
// null once its target is destroyed. Cheap: two integers and one table load.
#include <cstdint>
#include <cstddef>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Assign(target); }
    Ref(T& target) { Assign(&target); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Assign(other.get());
    }

    T* get() const {
        Object* o = ObjectTable::Resolve(id_);
        return o != nullptr ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() { id_ = SlotId{}; }
    Ref& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    // Identity of the target it was set to, alive or not: the one identity test
    // of handles (a new object at a freed one's address is another target).
    template <class U>
    bool SameTarget(const Ref<U>& other) const {
        return id_ == other.slotId();
    }
    bool SameTarget(const Object& target) const { return id_ == target.slotId(); }
    // Set to a target once, whether or not that target still lives.
    bool set() const { return !id_.empty(); }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    SlotId slotId() const { return id_; }

private:
    void Assign(T* target) {
        if (target == nullptr) {
            reset();
            return;
        }
        const Object* o = target;
        id_ = o->slotId();
    }

    SlotId id_;
};

template <class T>
void Destroy(const Ref<T>& target, float delay = 0.0f) {
    if (T* t = target.get()) Destroy(static_cast<Object*>(t), delay);
}

}  // namespace engine
