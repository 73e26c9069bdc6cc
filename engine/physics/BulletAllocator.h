#pragma once
// Bullet's memory comes from here once the first PhysicsWorld exists: small
// blocks are kept on free lists by size and reused, so the broadphase's node
// churn (bodies moving between its static and moving trees) costs no heap
// allocation in a steady step.
#include <cstdint>

namespace engine {

class BulletAllocator {
public:
    // Idempotent; must run before Bullet allocates anything.
    static void Install();
    // Blocks taken from the heap so far (not counting reuse).
    static std::int64_t heapAllocations();
};

}  // namespace engine
