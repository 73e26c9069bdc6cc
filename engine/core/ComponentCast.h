#pragma once
// dynamic_cast from a component to T, remembered per dynamic type: whether
// an object of a given most-derived type is a T, and where its T part sits,
// never changes, so after the first cast of each type the answer is one
// table probe instead of a walk of the class hierarchy (which compares type
// names). The answers are exactly dynamic_cast's. The table is per thread and
// per T, fixed in size (a type that collides with another is cast again).
#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine {

template <class T>
T* ComponentCast(Component* c) {
    if (c == nullptr) return nullptr;
    struct Seen {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool is = false;
    };
    thread_local std::array<Seen, 256> seen{};
    const std::type_info* type = &typeid(*c);
    // Fibonacci hashing: type_info objects sit close together in memory.
    const std::uint64_t key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
    Seen& s = seen[static_cast<std::size_t>(key >> 56)];
    if (s.type == type)
        return s.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset) : nullptr;
    T* t = dynamic_cast<T*>(c);
    s.type = type;
    s.is = t != nullptr;
    s.offset = t != nullptr ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
    return t;
}

}  // namespace engine
