#pragma once
// Layers: 32 slots, each optionally named. The engine names the built-in ones
// ("Default" 0, "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4, "UI" 5);
// content names its own with SetLayerName at start-up. A mask has bit N set for
// layer N; `~mask` is the "everything but" mask the game keeps as an ignore list.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    static constexpr int kLayerCount = 32;

    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t bits) : value(bits) {}  // NOLINT: masks convert from ints as in the game code

    static constexpr LayerMask Everything() { return LayerMask(0xffffffffu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    static constexpr LayerMask Layer(int layer) {
        return layer >= 0 && layer < kLayerCount ? LayerMask(1u << layer) : LayerMask(0u);
    }

    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (1u << layer)) != 0;
    }

    // -1 for an unknown name (and for the empty name).
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static const std::string& LayerToName(int layer);
    // Bits of every named layer; unknown names are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    template <class... Names>
    static LayerMask GetMask(std::string_view first, Names... rest) {
        return GetMask({first, std::string_view(rest)...});
    }

    // Names a layer (false, with an error logged, for a bad index or a name
    // already taken by another layer). An empty name clears it.
    static bool SetLayerName(int layer, std::string_view name);

    friend constexpr LayerMask operator~(LayerMask m) { return LayerMask(~m.value); }
    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return LayerMask(a.value | b.value); }
    friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return LayerMask(a.value & b.value); }
    friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }
};

}  // namespace engine
