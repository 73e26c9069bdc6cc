// Recast's working memory: blocks freed during a build wait for the next request of their
// size instead of going back to the system, within a bound, and all go back at the end.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/navigation/ScratchMemory.h"

using engine::ScratchMemory;

namespace {

TEST(ScratchMemory, AFreedBlockIsHandedOutAgainForASizeOfItsClassThenReleased) {
    ScratchMemory::Release();
    void* a = ScratchMemory::Allocate(1000);
    ASSERT_NE(a, nullptr);
    std::memset(a, 0x5a, 1000);
    ScratchMemory::Free(a);
    EXPECT_GT(ScratchMemory::heldBytes(), 0u);
    // Any size of the same class (1000 + the block's header rounds up to 1024) gets it back,
    // from another thread too.
    void* b = nullptr;
    std::thread([&] { b = ScratchMemory::Allocate(900); }).join();
    EXPECT_EQ(b, a);
    EXPECT_EQ(ScratchMemory::heldBytes(), 0u);
    std::memset(b, 0, 900);
    ScratchMemory::Free(b);
    ScratchMemory::Release();
    EXPECT_EQ(ScratchMemory::heldBytes(), 0u);
    void* c = ScratchMemory::Allocate(900);
    EXPECT_NE(c, nullptr);
    ScratchMemory::Free(c);
    ScratchMemory::Release();
}

TEST(ScratchMemory, WhatWaitsIsBoundedAndLargeBlocksAreNeverKept) {
    ScratchMemory::Release();
    void* large = ScratchMemory::Allocate(ScratchMemory::kLargestKept);
    ASSERT_NE(large, nullptr);
    static_cast<char*>(large)[ScratchMemory::kLargestKept - 1] = 1;
    ScratchMemory::Free(large);
    EXPECT_EQ(ScratchMemory::heldBytes(), 0u);
    // Blocks of 8 MiB (with their headers, the 16 MiB class): only four fit the bound.
    std::vector<void*> blocks;
    for (int i = 0; i < 6; ++i) blocks.push_back(ScratchMemory::Allocate(8u << 20));
    for (void* b : blocks) {
        ASSERT_NE(b, nullptr);
        ScratchMemory::Free(b);
        EXPECT_LE(ScratchMemory::heldBytes(), ScratchMemory::kMaxHeldBytes);
    }
    EXPECT_EQ(ScratchMemory::heldBytes(), ScratchMemory::kMaxHeldBytes);
    ScratchMemory::Release();
    EXPECT_EQ(ScratchMemory::heldBytes(), 0u);
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// A block's rounded-up tail and a block waiting for reuse are poisoned: Recast writing past
// what it asked for, or into what it freed, is still reported.
TEST(ScratchMemoryDeathTest, WritesPastTheAskedSizeOrIntoAFreedBlockAreReported) {
    EXPECT_DEATH(
        {
            auto* p = static_cast<volatile char*>(ScratchMemory::Allocate(100));
            p[100] = 1;
        },
        "use-after-poison");
    EXPECT_DEATH(
        {
            auto* p = static_cast<volatile char*>(ScratchMemory::Allocate(100));
            ScratchMemory::Free(const_cast<char*>(p));
            p[0] = 1;
        },
        "use-after-poison");
}
#endif
