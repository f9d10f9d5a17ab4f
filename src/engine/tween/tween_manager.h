// The runtime's tween service: creates, drives and ends every tween and sequence of one runtime.
// It runs in the frame's tween phase, after routines and before physics. Game-time tweens advance
// by the frame's scaled delta (standing still at time scale 0), real-time ones by the unscaled
// delta.
//
// Capacity is reserved up front (500 tweens and 125 sequences unless SetCapacity asks for more):
// creating a tween then touches no allocator, and neither does a frame. Going past the capacity
// still works — the pool grows by a chunk — and says so once in the log.
//
// The generic entry points (To, Value, Punch, Shake) are what component shortcuts are built on:
//
//   Tween DOFade(Image& image, float alpha, float duration) {
//       Image* p = &image;
//       return image.runtime().Get<TweenManager>().To(
//           image, [p] { return p->color.a; }, [p](float a) { p->color.a = a; }, alpha, duration);
//   }
//
// A getter or setter may hold a raw pointer to its target: it is only called while the target's
// object lives.
#pragma once

#include <cstddef>

#include "engine/core/event.h"
#include "engine/tween/ease_memo.h"
#include "engine/tween/target_index.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_slots.h"

namespace Engine {

class Runtime;

class TweenManager {
  public:
    static constexpr std::size_t kDefaultTweens = 500;
    static constexpr std::size_t kDefaultSequences = 125;

    explicit TweenManager(Runtime& rt);
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Makes room for at least this many simultaneous tweens and sequences (never shrinks).
    void SetCapacity(std::size_t tweens, std::size_t sequences);
    std::size_t TweenCapacity() const { return tweens_.Capacity(); }
    std::size_t SequenceCapacity() const { return sequences_.Capacity(); }
    std::size_t ActiveTweens() const { return tweens_.InUse(); }
    std::size_t ActiveSequences() const { return sequences_.InUse(); }

    // A property from its current value (read when the tween starts) to end over duration seconds.
    Tween To(TweenTarget target, InplaceFunction<float(), 48> get,
             InplaceFunction<void(float), 48> set, float end, float duration);
    Tween To(TweenTarget target, InplaceFunction<Vec2(), 48> get,
             InplaceFunction<void(Vec2), 48> set, Vec2 end, float duration);
    Tween To(TweenTarget target, InplaceFunction<Vec3(), 48> get,
             InplaceFunction<void(Vec3), 48> set, Vec3 end, float duration);
    Tween To(TweenTarget target, InplaceFunction<Color(), 48> get,
             InplaceFunction<void(Color), 48> set, Color end, float duration);
    // A bare number from one value to another, handed to set at every step.
    Tween Value(TweenTarget target, float from, float to, float duration,
                InplaceFunction<void(float), 48> set);
    // Angles in degrees; Fast turns each axis the shortest way.
    Tween ToAngles(TweenTarget target, InplaceFunction<Vec3(), 48> get,
                   InplaceFunction<void(Vec3), 48> set, Vec3 end, float duration, RotateMode mode);

    // Knocks the value by punch and springs back, vibrato times a second, each swing back
    // elasticity (0..1) times as far as the swing out; ends on the value it started from.
    Tween Punch(TweenTarget target, InplaceFunction<Vec3(), 48> get,
                InplaceFunction<void(Vec3), 48> set, Vec3 punch, float duration, int vibrato,
                float elasticity);
    // Jolts the value vibrato times a second by up to strength per axis, each jolt turning back by
    // 180 degrees give or take randomness degrees; fading out shrinks the jolts to nothing. Ends on
    // the value it started from. Directions come from the runtime's random generator.
    Tween Shake(TweenTarget target, InplaceFunction<Vec3(), 48> get,
                InplaceFunction<void(Vec3), 48> set, Vec3 strength, float duration, int vibrato,
                float randomness, bool fadeOut);

    // The same on a transform's own property (what the transform shortcuts use): read and
    // written on the transform directly, which spares every step two stored calls. The X and Y
    // channels take the float overload, the others the Vec3 one.
    Tween To(Transform& t, TransformChannel channel, Vec3 end, float duration);
    Tween To(Transform& t, TransformChannel channel, float end, float duration);
    Tween ToAngles(Transform& t, TransformChannel channel, Vec3 end, float duration,
                   RotateMode mode);
    Tween Punch(Transform& t, TransformChannel channel, Vec3 punch, float duration, int vibrato,
                float elasticity);
    Tween Shake(Transform& t, TransformChannel channel, Vec3 strength, float duration, int vibrato,
                float randomness, bool fadeOut);

    Sequence CreateSequence();

    // Kill or complete every tween and sequence with this target key (not those inside a
    // sequence), in the order they were made. Those that callbacks make meanwhile are left alone.
    // Returns how many were affected.
    int KillTarget(const void* key, bool complete = false);
    int CompleteTarget(const void* key);
    int KillAll(bool complete = false);

    // The frame's tween phase (registered on FramePhase::Tweens).
    void Update();

  private:
    friend class Tween;
    friend class Sequence;
    using TweenSlot = TweenDetail::TweenSlot;
    using SequenceSlot = TweenDetail::SequenceSlot;
    using Timeline = TweenDetail::Timeline;

    // One running tween or sequence. The slot's address rides along (slots never move), so the
    // per-frame walk reaches it without going through the pool's chunk table.
    struct Active {
        Timeline* slot;
        // A tween's life, copied from its slot so that the walk's test of the target does not
        // wait for the slot's load; a tween's life never changes while its generation holds.
        // Sequences take theirs after they start being tracked and read it from the slot.
        const LifeState* life;
        std::uint32_t index;
        std::uint32_t generation;
        bool sequence;
        bool Live() const { return slot->inUse && slot->generation == generation; }
    };

    TweenSlot* TweenAt(const Tween& t);
    const TweenSlot* TweenAt(const Tween& t) const;
    SequenceSlot* SequenceAt(const Sequence& s);
    const SequenceSlot* SequenceAt(const Sequence& s) const;

    std::pair<std::uint32_t, TweenSlot*> NewTween(TweenTarget target, TweenDetail::TweenKind kind,
                                                  TweenDetail::ValueType type, float duration);
    void TrackActive(Timeline& slot, std::uint32_t index, std::uint32_t generation, bool sequence);
    // Whether an entry of active_ no longer drives anything: its slot ended or joined a sequence.
    static bool Stale(const Active& a);
    void ReserveBookkeeping();
    void SetSequenceTarget(std::uint32_t index, TweenTarget target);
    void Despawn(TweenSlot& s, std::uint32_t index);
    void Despawn(SequenceSlot& s, std::uint32_t index);
    void KillTween(std::uint32_t index, bool complete);
    void KillSequence(std::uint32_t index, bool complete);
    void CompleteTween(std::uint32_t index);
    void CompleteSequence(std::uint32_t index);
    void RestartTween(std::uint32_t index);
    void RestartSequence(std::uint32_t index);
    void AddToSequence(const Sequence& seq, Tween tween, double at, bool join);
    void AddCallback(const Sequence& seq, double at, TweenCallback callback);

    // Moves a tween to a time on its own timeline (delay included) and applies the value there.
    // Returns false when the tween went away during a callback.
    bool GotoTween(std::uint32_t index, double to, bool callbacks, bool topLevel);
    bool AdvanceSequence(std::uint32_t index, double to, bool callbacks);
    // Moves the playhead within the current loop, driving the children in the direction of travel.
    bool MoveSequence(std::uint32_t index, double position, bool callbacks);
    void RewindChildren(SequenceSlot& s);
    void Startup(TweenSlot& s);
    void Apply(TweenSlot& s, int loop, float t);
    TweenDetail::Value4 Read(TweenSlot& s);
    void Write(TweenSlot& s, const TweenDetail::Value4& v);
    bool Touch(Timeline& t, std::uint32_t generation, TweenCallback& callback);

    Runtime& rt_;
    TweenDetail::SlotPool<TweenSlot, TweenDetail::TweenCold> tweens_;
    TweenDetail::SlotPool<SequenceSlot> sequences_;
    std::vector<Active> active_;
    TweenDetail::TargetIndex byTarget_;
    TweenDetail::EaseMemo eases_;
    EventToken hook_ = 0;
    int walkingActive_ = 0;  // passes over active_ in progress: it must not be compacted
    bool warnedTweens_ = false;
    bool warnedSequences_ = false;
};

}  // namespace Engine
