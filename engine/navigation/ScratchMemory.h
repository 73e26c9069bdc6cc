#pragma once
// Recast's working memory during a navigation build, kept between the tiles. Each tile
// allocates and frees the same few hundred blocks; handed to the system allocator, the
// freed memory goes back to the system after each tile and comes back page by page (page
// faults, and on every core the flushes of address mappings that unmapping costs), which
// under load took more time than the tiles' own work. Here freed blocks wait in lists by
// size (powers of two) for the next tile, on any thread, and the build gives them all
// back at its end. At most kMaxHeldBytes wait at a time; larger blocks are never kept.
//
// Address-sanitised builds still see Recast's faults: a waiting block, and the rounded-up
// tail of every block, are poisoned.
#include <cstddef>

namespace engine {

class ScratchMemory {
public:
    static constexpr std::size_t kMaxHeldBytes = 64u << 20;
    static constexpr std::size_t kLargestKept = 16u << 20;

    // Recast's allocator from now on (once; any thread).
    static void InstallForRecast();

    static void* Allocate(std::size_t size);
    static void Free(void* block);
    // Frees every waiting block (the end of a build). Blocks in use are not touched.
    static void Release();
    // Bytes of waiting blocks.
    static std::size_t heldBytes();
};

}  // namespace engine
