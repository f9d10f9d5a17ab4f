// The storage behind tween and sequence handles (internal to the tween manager). Slots live in
// fixed chunks so their addresses never move: a callback may create tweens while the manager is in
// the middle of moving another one.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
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

// Playhead and settings shared by tweens and sequences.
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
    TweenTarget target;

    bool Endless() const { return loops < 0; }
    double Full() const {
        return Endless() ? std::numeric_limits<double>::infinity()
                         : static_cast<double>(delay) + static_cast<double>(duration) * loops;
    }
    bool TargetDead() const { return target.life && !target.life->alive; }
};

template <class T>
struct AccessorPair {
    InplaceFunction<T(), 48> get;
    InplaceFunction<void(T), 48> set;
};

// A tween reads and writes one type only, so only that type's pair is stored: a slot is walked
// every frame, and the smaller it is, the more of the tween pool stays in cache.
using Accessors = std::variant<std::monostate, AccessorPair<float>, AccessorPair<Vec2>,
                               AccessorPair<Vec3>, AccessorPair<Color>>;

struct TweenSlot : Timeline {
    // What the per-frame walk reads comes first, so that moving a transform tween touches the
    // first two cache lines of its slot and nothing else.
    TweenKind kind = TweenKind::Property;
    ValueType type = ValueType::Float;
    Ease ease = kDefaultEase;
    bool relative = false;
    bool fromApplied = false;  // From() already set the start; do not read it again
    bool shortestAngles = false;
    bool killedInSequence = false;
    bool hasOnUpdate = false;  // onUpdate is set (read every step; the callback sits far below)
    // A transform shortcut's property, written straight into the transform; None: the accessors.
    TransformChannel channel = TransformChannel::None;
    Transform* transform = nullptr;
    // Membership of a sequence.
    std::uint32_t sequence = kNone;
    Value4 start, end, change;
    std::uint32_t prev = kNone, next = kNone;
    double at = 0;         // start within the sequence
    double childFull = 0;  // its length within the sequence
    // Punch and shake: the offsets' size, vibrations per second, and elasticity or randomness.
    Vec3 strength;
    int vibrato = 10;
    float shape = 1;
    bool fadeOut = true;
    std::uint64_t seed = 0;
    Accessors access;
    // Last: most tweens have none, and the per-frame walk reads only whether one is set.
    TweenCallback onStart, onUpdate, onComplete, onKill;
};

struct SequenceSlot : Timeline {
    std::uint32_t first = kNone, last = kNone;
    double lastInsert = 0;  // where Join puts the next tween
    int loopIndex = 0;
    double position = -1;  // within the current loop; -1 before the first forward step
    TweenCallback onStart, onUpdate, onComplete, onKill;
};

template <class T>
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
        // Hand out low indices first.
        for (std::uint32_t i = kChunk; i-- > 0;)
            free_.push_back(base + i);
    }
    std::vector<std::unique_ptr<T[]>> chunks_;
    std::vector<std::uint32_t> free_;
};

}  // namespace Engine::TweenDetail
