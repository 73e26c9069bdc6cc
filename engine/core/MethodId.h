#pragma once
// Precomputed hash of a method name for calls by name (delayed calls, button
// bindings, clip events): hash once where the binding is made, not per call.
#include <cstdint>
#include <string_view>

namespace engine {

struct MethodId {
    std::uint64_t hash = 0;

    constexpr MethodId() = default;
    constexpr explicit MethodId(std::string_view name) : hash(Hash(name)) {}

    static constexpr std::uint64_t Hash(std::string_view name) {
        std::uint64_t h = 14695981039346656037ull;  // FNV-1a
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 1099511628211ull;
        }
        return h;
    }
    friend constexpr bool operator==(MethodId a, MethodId b) { return a.hash == b.hash; }
};

}  // namespace engine
