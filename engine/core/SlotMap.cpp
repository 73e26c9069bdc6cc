/*
 * Counts up process-wide slot generations; past the largest value it restarts at 1, skipping 0.
 */
#include "engine/core/SlotMap.h"

namespace engine::slot_map_detail {

namespace {
std::uint32_t g_nextGeneration = 1;
}

std::uint32_t NextProcessGeneration() {
    const std::uint32_t g = g_nextGeneration;
    if (++g_nextGeneration == 0) g_nextGeneration = 1;
    return g;
}

}  // namespace engine::slot_map_detail
