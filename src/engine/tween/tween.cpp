// The handle calls: each looks its slot up by index and generation and does nothing when the
// tween is gone.
#include "engine/tween/tween.h"

#include <cmath>
#include <limits>

#include "engine/tween/tween_manager.h"

namespace Engine {

namespace {

// Time spent in the delay counts as zero. Without loops the total is folded into the current play:
// 2.5 s past the delay with a duration of 1 gives 0.5.
float ElapsedOf(const TweenDetail::Timeline& t, bool includeLoops) {
    double local = std::max(0.0, t.elapsed - t.delay);
    if (!includeLoops && t.duration > 0) {
        // A finished run ends on a whole multiple of its duration, where fmod would answer 0
        // instead of the full length.
        if (t.completed) return t.duration;
        local = std::fmod(local, static_cast<double>(t.duration));
    }
    return static_cast<float>(local);
}

// The delay is left out: 1.5 s played twice gives 3. Endless loops answer infinity for the total
// but still have a finite length per loop.
float DurationOf(const TweenDetail::Timeline& t, bool includeLoops) {
    if (!includeLoops) return t.duration;
    if (t.Endless()) return std::numeric_limits<float>::infinity();
    return t.duration * static_cast<float>(t.loops);
}

int CompletedLoopsOf(const TweenDetail::Timeline& t) {
    // A zero length cannot be divided by, so the loops count as none until completion and as all
    // of them, at least one, afterwards.
    if (t.duration <= 0) return t.completed ? std::max(t.loops, 1) : 0;
    double local = std::max(0.0, t.elapsed - t.delay);
    // Converting a double beyond the range of int is undefined, so the count is capped first; this
    // matters for tiny durations in a long endless run.
    auto n = static_cast<int>(std::min(std::floor(local / t.duration), 2.0e9));
    return t.Endless() ? n : std::min(n, t.loops);
}

// Reduces the count to the two forms the rest relies on: -1 for endless, or at least 1. So -5
// becomes -1 and 0 becomes 1.
int NormalLoops(int count) {
    return count < 0 ? -1 : std::max(count, 1);
}

}  // namespace

// ---- Tween ---------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    auto* s = Slot();
    if (!s) return *this;
    s->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    auto* s = Slot();
    if (!s) return *this;
    s->loops = NormalLoops(count);
    s->loopType = type;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    auto* s = Slot();
    if (!s) return *this;
    s->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetUpdate(bool realTime) {
    auto* s = Slot();
    if (!s) return *this;
    s->realTime = realTime;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    auto* s = Slot();
    if (!s) return *this;
    s->relative = relative;
    return *this;
}
Tween& Tween::From(bool relative) {
    auto* s = Slot();
    if (!s) return *this;
    // The swap below must happen once, and before Startup has fixed the start and the change; a
    // second call would exchange the two ends again.
    if (s->started || s->fromApplied || s->kind != TweenDetail::TweenKind::Property) return *this;
    if (s->TargetDead()) return *this;
    TweenDetail::Value4 current = manager_->Read(*s);
    TweenDetail::Value4 from = s->end;
    // With a current value of 2 and an end of 5, the tween plays from 7 to 2 when relative, and
    // from 5 to 2 when not.
    if (relative)
        for (int k = 0; k < 4; ++k)
            from.v[k] += current.v[k];
    s->start = from;
    s->end = current;
    // Tells Startup to keep this start and not to add the end as an offset again.
    s->fromApplied = true;
    manager_->Write(*s, from);
    return *this;
}
Tween& Tween::OnStart(TweenCallback callback) {
    auto* s = Slot();
    if (!s) return *this;
    s->Cold().onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(TweenCallback callback) {
    auto* s = Slot();
    if (!s) return *this;
    s->Cold().onUpdate = std::move(callback);
    // The flag sits in the slot itself so that the per-frame step can test it without reading the
    // cold part. Setting an empty callback clears it.
    s->hasOnUpdate = static_cast<bool>(s->cold->onUpdate);
    return *this;
}
Tween& Tween::OnComplete(TweenCallback callback) {
    auto* s = Slot();
    if (!s) return *this;
    s->Cold().onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(TweenCallback callback) {
    auto* s = Slot();
    if (!s) return *this;
    s->Cold().onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    auto* s = Slot();
    if (!s) return;
    manager_->KillTween(index_, complete);
}
void Tween::Complete() {
    auto* s = Slot();
    if (!s) return;
    manager_->CompleteTween(index_);
}
void Tween::Pause() {
    auto* s = Slot();
    if (!s) return;
    s->playing = false;
}
void Tween::Play() {
    auto* s = Slot();
    if (!s) return;
    // completed can still be set here while OnComplete runs; Restart is the call that clears it
    // and plays again.
    if (!s->completed) s->playing = true;
}
void Tween::Restart() {
    auto* s = Slot();
    if (!s) return;
    manager_->RestartTween(index_);
}

TweenDetail::TweenSlot* Tween::Slot() const {
    return manager_ ? manager_->TweenAt(*this) : nullptr;
}

bool Tween::IsActive() const {
    return Slot() != nullptr;
}
bool Tween::IsPlaying() const {
    auto* s = Slot();
    // A tween inside a sequence answers false, as the sequence moves it and its own playing flag
    // has no say.
    return s && s->playing && !s->completed && s->sequence == TweenDetail::kNone;
}
float Tween::Elapsed(bool includeLoops) const {
    auto* s = Slot();
    return s ? ElapsedOf(*s, includeLoops) : 0.0f;
}
float Tween::Duration(bool includeLoops) const {
    auto* s = Slot();
    return s ? DurationOf(*s, includeLoops) : 0.0f;
}
int Tween::CompletedLoops() const {
    auto* s = Slot();
    return s ? CompletedLoopsOf(*s) : 0;
}

// ---- Sequence ------------------------------------------------------------------------------

Sequence& Sequence::Append(Tween tween) {
    auto* s = Slot();
    if (!s) return *this;
    // The duration so far is the end of the latest step plus any interval, so a 0.5 s tween and a
    // 0.2 s interval put the next one at 0.7.
    manager_->AddToSequence(*this, tween, s->duration, false);
    return *this;
}
Sequence& Sequence::Join(Tween tween) {
    auto* s = Slot();
    if (!s) return *this;
    // The time passed here is ignored: with join set, the start comes from lastInsert, which
    // appended intervals and callbacks leave alone.
    manager_->AddToSequence(*this, tween, 0, true);
    return *this;
}
Sequence& Sequence::Insert(float atSeconds, Tween tween) {
    auto* s = Slot();
    if (!s) return *this;
    manager_->AddToSequence(*this, tween, std::max(0.0f, atSeconds), false);
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    auto* s = Slot();
    if (!s) return *this;
    // Only the length grows; there is no step for the gap, so the next Append lands after it.
    if (!s->started) s->duration += std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
    auto* s = Slot();
    if (!s) return *this;
    if (s->started || seconds <= 0) return *this;
    // All steps move by the same amount, callbacks included, and lastInsert with them so that a
    // later Join still lines up. With half a second, steps at 0 and 1 in a length of 2 become 0.5
    // and 1.5 in a length of 2.5.
    for (std::uint32_t c = s->first; c != TweenDetail::kNone; c = manager_->tweens_[c].cold->next)
        manager_->tweens_[c].Cold().at += seconds;
    s->lastInsert += seconds;
    s->duration += seconds;
    return *this;
}
Sequence& Sequence::AppendCallback(TweenCallback callback) {
    auto* s = Slot();
    if (!s) return *this;
    // A callback at the current end adds no length, so an Append after it starts at the same time.
    manager_->AddCallback(*this, s->duration, std::move(callback));
    return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, TweenCallback callback) {
    auto* s = Slot();
    if (!s) return *this;
    manager_->AddCallback(*this, std::max(0.0f, atSeconds), std::move(callback));
    return *this;
}
Sequence& Sequence::SetLoops(int count, LoopType type) {
    auto* s = Slot();
    if (!s) return *this;
    s->loops = NormalLoops(count);
    s->loopType = type == LoopType::Yoyo ? LoopType::Yoyo : LoopType::Restart;
    return *this;
}
Sequence& Sequence::SetDelay(float seconds) {
    auto* s = Slot();
    if (!s) return *this;
    s->delay = std::max(0.0f, seconds);
    return *this;
}
Sequence& Sequence::SetUpdate(bool realTime) {
    auto* s = Slot();
    if (!s) return *this;
    s->realTime = realTime;
    return *this;
}
Sequence& Sequence::SetTarget(TweenTarget target) {
    auto* s = Slot();
    if (!s) return *this;
    manager_->SetSequenceTarget(index_, std::move(target));
    return *this;
}
Sequence& Sequence::OnStart(TweenCallback callback) {
    auto* s = Slot();
    if (!s) return *this;
    s->onStart = std::move(callback);
    return *this;
}
Sequence& Sequence::OnUpdate(TweenCallback callback) {
    auto* s = Slot();
    if (!s) return *this;
    s->onUpdate = std::move(callback);
    return *this;
}
Sequence& Sequence::OnComplete(TweenCallback callback) {
    auto* s = Slot();
    if (!s) return *this;
    s->onComplete = std::move(callback);
    return *this;
}
Sequence& Sequence::OnKill(TweenCallback callback) {
    auto* s = Slot();
    if (!s) return *this;
    s->onKill = std::move(callback);
    return *this;
}

void Sequence::Kill(bool complete) {
    auto* s = Slot();
    if (!s) return;
    manager_->KillSequence(index_, complete);
}
void Sequence::Complete() {
    auto* s = Slot();
    if (!s) return;
    manager_->CompleteSequence(index_);
}
void Sequence::Pause() {
    auto* s = Slot();
    if (!s) return;
    s->playing = false;
}
void Sequence::Play() {
    auto* s = Slot();
    if (!s) return;
    if (!s->completed) s->playing = true;
}
void Sequence::Restart() {
    auto* s = Slot();
    if (!s) return;
    manager_->RestartSequence(index_);
}

TweenDetail::SequenceSlot* Sequence::Slot() const {
    return manager_ ? manager_->SequenceAt(*this) : nullptr;
}

bool Sequence::IsActive() const {
    return Slot() != nullptr;
}
bool Sequence::IsPlaying() const {
    auto* s = Slot();
    return s && s->playing && !s->completed;
}
float Sequence::Elapsed(bool includeLoops) const {
    auto* s = Slot();
    return s ? ElapsedOf(*s, includeLoops) : 0.0f;
}
float Sequence::Duration(bool includeLoops) const {
    auto* s = Slot();
    return s ? DurationOf(*s, includeLoops) : 0.0f;
}
int Sequence::CompletedLoops() const {
    auto* s = Slot();
    return s ? CompletedLoopsOf(*s) : 0;
}

}  // namespace Engine
