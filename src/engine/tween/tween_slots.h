// The storage behind tween and sequence handles (internal to the tween manager). Slots live in
// fixed chunks so their addresses never move: a callback may create tweens while the manager is in
// the middle of moving another one.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/inplace_function.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace Engine::TweenDetail {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

// Every animated value as up to four floats, so one slot type serves float, Vec2, Vec3 and Color.
struct Value4 {
    float v[4] = {0, 0, 0, 0};
};

enum class ValueType : std::uint8_t { Float, Vec2, Vec3, Color };
enum class TweenKind : std::uint8_t { Property, Punch, Shake, Callback };

// Playhead and settings shared by tweens and sequences. The walk over running tweens reads these
// first, so they open the slot.
struct Timeline {
    std::uint32_t generation = 1;
    bool inUse = false;
    bool playing = false;
    bool started = false;    // left its delay at least once (start values captured)
    bool completed = false;  // sitting at its end
    bool realTime = false;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1: endless
    float delay = 0;
    float duration = 0;  // one loop
    double elapsed = 0;  // since the start, delay included
    // The life of the object it belongs to; its key lives in the target index alone.
    LifeToken life;

    bool Endless() const { return loops < 0; }
    double Full() const {
        return Endless() ? std::numeric_limits<double>::infinity()
                         : static_cast<double>(delay) + static_cast<double>(duration) * loops;
    }
    bool TargetDead() const { return life && !life->alive; }
};

template <class T>
struct AccessorPair {
    InplaceFunction<T(), 48> get;
    InplaceFunction<void(T), 48> set;
};

// A tween reads and writes one type only, so only that type's pair is stored.
using Accessors = std::variant<std::monostate, AccessorPair<float>, AccessorPair<Vec2>,
                               AccessorPair<Vec3>, AccessorPair<Color>>;

// What a running tween reads only when it starts, ends, calls out or is a punch or shake, apart
// from the slot the walk reads every frame: moving the whole of it through the cache for every
// running tween cost more than the step itself.
struct TweenCold {
    Accessors access;
    TweenCallback onStart, onUpdate, onComplete, onKill;
    // Membership of a sequence: neighbours, start within it and length there.
    std::uint32_t prev = kNone, next = kNone;
    double at = 0;
    double childFull = 0;
    // Punch and shake: the offsets' size, vibrations per second, and elasticity or randomness.
    Vec3 strength;
    int vibrato = 10;
    float shape = 1;
    bool fadeOut = true;
    std::uint64_t seed = 0;

    // Back to a fresh record without rebuilding members that hold nothing.
    void Clear() {
        if (access.index() != 0) access = std::monostate{};
        for (TweenCallback* c : {&onStart, &onUpdate, &onComplete, &onKill})
            if (*c) c->Reset();
        prev = next = kNone;
        at = childFull = 0;
        strength = {};
        vibrato = 10;
        shape = 1;
        fadeOut = true;
        seed = 0;
    }
};

// Two cache lines on a boundary of two: the first holds everything the per-frame walk tests before
// it moves a tween, the second the transform and the values it writes.
struct alignas(128) TweenSlot : Timeline {
    TweenKind kind = TweenKind::Property;
    ValueType type = ValueType::Float;
    Ease ease = kDefaultEase;
    // A transform shortcut's property, written straight into the transform; None: the accessors.
    TransformChannel channel = TransformChannel::None;
    bool hasOnUpdate = false;  // onUpdate is set (read every step; the callback is cold)
    bool relative = false;
    bool fromApplied = false;  // From() already set the start; do not read it again
    bool shortestAngles = false;
    bool killedInSequence = false;
    bool coldUsed = false;  // something was stored in cold since the slot was last cleared
    // Membership of a sequence.
    std::uint32_t sequence = kNone;
    Transform* transform = nullptr;
    TweenCold* cold = nullptr;  // this slot's own record; set once, kept for the pool's life
    Value4 start, end, change;

    // The cold record, for writing: marks it to be cleared when the slot ends.
    TweenCold& Cold() {
        coldUsed = true;
        return *cold;
    }
};
static_assert(sizeof(TweenSlot) == 128, "the walk reads a tween's slot as one pair of lines");

struct SequenceSlot : Timeline {
    std::uint32_t first = kNone, last = kNone;
    double lastInsert = 0;  // where Join puts the next tween
    int loopIndex = 0;
    double position = -1;  // within the current loop; -1 before the first forward step
    TweenCallback onStart, onUpdate, onComplete, onKill;
};

struct NoCold {};

// Cold: a record kept beside each slot in a chunk of its own, reached through the slot's cold
// pointer (NoCold: none).
template <class T, class Cold = NoCold>
class SlotPool {
  public:
    static constexpr std::uint32_t kChunk = 64;

    std::size_t Capacity() const { return chunks_.size() * kChunk; }
    std::size_t InUse() const { return Capacity() - free_.size(); }
    void Reserve(std::size_t n) {
        free_.reserve(RoundUp(n));
        while (Capacity() < n)
            AddChunk();
    }
    // kNone when full (the caller decides whether to grow).
    std::uint32_t Acquire() {
        if (free_.empty()) return kNone;
        std::uint32_t i = free_.back();
        free_.pop_back();
        return i;
    }
    void Grow() {
        free_.reserve(RoundUp(Capacity() + kChunk));
        AddChunk();
    }
    void Release(std::uint32_t i) { free_.push_back(i); }
    T& operator[](std::uint32_t i) { return chunks_[i / kChunk][i % kChunk]; }
    const T& operator[](std::uint32_t i) const { return chunks_[i / kChunk][i % kChunk]; }
    // The slot when it still holds that generation, else null (one lookup for both).
    T* Find(std::uint32_t i, std::uint32_t gen) {
        if (i >= Capacity()) return nullptr;
        T& s = (*this)[i];
        return s.inUse && s.generation == gen ? &s : nullptr;
    }
    bool Valid(std::uint32_t i, std::uint32_t gen) const {
        return i < Capacity() && (*this)[i].inUse && (*this)[i].generation == gen;
    }

  private:
    static std::size_t RoundUp(std::size_t n) { return (n + kChunk - 1) / kChunk * kChunk; }
    void AddChunk() {
        auto base = static_cast<std::uint32_t>(Capacity());
        chunks_.push_back(std::make_unique<T[]>(kChunk));
        if constexpr (!std::is_same_v<Cold, NoCold>) {
            colds_.push_back(std::make_unique<Cold[]>(kChunk));
            for (std::uint32_t i = 0; i < kChunk; ++i)
                chunks_.back()[i].cold = &colds_.back()[i];
        }
        // Hand out low indices first.
        for (std::uint32_t i = kChunk; i-- > 0;)
            free_.push_back(base + i);
    }
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::vector<std::unique_ptr<Cold[]>> colds_;
    std::vector<std::uint32_t> free_;
};

}  // namespace Engine::TweenDetail
