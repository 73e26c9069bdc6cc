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
        Object* o = ObjectTable::Resolve(index_, generation_);
        return o != nullptr ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    void reset() {
        index_ = 0;
        generation_ = 0;
    }
    Ref& operator=(std::nullptr_t) {
        reset();
        return *this;
    }

    // Identity of the target it was set to, alive or not.
    bool SameTarget(const Ref& other) const { return index_ == other.index_ && generation_ == other.generation_; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    std::uint32_t slotIndex() const { return index_; }
    std::uint32_t slotGeneration() const { return generation_; }

private:
    void Assign(T* target) {
        if (target == nullptr) {
            reset();
            return;
        }
        const Object* o = target;
        index_ = o->slotIndex();
        generation_ = o->slotGeneration();
    }

    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

template <class T>
void Destroy(const Ref<T>& target, float delay = 0.0f) {
    if (T* t = target.get()) Destroy(static_cast<Object*>(t), delay);
}

}  // namespace engine
