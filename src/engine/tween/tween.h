// Handles to running tweens and sequences. A handle is a small value (manager, slot, generation):
// copy it freely, keep it in a component to stop the animation later. Once its tween is killed,
// completed or gone with its target, every call on the handle does nothing and the queries answer
// "not active" — a stale handle never reaches another tween that reuses the slot.
//
//   DOScale(transform(), 1.2f, 0.3f).SetEase(Ease::OutBack).SetUpdate(true).OnComplete([this]
//   {...});
//
// Handles must not outlive the runtime whose manager made them.
#pragma once

#include <cstdint>

#include "engine/core/inplace_function.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace Engine {

class Component;
class GameObject;
class Transform;
class TweenManager;
namespace TweenDetail {
struct TweenSlot;
struct SequenceSlot;
}  // namespace TweenDetail

// Restart jumps back to the start at each loop; Yoyo plays every other loop backwards (a count of
// loops counts single directions); Incremental starts each loop where the previous one ended.
enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };

// Fast turns by the shortest way to the target angle; FastBeyond360 turns by the literal
// difference.
enum class RotateMode : std::uint8_t { Fast, FastBeyond360 };

// The transform properties the shortcuts animate (transform_tweens.h); a tween on one of them
// writes the transform itself instead of calling a stored setter. X and Y are single floats.
enum class TransformChannel : std::uint8_t {
    None,
    Position,
    PositionX,
    PositionY,
    LocalPosition,
    LocalPositionX,
    LocalPositionY,
    LocalScale,
    Angles,
    LocalAngles,
};

using TweenCallback = InplaceFunction<void(), 48>;

// What a tween animates: an identity to kill or complete by (usually the component or transform
// whose property it drives) and the life of the object it belongs to. When that object is
// destroyed the tween stops silently, without calling any callback.
struct TweenTarget {
    const void* key = nullptr;
    LifeToken life;  // empty: the tween is tied to no object's life

    TweenTarget() = default;
    TweenTarget(const void* k, LifeToken l) : key(k), life(std::move(l)) {}
    TweenTarget(Component& c);   // NOLINT: a component is the natural target
    TweenTarget(GameObject& o);  // NOLINT
    TweenTarget(Transform& t);   // NOLINT

    // The key a component's tweens go by, for KillTarget and CompleteTarget: the same as a target
    // made from it, without taking a share of its object's life only to drop it again.
    static const void* KeyOf(const Component& c) { return &c; }
};

class Tween {
  public:
    Tween() = default;

    // Configuration; each returns the handle for chaining.
    Tween& SetEase(Ease ease);
    // count -1 loops without end (and never completes); 0 and 1 mean one play.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // true: real time, plays while the game is paused; false (the default): game time.
    Tween& SetUpdate(bool realTime);
    // The end value is an offset from the value at the start.
    Tween& SetRelative(bool relative = true);
    // Plays from the given end value back to the current one: the target jumps there at once.
    Tween& From(bool relative = false);
    Tween& OnStart(TweenCallback callback);     // first time it leaves its delay
    Tween& OnUpdate(TweenCallback callback);    // every step it moves
    Tween& OnComplete(TweenCallback callback);  // reached its end (never for endless loops)
    Tween& OnKill(TweenCallback callback);      // killed or finished (not when its target died)

    // Stops it; with complete, first jumps to its end (and runs OnComplete).
    void Kill(bool complete = false);
    // Jumps to the end, runs OnComplete and ends; does nothing to endless loops.
    void Complete();
    void Pause();
    void Play();
    // Back to the start (delay included) and playing.
    void Restart();

    bool IsActive() const;
    bool IsPlaying() const;
    // Seconds played after the delay; within the current loop when includeLoops is false.
    float Elapsed(bool includeLoops = true) const;
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    bool operator==(const Tween&) const = default;

  private:
    friend class TweenManager;
    friend class Sequence;
    Tween(TweenManager* m, std::uint32_t index, std::uint32_t generation)
        : manager_(m), index_(index), generation_(generation) {}
    TweenDetail::TweenSlot* Slot() const;
    TweenManager* manager_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// A timeline of tweens and callbacks driven as one. Build it right after creating it: Append plays
// after everything so far, Join together with the last one added, Insert at a time. A tween put
// into a sequence belongs to it: configure it before adding it; its own update setting no longer
// matters, an endless loop inside counts as one play, and killing the sequence kills it. A sequence
// dies with its target's object (SetTarget) or, without one, with the object of its first tween;
// give a sequence of callbacks alone a target so that it ends with the scene it belongs to.
class Sequence {
  public:
    Sequence() = default;

    Sequence& Append(Tween tween);
    Sequence& Join(Tween tween);
    Sequence& Insert(float atSeconds, Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(TweenCallback callback);
    Sequence& InsertCallback(float atSeconds, TweenCallback callback);

    // Restart or Yoyo (Incremental plays as Restart); -1 loops without end.
    Sequence& SetLoops(int count, LoopType type = LoopType::Restart);
    Sequence& SetDelay(float seconds);
    Sequence& SetUpdate(bool realTime);
    // Kill and complete by this target; the sequence also dies with the target's object.
    Sequence& SetTarget(TweenTarget target);
    Sequence& OnStart(TweenCallback callback);
    Sequence& OnUpdate(TweenCallback callback);
    Sequence& OnComplete(TweenCallback callback);
    Sequence& OnKill(TweenCallback callback);

    void Kill(bool complete = false);
    void Complete();
    void Pause();
    void Play();
    void Restart();

    bool IsActive() const;
    bool IsPlaying() const;
    float Elapsed(bool includeLoops = true) const;
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    bool operator==(const Sequence&) const = default;

  private:
    friend class TweenManager;
    Sequence(TweenManager* m, std::uint32_t index, std::uint32_t generation)
        : manager_(m), index_(index), generation_(generation) {}
    TweenDetail::SequenceSlot* Slot() const;
    TweenManager* manager_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace Engine
