#pragma once
// Stable 32-bit hashes of parameter and state names (FNV-1a), so game code can
// hash a name once and set parameters by hash every frame.
#include <cstdint>
#include <string_view>

namespace engine {

constexpr int AnimatorNameHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// 64-bit FNV-1a, the same value as MethodId::Hash: clip events are bound to
// method ids when the controller is loaded, not per call.
constexpr std::uint64_t AnimatorMethodHash(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;
    for (char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace engine
