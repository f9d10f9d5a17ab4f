/*
 * Hands out coroutine frames from free lists by size class and takes them back. AllocateFrame
 * picks a class and Take pops a block, calling Grow when the list is empty; FreeFrame finds the
 * pool through the block's header and Give pushes the block back. The count of blocks out decides
 * whether a pool ends with its owner or with its last frame.
 */
#include "engine/core/routine_frames.h"

#include <algorithm>
#include <memory>
#include <new>

#include "engine/core/runtime.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Under AddressSanitizer the body of a free block is poisoned, so touching a frame after its end
// is reported; headers stay readable for the list links.
#define OSTMERE_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define OSTMERE_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define OSTMERE_POISON(p, n) ((void)(p), (void)(n))
#define OSTMERE_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace Engine {

namespace {
constexpr std::size_t kChunkBytes = 4096;
constexpr std::size_t kMinBlocksPerChunk = 4;
}  // namespace

void RoutineFramePool::Retire::operator()(RoutineFramePool* pool) const noexcept {
    std::unique_ptr<RoutineFramePool> owned(pool);
    // With frames out, the pool ends up owning itself; otherwise owned deletes it on return.
    if (owned->out_ > 0) owned->self_ = std::move(owned);
}

RoutineFramePool::Owner RoutineFramePool::Create() {
    return Owner(std::make_unique<RoutineFramePool>().release());
}

RoutineFramePool::~RoutineFramePool() {
    // Free blocks are poisoned; hand the chunks back to the allocator clean.
    for (std::size_t cls = 0; cls < kClasses; ++cls)
        for (Header* h = free_[cls]; h;) {
            Header* next = h->next;
            OSTMERE_UNPOISON(h + 1, BlockBytes(cls) - sizeof(Header));
            h = next;
        }
}

void* RoutineFramePool::AllocateFrame(std::size_t size) {
    const std::size_t total = size + sizeof(Header);
    Runtime* rt = Runtime::TryCurrent();
    // Rounds up to steps of 64 bytes: a total of 64 gives class 0, 65 gives class 1 and 1024 gives
    // class 15.
    if (rt && total <= BlockBytes(kClasses - 1))
        return rt->routineFrames().Take((total + kStep - 1) / kStep - 1);
    Header* h = std::construct_at(static_cast<Header*>(::operator new(total)));
    h->pool = nullptr;
    return h + 1;
}

void RoutineFramePool::FreeFrame(void* frame, std::size_t size) noexcept {
    if (!frame) return;
    Header* h = static_cast<Header*>(frame) - 1;
    // Read before Give, whose next link overwrites it: the two share a union.
    RoutineFramePool* pool = h->pool;
    if (!pool) {
        ::operator delete(h, size + sizeof(Header));
        return;
    }
    pool->Give(h);
    if (pool->self_ && pool->out_ == 0) {
        // The runtime is gone and this was its last frame: the pool ends here.
        std::unique_ptr<RoutineFramePool> last = std::move(pool->self_);
    }
}

void* RoutineFramePool::Take(std::size_t sizeClass) {
    if (!free_[sizeClass]) Grow(sizeClass);
    Header* h = free_[sizeClass];
    free_[sizeClass] = h->next;
    OSTMERE_UNPOISON(h + 1, BlockBytes(sizeClass) - sizeof(Header));
    h->pool = this;
    h->sizeClass = static_cast<std::uint32_t>(sizeClass);
    ++out_;
    return h + 1;
}

void RoutineFramePool::Give(Header* h) noexcept {
    const std::size_t cls = h->sizeClass;
    h->next = free_[cls];
    free_[cls] = h;
    --out_;
    OSTMERE_POISON(h + 1, BlockBytes(cls) - sizeof(Header));
}

void RoutineFramePool::Grow(std::size_t sizeClass) {
    const std::size_t unitsPerBlock = sizeClass + 1;
    // Class 0 gets 64 blocks of 64 bytes, class 2 gets 21 of 192 and class 15 gets 4 of 1024.
    const std::size_t blocks = std::max(kMinBlocksPerChunk, kChunkBytes / BlockBytes(sizeClass));
    chunks_.push_back(std::make_unique<Unit[]>(blocks * unitsPerBlock));
    Unit* base = chunks_.back().get();
    // Pushed from the back, so that Take hands out a new chunk's blocks in address order.
    for (std::size_t i = blocks; i-- > 0;) {
        Header* h = std::construct_at(reinterpret_cast<Header*>(base + i * unitsPerBlock));
        h->next = free_[sizeClass];
        h->sizeClass = static_cast<std::uint32_t>(sizeClass);
        free_[sizeClass] = h;
        OSTMERE_POISON(h + 1, BlockBytes(sizeClass) - sizeof(Header));
    }
}

}  // namespace Engine
