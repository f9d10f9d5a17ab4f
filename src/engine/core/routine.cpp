/*
 * Runs routines as chains of coroutines, each chain described by one RoutineState that the
 * awaiters and the scheduler share. An awaiter notes the innermost coroutine in leaf and what it
 * waits for; RunRoutinePhase and RunEndOfFramePhase read that note and resume the leaf once it is
 * due. Retire destroys the root frame, but not while the chain is on runningStack_, so a routine
 * can stop itself. Retired states stay in active_ until Compact moves them to free_, where Acquire
 * picks them up again.
 */
#include "engine/core/routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/routine_frames.h"
#include "engine/core/runtime.h"

namespace Engine {

void* Routine::promise_type::operator new(std::size_t size) {
    return RoutineFramePool::AllocateFrame(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    RoutineFramePool::FreeFrame(frame, size);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        // A child ends: its parent continues at once, in the same frame.
        if (p.state) {
            p.state->leaf = p.continuation;
            p.state->wait = WaitKind::None;
        }
        return p.continuation;
    }
    if (p.state) p.state->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // Game code does not use exceptions for control flow; one escaping a routine is a bug that must
    // not take the whole frame loop down with it.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        LogError("routine ended by an exception: {}", e.what());
    } catch (...) {
        LogError("routine ended by an unknown exception");
    }
    // A child leaves the flag alone: final_suspend still follows and hands control to the parent,
    // which goes on as if the child had returned.
    if (state && !continuation) state->finished = true;
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    RoutineState* s = parent.promise().state;
    handle_.promise().state = s;
    handle_.promise().continuation = parent;
    if (s) {
        s->leaf = handle_;
        s->wait = WaitKind::Child;
        // A routine that has stopped itself must not begin a child; the no-op handle returns
        // control to Resume, which retires the chain.
        if (s->stopped) return std::noop_coroutine();
    }
    return handle_;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->leaf = h;
    s->wait = kind;
    Runtime& rt = Runtime::Current();
    const Clock& c = rt.time();
    s->frame = c.frameCount();
    switch (kind) {
        // A wait of 0 seconds begun in frame 10 still resumes in frame 11 at the earliest, since
        // Ready also wants a frame later than s->frame.
        case WaitKind::GameTime: s->until = c.time() + seconds; break;
        case WaitKind::RealTime: s->until = c.unscaledTime() + seconds; break;
        case WaitKind::EndOfFrame:
            // Begun in frame 10 before the phase, the wait is due in frame 10; begun during the
            // phase, it is noted as 11.
            if (rt.routines().InEndOfFramePhase()) s->frame += 1;
            break;
        default: break;
    }
}

void WaitUntilAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->leaf = h;
    s->wait = WaitKind::Until;
    s->frame = Runtime::Current().time().frameCount();
    s->predicate = std::move(predicate);
}

// ---- scheduler ------------------------------------------------------------------------------

RoutineScheduler::RoutineScheduler(Runtime& rt) : rt_(rt) { Reserve(256); }

RoutineScheduler::~RoutineScheduler() { StopAll(); }

void RoutineScheduler::Reserve(std::size_t n) {
    active_.reserve(n);
    free_.reserve(n);
    runningStack_.reserve(16);
}

RoutineState* RoutineScheduler::Acquire() {
    std::unique_ptr<RoutineState> s;
    if (!free_.empty()) {
        s = std::move(free_.back());
        free_.pop_back();
    } else {
        s = std::make_unique<RoutineState>();
    }
    // The count outlives the reset, so handles from an earlier use stop matching: one holding
    // generation 1 reads as not running once the state is reused as 2.
    std::uint32_t gen = s->generation + 1;
    *s = RoutineState{};
    s->generation = gen;
    s->id = ++nextId_;
    RoutineState* raw = s.get();
    active_.push_back(std::move(s));
    return raw;
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner, bool survivesDeactivation) {
    if (!routine.Valid()) return {};
    RoutineState* s = Acquire();
    s->root = routine.Release();
    s->root.promise().state = s;
    s->leaf = s->root;
    s->owner = owner;
    if (owner) {
        s->ownerLife = owner->Life();
        ++owner->routineCount_;
    }
    s->survivesDeactivation = survivesDeactivation;
    // Made before the first run, which may already finish and retire the routine; the caller then
    // gets a handle that reports not running.
    RoutineHandle handle(s, s->generation);
    Resume(*s);
    return handle;
}

// Calls nest when a routine starts another, hence a stack. The entry is popped before Retire,
// which does nothing for a state still listed there.
void RoutineScheduler::Resume(RoutineState& s) {
    runningStack_.push_back(&s);
    s.wait = WaitKind::None;
    s.leaf.resume();
    runningStack_.pop_back();
    if (s.finished || s.stopped) Retire(s);
}

void RoutineScheduler::Retire(RoutineState& s) {
    // A routine that is still on the running stack is destroyed once it has suspended.
    if (std::find(runningStack_.begin(), runningStack_.end(), &s) != runningStack_.end()) return;
    if (s.root) {
        s.root.destroy();
        s.root = {};
    }
    s.leaf = {};
    s.predicate.Reset();
    // The life token is asked first because owner may point at a component that no longer exists.
    if (s.owner && s.ownerLife && s.ownerLife->alive && s.owner->routineCount_ > 0)
        --s.owner->routineCount_;
    s.owner = nullptr;
    s.ownerLife.reset();
    if (!s.finished) s.stopped = true;
    s.finished = true;
    needsCompact_ = true;
}

// A routine that stops itself is only flagged here; it runs on to its next suspension, after which
// Resume retires it.
void RoutineScheduler::Stop(RoutineHandle& handle) {
    if (RoutineState* s = handle.State()) {
        s->stopped = true;
        Retire(*s);
    }
    handle.Clear();
}

// Deactivation passes includeAsync as false and spares the surviving kind; destruction passes true
// and ends both. The count kept by Start and Retire saves the scan for components without
// routines.
void RoutineScheduler::StopOwnedBy(const Component* owner, bool includeAsync) {
    if (!owner || owner->routineCount_ == 0) return;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        RoutineState& s = *active_[i];
        if (s.owner == owner && !s.finished && !s.stopped &&
            (includeAsync || !s.survivesDeactivation)) {
            s.stopped = true;
            Retire(s);
        }
    }
}

void RoutineScheduler::StopAll() {
    for (auto& s : active_) {
        if (!s->finished) {
            s->stopped = true;
            Retire(*s);
        }
    }
    Compact();
}

bool RoutineScheduler::Ready(const RoutineState& s) const {
    const Clock& c = rt_.time();
    // Allows for rounding in the clock: with until at 0.3, a time of 0.2999999999 counts as
    // reached.
    constexpr double kEps = 1e-9;
    switch (s.wait) {
        case WaitKind::GameTime:
            return c.frameCount() > s.frame && c.time() + kEps >= s.until;
        case WaitKind::RealTime:
            return c.frameCount() > s.frame && c.unscaledTime() + kEps >= s.until;
        case WaitKind::NextFrame: return c.frameCount() > s.frame;
        case WaitKind::Until: return c.frameCount() > s.frame && s.predicate && s.predicate();
        default: return false;
    }
}

// A false answer makes the phases retire the routine for good, so switching the object on again
// does not bring it back.
static bool OwnerAllows(const RoutineState& s) {
    if (!s.owner) return true;
    if (!s.ownerLife || !s.ownerLife->alive) return false;
    const GameObject& go = s.owner->gameObject();
    if (go.pendingDestroy()) return false;
    return s.survivesDeactivation || go.activeInHierarchy();
}

void RoutineScheduler::RunRoutinePhase() {
    // Routines started during the loop land at or past count, having already run to their first
    // wait in Start, and are left for a later pass. Compact comes after the loop because it shifts
    // indexes.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& s = *active_[i];
        if (s.finished || s.stopped) continue;
        if (!OwnerAllows(s)) {
            s.stopped = true;
            Retire(s);
            continue;
        }
        if (s.wait == WaitKind::EndOfFrame || !Ready(s)) continue;
        Resume(s);
    }
    if (needsCompact_) Compact();
}

void RoutineScheduler::RunEndOfFramePhase() {
    inEndOfFrame_ = true;
    const std::size_t count = active_.size();
    const std::uint64_t frame = rt_.time().frameCount();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineState& s = *active_[i];
        if (s.finished || s.stopped || s.wait != WaitKind::EndOfFrame || s.frame > frame) continue;
        if (!OwnerAllows(s)) {
            s.stopped = true;
            Retire(s);
            continue;
        }
        Resume(s);
    }
    inEndOfFrame_ = false;
    if (needsCompact_) Compact();
}

void RoutineScheduler::Compact() {
    // Keeps the survivors in start order, so resumption order stays that of starting.
    needsCompact_ = false;
    std::size_t out = 0;
    for (std::size_t i = 0; i < active_.size(); ++i) {
        if (active_[i]->finished && !active_[i]->root) {
            free_.push_back(std::move(active_[i]));
        } else {
            if (out != i) active_[out] = std::move(active_[i]);
            ++out;
        }
    }
    // The slots cut off hold only moved-out pointers, so no state is freed. With A, B, C and B
    // retired, A and C fill slots 0 and 1 and out is 2.
    active_.resize(out);
}

std::size_t RoutineScheduler::RunningCount() const {
    std::size_t n = 0;
    for (auto& s : active_) n += (!s->finished && !s->stopped) ? 1 : 0;
    return n;
}

}  // namespace Engine
