/*
 * Keeps one process-wide table of layer names and translates between names, indices and mask bits.
 * Lookups scan the table in index order, and SetLayerName keeps non-empty names unique so that a
 * name leads to one layer.
 */
#include "engine/physics/LayerMask.h"

#include <array>

#include "engine/platform/Log.h"

namespace engine {
namespace {

// Built on first use, so it is ready even for callers running during static initialisation.
std::array<std::string, LayerMask::kLayerCount>& Names() {
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this an empty name would match slot 3.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    if (layer < 0 || layer >= kLayerCount) return none;
    return Names()[static_cast<std::size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask;
    // "Water" and "UI" give bits 4 and 5, a value of 48.
    for (std::string_view n : names)
        if (int layer = NameToLayer(n); layer >= 0) mask.value |= 1u << layer;
    return mask;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
    if (layer < 0 || layer >= kLayerCount) {
        Debug::LogError("LayerMask::SetLayerName: layer " + std::to_string(layer) + " is out of range 0..31");
        return false;
    }
    // Giving a layer its own name again passes, and so does an empty name, which NameToLayer never
    // finds.
    if (int other = NameToLayer(name); other >= 0 && other != layer) {
        Debug::LogError("LayerMask::SetLayerName: \"" + std::string(name) + "\" already names layer " +
                        std::to_string(other));
        return false;
    }
    Names()[static_cast<std::size_t>(layer)].assign(name);
    return true;
}

}  // namespace engine
