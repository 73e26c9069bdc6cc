/*
 * Hands out memory blocks rounded up to powers of two and keeps freed ones in per-size lists for
 * reuse. Allocate puts a Header in front of each block, and Free reads it to find the list the
 * block belongs to, so Free accepts only pointers that came from Allocate. One mutex guards the
 * lists and the count of held bytes.
 */
#include "engine/navigation/ScratchMemory.h"

#include <RecastAlloc.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// Some compilers announce the address sanitiser with a macro, others through __has_feature. The
// latter is tested in a nested #if because a preprocessor without it could not parse the
// expression.
#define VELLMARK_SCRATCH_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELLMARK_SCRATCH_POISON 1
#endif
#endif
#if defined(VELLMARK_SCRATCH_POISON)
#include <sanitizer/asan_interface.h>
#endif

namespace engine {
namespace {

// Before each block: its size class and the size asked for, keeping the block 16-aligned.
struct Header {
    std::uint32_t sizeClass;
    std::uint32_t unused;
    std::uint64_t asked;
};
// The caller's pointer is the header's address plus 16, so it keeps the 16-byte alignment of the
// underlying allocation.
static_assert(sizeof(Header) == 16);

constexpr int kMinShift = 6;  // 64 bytes
constexpr int kClasses = 19;  // up to 16 MiB
constexpr std::uint32_t kUnkept = 0xffffffffu;
// The largest class is 2^(6 + 19 - 1) = 2^24 bytes, 16 MiB; changing one constant without the
// others stops the build here.
static_assert((std::size_t{1} << (kMinShift + kClasses - 1)) == ScratchMemory::kLargestKept);

constexpr std::size_t BytesOf(std::uint32_t sizeClass) { return std::size_t{1} << (kMinShift + sizeClass); }

// Takes the total with the header: 100 bytes asked make 116, which fits class 1 (128 bytes).
std::uint32_t ClassFor(std::size_t total) {
    std::uint32_t c = 0;
    while (c < kClasses && BytesOf(c) < total) ++c;
    return c < kClasses ? c : kUnkept;
}

void Poison(void* at, std::size_t bytes) {
#if defined(VELLMARK_SCRATCH_POISON)
    ASAN_POISON_MEMORY_REGION(at, bytes);
#else
    (void)at;
    (void)bytes;
#endif
}

void Unpoison(void* at, std::size_t bytes) {
#if defined(VELLMARK_SCRATCH_POISON)
    ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#else
    (void)at;
    (void)bytes;
#endif
}

struct Waiting {
    std::mutex mutex;
    std::array<std::vector<Header*>, kClasses> lists;
    std::size_t held = 0;
};

// Never destroyed: Recast may free a block while statics are being torn down.
Waiting& Lists() {
    static Waiting* waiting = new Waiting;
    return *waiting;
}

void* ScratchAlloc(std::size_t size, rcAllocHint) { return ScratchMemory::Allocate(size); }
void ScratchFree(void* block) { ScratchMemory::Free(block); }

}  // namespace

// Must run before Recast allocates anything, since ScratchFree expects a Header in front of every
// block it receives.
void ScratchMemory::InstallForRecast() {
    static std::once_flag once;
    std::call_once(once, [] { rcAllocSetCustom(&ScratchAlloc, &ScratchFree); });
}

void* ScratchMemory::Allocate(std::size_t size) {
    if (size > kLargestKept - sizeof(Header)) {
        auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + size));
        if (h == nullptr) return nullptr;
        *h = Header{kUnkept, 0, size};
        return h + 1;
    }
    const std::uint32_t c = ClassFor(sizeof(Header) + size);
    Header* h = nullptr;
    {
        Waiting& w = Lists();
        std::lock_guard lock(w.mutex);
        if (!w.lists[c].empty()) {
            h = w.lists[c].back();
            w.lists[c].pop_back();
            w.held -= BytesOf(c);
        }
    }
    if (h == nullptr) {
        h = static_cast<Header*>(std::malloc(BytesOf(c)));
        if (h == nullptr) return nullptr;
    } else {
        Unpoison(h, sizeof(Header));
    }
    *h = Header{c, 0, size};
    Unpoison(h + 1, size);
    // For 100 bytes in a 128-byte block, the last 128 - 16 - 100 = 12 bytes are poisoned.
    Poison(reinterpret_cast<char*>(h + 1) + size, BytesOf(c) - sizeof(Header) - size);
    return h + 1;
}

void ScratchMemory::Free(void* block) {
    if (block == nullptr) return;
    Header* h = static_cast<Header*>(block) - 1;
    if (h->sizeClass != kUnkept) {
        const std::uint32_t c = h->sizeClass;
        Waiting& w = Lists();
        std::lock_guard lock(w.mutex);
        if (w.held + BytesOf(c) <= kMaxHeldBytes) {
            try {
                w.lists[c].push_back(h);
                // Counted only after push_back succeeded, so a throw leaves the total right.
                w.held += BytesOf(c);
                // Done under the lock: once it is released, another thread may already have been
                // given this block.
                Poison(h, BytesOf(c));
                return;
            } catch (const std::bad_alloc&) {
                // No room to note it: it goes back to the system instead.
            }
        }
        Unpoison(h, BytesOf(c));
    }
    std::free(h);
}

void ScratchMemory::Release() {
    // Swapping the lists out keeps the lock short; the blocks are freed after it is released.
    std::array<std::vector<Header*>, kClasses> lists;
    {
        Waiting& w = Lists();
        std::lock_guard lock(w.mutex);
        lists.swap(w.lists);
        w.held = 0;
    }
    for (std::uint32_t c = 0; c < kClasses; ++c)
        for (Header* h : lists[c]) {
            Unpoison(h, BytesOf(c));
            std::free(h);
        }
}

std::size_t ScratchMemory::heldBytes() {
    Waiting& w = Lists();
    std::lock_guard lock(w.mutex);
    return w.held;
}

}  // namespace engine
