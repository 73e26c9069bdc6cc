/*
 * Serves Bullet's allocations from free lists by size class, while larger or more strictly aligned
 * requests go straight to the heap. Allocate writes a tag just before each payload, and Free reads
 * it to learn where the block starts and which list takes it, as Bullet passes back only the
 * pointer. Pooled blocks are never returned to the heap. Install has to come first, because Free
 * would misread a block that carries no tag.
 */
#include "engine/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace engine {
namespace {

constexpr std::size_t kHeader = 16;  // keeps the payload 16-byte aligned
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 64;  // pooled up to 1 KiB
constexpr std::uint32_t kUnpooled = 0xffffffffu;

// Laid over the start of a freed block, so the lists need no memory of their own.
struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;  // Bullet runs on the main thread; this only guards misuse
    FreeBlock* free[kClasses] = {};
    std::int64_t heap = 0;
};

Pool& ThePool() {
    static Pool* pool = new Pool();  // lives as long as the blocks it hands out
    return *pool;
}

// The 8 bytes before the payload: offset back to the block start, size class.
void WriteTag(unsigned char* payload, std::uint32_t offset, std::uint32_t cls) {
    std::memcpy(payload - 8, &offset, 4);
    std::memcpy(payload - 4, &cls, 4);
}

void* Allocate(std::size_t size, int alignment) {
    Pool& pool = ThePool();
    const std::size_t align = alignment > static_cast<int>(kHeader) ? static_cast<std::size_t>(alignment) : kHeader;
    if (size == 0) size = 1;
    if (align > kHeader || size > kClasses * kStep) {
        // Rounded up because aligned_alloc wants a multiple of the alignment: align 64 and size
        // 100 need 164 bytes and take 192, with the payload at 64.
        const std::size_t total = (align + size + align - 1) / align * align;
        auto* block = static_cast<unsigned char*>(std::aligned_alloc(align, total));
        if (block == nullptr) throw std::bad_alloc();
        {
            std::lock_guard<std::mutex> lock(pool.mutex);
            ++pool.heap;
        }
        unsigned char* payload = block + align;
        WriteTag(payload, static_cast<std::uint32_t>(align), kUnpooled);
        return payload;
    }
    // Sizes 1 to 16 share class 0 and 17 to 32 class 1; 1024 gives 63, the last list.
    const std::size_t cls = (size + kStep - 1) / kStep - 1;
    unsigned char* block = nullptr;
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        if (FreeBlock* f = pool.free[cls]) {
            pool.free[cls] = f->next;
            block = reinterpret_cast<unsigned char*>(f);
        } else {
            ++pool.heap;
        }
    }
    if (block == nullptr) {
        block = static_cast<unsigned char*>(std::aligned_alloc(kHeader, kHeader + (cls + 1) * kStep));
        if (block == nullptr) throw std::bad_alloc();
    }
    unsigned char* payload = block + kHeader;
    WriteTag(payload, kHeader, static_cast<std::uint32_t>(cls));
    return payload;
}

void Free(void* p) {
    if (p == nullptr) return;
    auto* payload = static_cast<unsigned char*>(p);
    std::uint32_t offset = 0, cls = 0;
    std::memcpy(&offset, payload - 8, 4);
    std::memcpy(&cls, payload - 4, 4);
    unsigned char* block = payload - offset;
    if (cls == kUnpooled) {
        std::free(block);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    auto* f = reinterpret_cast<FreeBlock*>(block);
    f->next = pool.free[cls];
    pool.free[cls] = f;
}

void* AllocateAligned(std::size_t size, int alignment) { return Allocate(size, alignment); }
void* AllocatePlain(std::size_t size) { return Allocate(size, 16); }

}  // namespace

void BulletAllocator::Install() {
    // A function-local static runs its initialiser once, even with concurrent callers. Both hooks
    // can share Free since both allocators write the same tag.
    static const bool installed = [] {
        btAlignedAllocSetCustom(AllocatePlain, Free);
        btAlignedAllocSetCustomAligned(AllocateAligned, Free);
        return true;
    }();
    (void)installed;
}

std::int64_t BulletAllocator::heapAllocations() {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    return pool.heap;
}

}  // namespace engine
