// The simulator's heap for small blocks. Building a battle makes hundreds of thousands of small objects
// (components, bindings, handles, callbacks), and a battle step makes and drops more; the general
// allocator spends more instructions per block than most of those objects cost to use. The simulator
// runs one battle after another and then ends its process, so it takes its small blocks from size
// classes of 16 bytes up to 2 KiB (a unit's own component is about 1.5 KiB), carved out of 16 KiB slabs
// of one reserved address range and kept on per-thread free lists once freed; a block freed on another
// thread joins that thread's lists. Larger blocks, and every block when the range cannot be reserved,
// come from malloc. The range asks for large pages where the system gives them on request.
//
// Only the plain forms of new and delete are replaced: the aligned forms keep the library's, which never
// see these blocks. Builds with a sanitizer keep the library's heap, so its checks stay whole.

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)

#include <sys/mman.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t Granule = 16;  // what new promises for alignment
constexpr std::size_t ClassCount = 128;  // blocks of 16, 32, ... 2048 bytes
// Small slabs keep the classes' partly used first slabs close together, so a battle touches fewer large
// pages, each of which the system clears whole when it is first touched (12 MiB -> 8 MiB at 100 a side).
constexpr std::size_t SlabShift = 14;
constexpr std::size_t SlabBytes = std::size_t{1} << SlabShift;
constexpr std::size_t RangeBytes = std::size_t{16} << 30;  // address space only, touched as used
constexpr std::size_t SlabCount = RangeBytes / SlabBytes;

struct FreeBlock {
    FreeBlock* next;
};

char* g_base = nullptr;  // null: no range, everything goes to malloc
std::atomic<std::size_t> g_nextSlab{0};
std::uint8_t g_slabClass[SlabCount];  // the class of each slab handed out

thread_local FreeBlock* t_free[ClassCount + 1];
thread_local char* t_cursor[ClassCount + 1];
thread_local char* t_limit[ClassCount + 1];

bool g_reserved = false;

void Reserve() {
    g_reserved = true;
    // Started on a 2 MiB boundary and offered to the kernel for large pages: a battle's blocks then
    // fill a few large pages rather than thousands of small ones (fewer page faults and TLB misses).
    // Without large pages the advice is ignored and the range is used as before.
    constexpr std::size_t Huge = std::size_t{2} << 20;
    void* range = mmap(nullptr, RangeBytes + Huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (range != MAP_FAILED) {
        const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(range) + Huge - 1) & ~(Huge - 1);
        g_base = reinterpret_cast<char*>(at);
        madvise(g_base, RangeBytes, MADV_HUGEPAGE);
    }
}

void* Allocate(std::size_t size) {
    if (!g_reserved) Reserve();
    const std::size_t cls = size == 0 ? 1 : (size + Granule - 1) / Granule;
    if (cls > ClassCount || g_base == nullptr) return std::malloc(size == 0 ? 1 : size);
    if (FreeBlock* block = t_free[cls]) {
        t_free[cls] = block->next;
        return block;
    }
    const std::size_t bytes = cls * Granule;
    if (static_cast<std::size_t>(t_limit[cls] - t_cursor[cls]) < bytes) {
        const std::size_t slab = g_nextSlab.fetch_add(1, std::memory_order_relaxed);
        if (slab >= SlabCount) return std::malloc(size);
        g_slabClass[slab] = static_cast<std::uint8_t>(cls);
        t_cursor[cls] = g_base + slab * SlabBytes;
        t_limit[cls] = t_cursor[cls] + SlabBytes;
    }
    char* block = t_cursor[cls];
    t_cursor[cls] += bytes;
    return block;
}

void Release(void* pointer) {
    if (pointer == nullptr) return;
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(pointer) - reinterpret_cast<std::uintptr_t>(g_base);
    if (g_base == nullptr || offset >= RangeBytes) {
        std::free(pointer);
        return;
    }
    const std::uint8_t cls = g_slabClass[offset >> SlabShift];
    auto* block = static_cast<FreeBlock*>(pointer);
    block->next = t_free[cls];
    t_free[cls] = block;
}

[[gnu::noinline]] void* AllocateOrThrow(std::size_t size) {
    void* pointer = Allocate(size);
    if (pointer == nullptr) throw std::bad_alloc();
    return pointer;
}

// Most blocks are taken from a free list or the rest of their class's slab and given back to a free list:
// that path is a few instructions, and everything else (the first block of a class, a slab running out,
// size 0, large blocks) goes the long way. A class has a free block or a slab only once the range is
// reserved.
inline void* TakeFreeBlock(std::size_t size) {
    const std::size_t cls = (size + Granule - 1) / Granule;  // 0 for size 0, which the long way takes
    if (cls - 1 < ClassCount) [[likely]] {
        if (FreeBlock* block = t_free[cls]) {
            t_free[cls] = block->next;
            return block;
        }
        char* cursor = t_cursor[cls];
        const std::size_t bytes = cls * Granule;
        if (static_cast<std::size_t>(t_limit[cls] - cursor) >= bytes) [[likely]] {
            t_cursor[cls] = cursor + bytes;
            return cursor;
        }
    }
    return nullptr;
}

inline void GiveBack(void* pointer) {
    // A null pointer (and any block malloc gave) lies outside the range.
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(pointer) - reinterpret_cast<std::uintptr_t>(g_base);
    if (offset < RangeBytes && g_base != nullptr) [[likely]] {
        const std::uint8_t cls = g_slabClass[offset >> SlabShift];
        auto* block = static_cast<FreeBlock*>(pointer);
        block->next = t_free[cls];
        t_free[cls] = block;
        return;
    }
    Release(pointer);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* block = TakeFreeBlock(size)) return block;
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size) {
    if (void* block = TakeFreeBlock(size)) return block;
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* pointer) noexcept { GiveBack(pointer); }
void operator delete[](void* pointer) noexcept { GiveBack(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { GiveBack(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { GiveBack(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { GiveBack(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { GiveBack(pointer); }

#endif
