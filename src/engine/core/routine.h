// Routines: timed sequences written as C++20 coroutines.
//
//   Routine Blink() { for (int i = 0; i < 3; ++i) { Show(); co_await Wait(0.2f); Hide(); ... } }
//   component.StartRoutine(Blink());
//
// A routine runs synchronously up to its first wait, then is resumed by the runtime once per frame
// in the routine phase (or the end-of-frame phase for EndOfFrame()). Waits resume on the first frame
// at or after their time, never earlier and never in the frame they started. Game-time waits stand
// still while the time scale is 0; real-time waits do not.
//
// Ownership: a routine belongs to a component. It is stopped when the component's object is
// deactivated or destroyed, and it is never resumed afterwards. StartAsync routines (the game's
// millisecond "asynchronous" waits) keep running while their object is inactive but still die with
// it. Awaiting another routine runs it as a child: the parent continues when the child ends.
//
// Member-function coroutines are the safe shape; a lambda coroutine must not capture anything, since
// the lambda object is gone after the call that made the routine.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/inplace_function.h"
#include "engine/core/ref.h"

namespace Engine {

class Component;
class Runtime;
struct RoutineState;

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;  // the parent awaiting this routine, if any

        // Frames come from the current runtime's pool (routine_frames.h).
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it as a child of the awaiting one.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() noexcept {}

private:
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

enum class WaitKind : std::uint8_t { None, GameTime, RealTime, NextFrame, EndOfFrame, Until, Child };

// What the innermost awaiting routine is waiting for, kept per top-level routine.
struct RoutineState {
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::uint64_t frame = 0;
    InplaceFunction<bool(), 48> predicate;
    Component* owner = nullptr;
    LifeToken ownerLife;
    bool survivesDeactivation = false;
    bool finished = false;
    bool stopped = false;
    std::uint32_t id = 0;
    std::uint32_t generation = 0;
};

// A handle to a started routine: stop it, ask whether it still runs, start another in its place.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineState* s, std::uint32_t gen) : state_(s), generation_(gen) {}
    bool IsRunning() const {
        return state_ && state_->generation == generation_ && !state_->finished && !state_->stopped;
    }
    RoutineState* State() const { return IsRunning() ? state_ : nullptr; }
    void Clear() { state_ = nullptr; }

private:
    RoutineState* state_ = nullptr;
    std::uint32_t generation_ = 0;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(Runtime& rt);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts and runs it up to its first wait. owner may be null for a routine of the runtime.
    RoutineHandle Start(Routine routine, Component* owner, bool survivesDeactivation);
    void Stop(RoutineHandle& handle);
    // Stops the owner's routines; the asynchronous kind only when includeAsync is set.
    void StopOwnedBy(const Component* owner, bool includeAsync);
    void StopAll();

    void RunRoutinePhase();
    void RunEndOfFramePhase();
    bool InEndOfFramePhase() const { return inEndOfFrame_; }
    std::size_t RunningCount() const;
    void Reserve(std::size_t n);

    // Used by the awaiters.
    Runtime& runtime() { return rt_; }

private:
    void Resume(RoutineState& s);
    void Retire(RoutineState& s);
    void Compact();
    bool Ready(const RoutineState& s) const;
    RoutineState* Acquire();

    Runtime& rt_;
    std::vector<std::unique_ptr<RoutineState>> active_;
    std::vector<std::unique_ptr<RoutineState>> free_;
    std::vector<RoutineState*> runningStack_;
    std::uint32_t nextId_ = 0;
    bool inEndOfFrame_ = false;
    bool needsCompact_ = false;
};

// ---- awaitables ----------------------------------------------------------------------------

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntilAwaiter {
    InplaceFunction<bool(), 48> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Seconds of game time (scaled).
inline WaitAwaiter Wait(float seconds) { return {WaitKind::GameTime, seconds}; }
// Seconds of real time (ignores the time scale).
inline WaitAwaiter WaitRealtime(float seconds) { return {WaitKind::RealTime, seconds}; }
// The routine phase of the next frame.
inline WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0}; }
// The end-of-frame phase of this frame (of the next one when already past it).
inline WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0}; }
// The first routine phase, from the next frame on, at which the predicate holds.
inline WaitUntilAwaiter WaitUntil(InplaceFunction<bool(), 48> predicate) {
    return {std::move(predicate)};
}

}  // namespace Engine
