// Coroutine frames of routines, recycled by their runtime. A battle starts a routine on every
// hit, so frames come from free lists in size classes instead of the heap; once the lists are
// warm, starting and finishing routines allocates nothing.
//
// Every block starts with a header naming the pool it came from (none for frames made without a
// current runtime or too big for a class), so a frame always goes back where it came from, even
// when another runtime is current. A pool whose runtime ends while frames are still out (a
// Routine object kept past its runtime) keeps itself alive until the last one comes back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

class RoutineFramePool {
  public:
    static constexpr std::size_t kAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kClasses = 16;  // blocks of 64 .. 1024 bytes, header included

    // Ends the pool when nothing is out, otherwise hands it to itself until then.
    struct Retire {
        void operator()(RoutineFramePool* pool) const noexcept;
    };
    using Owner = std::unique_ptr<RoutineFramePool, Retire>;
    static Owner Create();

    RoutineFramePool() = default;
    ~RoutineFramePool();
    RoutineFramePool(const RoutineFramePool&) = delete;
    RoutineFramePool& operator=(const RoutineFramePool&) = delete;

    // The coroutine frame allocation of Routine: from the current runtime's pool when it fits.
    static void* AllocateFrame(std::size_t size);
    static void FreeFrame(void* frame, std::size_t size) noexcept;

    std::size_t BlocksOut() const { return out_; }
    // Memory taken from the system so far; it only grows while the pool warms up.
    std::size_t ChunkCount() const { return chunks_.size(); }

  private:
    struct alignas(kAlignment) Header {
        union {
            RoutineFramePool* pool;  // while handed out; null for a frame from the system
            Header* next;            // while on a free list
        };
        std::uint32_t sizeClass;
    };
    static_assert(sizeof(Header) % kAlignment == 0, "frames after the header stay aligned");
    struct alignas(kAlignment) Unit {
        std::byte bytes[kStep];
    };
    static_assert(sizeof(Unit) == kStep);

    static constexpr std::size_t BlockBytes(std::size_t sizeClass) {
        return (sizeClass + 1) * kStep;
    }
    void* Take(std::size_t sizeClass);
    void Give(Header* block) noexcept;
    void Grow(std::size_t sizeClass);

    Header* free_[kClasses] = {};
    std::vector<std::unique_ptr<Unit[]>> chunks_;
    std::size_t out_ = 0;
    std::unique_ptr<RoutineFramePool> self_;  // set while orphaned with frames still out
};

}  // namespace Engine
