/*
 * Owns the pooled slots behind the tween and sequence handles and moves the live ones once a frame
 * from a runtime phase hook. A tween on its own takes a short inline step while it is simply under
 * way, and goes through GotoTween to start, finish or do anything else; a sequence turns its time
 * into a loop and a position, then drives its children through the same GotoTween. Callbacks may
 * kill, restart or create tweens at any point, so code that has run one compares the slot's
 * generation before touching it again. Freeing a slot raises that generation, which makes old
 * handles and list entries stale.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/tween/shake_path.h"

namespace Engine {

using namespace TweenDetail;

namespace {

// The animated types are all widened to four floats so that one set of arithmetic serves them;
// unused lanes stay 0 and are ignored when the value is written.
Value4 ToValue(float f) {
    return {{f, 0, 0, 0}};
}
Value4 ToValue(Vec2 v) {
    return {{v.x, v.y, 0, 0}};
}
Value4 ToValue(Vec3 v) {
    return {{v.x, v.y, v.z, 0}};
}
Value4 ToValue(Color c) {
    return {{c.r, c.g, c.b, c.a}};
}

Value4 Add(const Value4& a, const Value4& b) {
    return {{a.v[0] + b.v[0], a.v[1] + b.v[1], a.v[2] + b.v[2], a.v[3] + b.v[3]}};
}
Value4 Sub(const Value4& a, const Value4& b) {
    return {{a.v[0] - b.v[0], a.v[1] - b.v[1], a.v[2] - b.v[2], a.v[3] - b.v[3]}};
}
Value4 Mul(const Value4& a, float s) {
    return {{a.v[0] * s, a.v[1] * s, a.v[2] * s, a.v[3] * s}};
}

// Where a time falls within a looping play. loop counts from 0, and done means that a finite play
// has reached its end.
struct LoopPosition {
    int loop = 0;
    float t = 0;  // progress within the loop in the direction it plays
    bool done = false;
};

// Inlined at both callers: returned through memory, its small struct stalls on the way back.
[[gnu::always_inline]] inline LoopPosition Locate(double local, float duration, int loops,
                                                  LoopType type) {
    LoopPosition p;
    double frac;
    // Without a length there is nothing to divide by: the play is at the end of its last loop at
    // once. Three loops give loop 2, fraction 1 and done, while an endless one stays at loop 0 and
    // is not done.
    if (duration <= 0) {
        p.loop = loops < 0 ? 0 : loops - 1;
        frac = 1;
        p.done = loops >= 0;
    } else if (loops >= 0 && local >= static_cast<double>(duration) * loops) {
        // The very end belongs to the last loop at fraction 1, not to a further loop at 0. Two
        // loops of 1 s at time 2 give loop 1, so a Restart play stops on its end value and a Yoyo
        // play back on its start.
        p.loop = loops - 1;
        frac = 1;
        p.done = true;
    } else if (const double q = local / duration; q < 1) {
        // The first loop, where most tweens spend their life: the whole part is 0 and the rest
        // is local itself, so the quotient is already the fraction, and within [0, 1) since
        // both callers pass a local time past the delay (a NaN fails the test above).
        frac = q;
    } else {
        // For 2.25 s with a duration of 0.5 the quotient is 4.5, which gives loop 4 and a fraction
        // of 0.5. The cap keeps the loop number within int, and the clamp absorbs rounding in the
        // subtraction.
        double whole = std::floor(q);
        p.loop = static_cast<int>(std::min(whole, 2.0e9));
        frac = std::clamp((local - whole * duration) / duration, 0.0, 1.0);
    }
    // Odd loops of a Yoyo run from the end to the start, so a fraction of 0.25 is played as 0.75.
    bool backwards = type == LoopType::Yoyo && (p.loop % 2) == 1;
    p.t = static_cast<float>(backwards ? 1 - frac : frac);
    return p;
}

}  // namespace

// ---- targets -------------------------------------------------------------------------------

TweenTarget::TweenTarget(Component& c) : key(&c), life(c.Life()) {}
TweenTarget::TweenTarget(GameObject& o) : key(&o), life(o.Life()) {}
TweenTarget::TweenTarget(Transform& t) : key(&t), life(t.gameObject().Life()) {}

// ---- manager -------------------------------------------------------------------------------

TweenManager::TweenManager(Runtime& rt) : rt_(rt) {
    SetCapacity(kDefaultTweens, kDefaultSequences);
    // The hook captures this, so the manager must stay at one address until the destructor takes
    // the hook out again.
    hook_ = rt_.AddPhaseHook(FramePhase::Tweens, [this] { Update(); });
}

// Tweens still running when the runtime ends go without callbacks: their targets are gone.
TweenManager::~TweenManager() {
    rt_.RemovePhaseHook(FramePhase::Tweens, hook_);
}

void TweenManager::SetCapacity(std::size_t tweens, std::size_t sequences) {
    tweens_.Reserve(tweens);
    sequences_.Reserve(sequences);
    // Sized from the capacities the pools now have, so it has to come after both reservations.
    ReserveBookkeeping();
}

void TweenManager::ReserveBookkeeping() {
    // Room for stale entries too, so a frame of kills and creations never reallocates.
    active_.reserve(2 * (tweens_.Capacity() + sequences_.Capacity()));
    byTarget_.Reserve(tweens_.Capacity(), sequences_.Capacity());
}

TweenManager::TweenSlot* TweenManager::TweenAt(const Tween& t) {
    return tweens_.Valid(t.index_, t.generation_) ? &tweens_[t.index_] : nullptr;
}
const TweenManager::TweenSlot* TweenManager::TweenAt(const Tween& t) const {
    return tweens_.Valid(t.index_, t.generation_) ? &tweens_[t.index_] : nullptr;
}
TweenManager::SequenceSlot* TweenManager::SequenceAt(const Sequence& s) {
    return sequences_.Valid(s.index_, s.generation_) ? &sequences_[s.index_] : nullptr;
}
const TweenManager::SequenceSlot* TweenManager::SequenceAt(const Sequence& s) const {
    return sequences_.Valid(s.index_, s.generation_) ? &sequences_[s.index_] : nullptr;
}

// Besides entries whose slot was freed, this drops tweens that have joined a sequence: the
// sequence moves them, and a second step from the list would advance them twice.
inline bool TweenManager::Stale(const Active& a) {
    return !a.Live() || (!a.sequence && static_cast<TweenSlot*>(a.slot)->sequence != kNone);
}

void TweenManager::TrackActive(Timeline& slot, std::uint32_t index, std::uint32_t generation,
                               bool sequence) {
    // Stale entries are swept only when the list is full, and not while a walk is going on,
    // because the walks address entries by index up to a count taken at their start.
    if (walkingActive_ == 0 && active_.size() == active_.capacity()) std::erase_if(active_, Stale);
    // The entry keeps the slot's address, so growing a pool must leave existing slots in place.
    // The life pointer is cached for tweens, which get theirs once in NewTween; a sequence can be
    // given another later, so its slot is asked instead.
    active_.push_back({&slot, sequence ? nullptr : slot.life.get(), index, generation, sequence});
}

std::pair<std::uint32_t, TweenManager::TweenSlot*> TweenManager::NewTween(TweenTarget target,
                                                                          TweenKind kind,
                                                                          ValueType type,
                                                                          float duration) {
    std::uint32_t i = tweens_.Acquire();
    // A full pool grows rather than refusing. The warning comes once per manager, and before the
    // growth, so that it names the capacity that was exceeded.
    if (i == kNone) {
        if (!warnedTweens_) {
            warnedTweens_ = true;
            LogWarning("more than {} tweens at once: growing the pool (raise SetCapacity)",
                       tweens_.Capacity());
        }
        tweens_.Grow();
        ReserveBookkeeping();
        i = tweens_.Acquire();
    }
    // The slot arrives in its default state, since Despawn rebuilds it before releasing it; only
    // what differs is set here.
    TweenSlot& s = tweens_[i];
    s.inUse = true;
    s.playing = true;
    s.kind = kind;
    s.type = type;
    // A negative or NaN duration becomes 0, which makes the tween finish on its first step past
    // the delay.
    s.duration = std::max(0.0f, duration);
    s.life = std::move(target.life);
    // Callback steps are filed without a key, so KillTarget and CompleteTarget cannot reach them.
    // They are not tracked as active either, as they run only when their sequence passes over
    // them.
    byTarget_.Add(TargetIndex::TweenNode(i), kind == TweenKind::Callback ? nullptr : target.key);
    if (kind != TweenKind::Callback) TrackActive(s, i, s.generation, false);
    return {i, &s};
}

// Nothing is read from the target here. The start value is taken by Startup when the delay is
// over, or by From, so changes made to the property before then still count.
Tween TweenManager::To(TweenTarget target, InplaceFunction<float(), 48> get,
                       InplaceFunction<void(float), 48> set, float end, float duration) {
    auto [i, s] = NewTween(std::move(target), TweenKind::Property, ValueType::Float, duration);
    s->Cold().access = AccessorPair<float>{std::move(get), std::move(set)};
    s->end = ToValue(end);
    return Tween(this, i, s->generation);
}

Tween TweenManager::To(TweenTarget target, InplaceFunction<Vec2(), 48> get,
                       InplaceFunction<void(Vec2), 48> set, Vec2 end, float duration) {
    auto [i, s] = NewTween(std::move(target), TweenKind::Property, ValueType::Vec2, duration);
    s->Cold().access = AccessorPair<Vec2>{std::move(get), std::move(set)};
    s->end = ToValue(end);
    return Tween(this, i, s->generation);
}

Tween TweenManager::To(TweenTarget target, InplaceFunction<Vec3(), 48> get,
                       InplaceFunction<void(Vec3), 48> set, Vec3 end, float duration) {
    auto [i, s] = NewTween(std::move(target), TweenKind::Property, ValueType::Vec3, duration);
    s->Cold().access = AccessorPair<Vec3>{std::move(get), std::move(set)};
    s->end = ToValue(end);
    return Tween(this, i, s->generation);
}

Tween TweenManager::To(TweenTarget target, InplaceFunction<Color(), 48> get,
                       InplaceFunction<void(Color), 48> set, Color end, float duration) {
    auto [i, s] = NewTween(std::move(target), TweenKind::Property, ValueType::Color, duration);
    s->Cold().access = AccessorPair<Color>{std::move(get), std::move(set)};
    s->end = ToValue(end);
    return Tween(this, i, s->generation);
}

// The getter simply returns the captured from, so Startup picks it up as the start value like that
// of any other property.
Tween TweenManager::Value(TweenTarget target, float from, float to, float duration,
                          InplaceFunction<void(float), 48> set) {
    return To(
        std::move(target), [from] { return from; }, std::move(set), to, duration);
}

Tween TweenManager::ToAngles(TweenTarget target, InplaceFunction<Vec3(), 48> get,
                             InplaceFunction<void(Vec3), 48> set, Vec3 end, float duration,
                             RotateMode mode) {
    Tween t = To(std::move(target), std::move(get), std::move(set), end, duration);
    // Set after creation but before the first step, where Startup reads it. Going from 350 to 10
    // then turns by 20 instead of by -340.
    tweens_[t.index_].shortestAngles = mode == RotateMode::Fast;
    return t;
}

Tween TweenManager::Punch(TweenTarget target, InplaceFunction<Vec3(), 48> get,
                          InplaceFunction<void(Vec3), 48> set, Vec3 punch, float duration,
                          int vibrato, float elasticity) {
    // There is no end value for a punch or a shake: the path gives an offset that is added to the
    // value read at the start.
    auto [i, s] = NewTween(std::move(target), TweenKind::Punch, ValueType::Vec3, duration);
    TweenCold& c = s->Cold();
    c.access = AccessorPair<Vec3>{std::move(get), std::move(set)};
    c.strength = punch;
    c.vibrato = vibrato;
    c.shape = std::clamp(elasticity, 0.0f, 1.0f);
    return Tween(this, i, s->generation);
}

Tween TweenManager::Shake(TweenTarget target, InplaceFunction<Vec3(), 48> get,
                          InplaceFunction<void(Vec3), 48> set, Vec3 strength, float duration,
                          int vibrato, float randomness, bool fadeOut) {
    auto [i, s] = NewTween(std::move(target), TweenKind::Shake, ValueType::Vec3, duration);
    TweenCold& c = s->Cold();
    c.access = AccessorPair<Vec3>{std::move(get), std::move(set)};
    c.strength = strength;
    c.vibrato = vibrato;
    c.shape = std::clamp(randomness, 0.0f, 180.0f);
    c.fadeOut = fadeOut;
    // Drawn once and stored, because Apply rebuilds the path at each step and needs the same seed
    // to stay on one continuous path, also after a restart.
    c.seed = rt_.random().NextU64();
    return Tween(this, i, s->generation);
}

namespace {

// Once a channel is set, reading and writing go straight to the transform and the stored accessors
// are not looked at. The raw pointer is covered by the life taken from the same transform's
// object, which must be checked before each use.
void Bind(TweenSlot& s, Transform& t, TransformChannel channel) {
    s.transform = &t;
    s.channel = channel;
}

}  // namespace

Tween TweenManager::To(Transform& t, TransformChannel channel, Vec3 end, float duration) {
    auto [i, s] = NewTween(t, TweenKind::Property, ValueType::Vec3, duration);
    Bind(*s, t, channel);
    s->end = ToValue(end);
    return Tween(this, i, s->generation);
}

// Meant for the channels that hold a single number. With a whole-vector channel the other two
// parts of the end value would be 0.
Tween TweenManager::To(Transform& t, TransformChannel channel, float end, float duration) {
    auto [i, s] = NewTween(t, TweenKind::Property, ValueType::Float, duration);
    Bind(*s, t, channel);
    s->end = ToValue(end);
    return Tween(this, i, s->generation);
}

Tween TweenManager::ToAngles(Transform& t, TransformChannel channel, Vec3 end, float duration,
                             RotateMode mode) {
    Tween tw = To(t, channel, end, duration);
    tweens_[tw.index_].shortestAngles = mode == RotateMode::Fast;
    return tw;
}

Tween TweenManager::Punch(Transform& t, TransformChannel channel, Vec3 punch, float duration,
                          int vibrato, float elasticity) {
    auto [i, s] = NewTween(t, TweenKind::Punch, ValueType::Vec3, duration);
    Bind(*s, t, channel);
    TweenCold& c = s->Cold();
    c.strength = punch;
    c.vibrato = vibrato;
    c.shape = std::clamp(elasticity, 0.0f, 1.0f);
    return Tween(this, i, s->generation);
}

Tween TweenManager::Shake(Transform& t, TransformChannel channel, Vec3 strength, float duration,
                          int vibrato, float randomness, bool fadeOut) {
    auto [i, s] = NewTween(t, TweenKind::Shake, ValueType::Vec3, duration);
    Bind(*s, t, channel);
    // The cold part holds the shake settings even though no accessors are stored for a channel.
    TweenCold& c = s->Cold();
    c.strength = strength;
    c.vibrato = vibrato;
    c.shape = std::clamp(randomness, 0.0f, 180.0f);
    c.fadeOut = fadeOut;
    c.seed = rt_.random().NextU64();
    return Tween(this, i, s->generation);
}

Sequence TweenManager::CreateSequence() {
    std::uint32_t i = sequences_.Acquire();
    if (i == kNone) {
        if (!warnedSequences_) {
            warnedSequences_ = true;
            LogWarning("more than {} tween sequences at once: growing the pool (raise SetCapacity)",
                       sequences_.Capacity());
        }
        sequences_.Grow();
        ReserveBookkeeping();
        i = sequences_.Acquire();
    }
    SequenceSlot& s = sequences_[i];
    s.inUse = true;
    s.playing = true;
    // Filed without a key so that SetSequenceTarget can move the entry to one later. Until then
    // the sequence cannot be found by target.
    byTarget_.Add(TargetIndex::SequenceNode(i), nullptr);
    TrackActive(s, i, s.generation, true);
    return Sequence(this, i, s.generation);
}

void TweenManager::SetSequenceTarget(std::uint32_t index, TweenTarget target) {
    SequenceSlot& s = sequences_[index];
    // Replaces any life the sequence took over from its first tween, so from here on it ends with
    // this target's object.
    s.life = std::move(target.life);
    byTarget_.Retarget(TargetIndex::SequenceNode(index), target.key);
}

// ---- values --------------------------------------------------------------------------------

namespace {

Value4 ReadChannel(const Transform& t, TransformChannel c) {
    switch (c) {
        case TransformChannel::Position:
            return ToValue(t.position());
        case TransformChannel::PositionX:
            return ToValue(t.position().x);
        case TransformChannel::PositionY:
            return ToValue(t.position().y);
        case TransformChannel::LocalPosition:
            return ToValue(t.localPosition());
        case TransformChannel::LocalPositionX:
            return ToValue(t.localPosition().x);
        case TransformChannel::LocalPositionY:
            return ToValue(t.localPosition().y);
        case TransformChannel::LocalScale:
            return ToValue(t.localScale());
        case TransformChannel::Angles:
            return ToValue(t.eulerAngles());
        case TransformChannel::LocalAngles:
            return ToValue(t.localEulerAngles());
        case TransformChannel::None:
            break;
    }
    return {};
}

// Inlined into the plain step, where the call cost more than the write it wraps.
[[gnu::always_inline]] inline void WriteChannel(Transform& t, TransformChannel c, const Value4& v) {
    const Vec3 v3{v.v[0], v.v[1], v.v[2]};
    switch (c) {
        case TransformChannel::Position:
            t.SetPosition(v3);
            return;
        // The other axes are read back at each step, so a second tween or other code moving them
        // at the same time is not overwritten.
        case TransformChannel::PositionX: {
            Vec3 p = t.position();
            p.x = v.v[0];
            t.SetPosition(p);
            return;
        }
        case TransformChannel::PositionY: {
            Vec3 p = t.position();
            p.y = v.v[0];
            t.SetPosition(p);
            return;
        }
        case TransformChannel::LocalPosition:
            t.SetLocalPosition(v3);
            return;
        case TransformChannel::LocalPositionX: {
            Vec3 p = t.localPosition();
            p.x = v.v[0];
            t.SetLocalPosition(p);
            return;
        }
        case TransformChannel::LocalPositionY: {
            Vec3 p = t.localPosition();
            p.y = v.v[0];
            t.SetLocalPosition(p);
            return;
        }
        case TransformChannel::LocalScale:
            t.SetLocalScale(v3);
            return;
        case TransformChannel::Angles:
            t.SetEulerAngles(v3);
            return;
        case TransformChannel::LocalAngles:
            t.SetLocalEulerAngles(v3);
            return;
        case TransformChannel::None:
            return;
    }
}

}  // namespace

Value4 TweenManager::Read(TweenSlot& s) {
    if (s.channel != TransformChannel::None) return ReadChannel(*s.transform, s.channel);
    return std::visit(
        [](auto& pair) -> Value4 {
            // No accessors were ever stored, so there is no value to read and zero stands in, as
            // it does for an empty getter.
            if constexpr (std::is_same_v<std::decay_t<decltype(pair)>, std::monostate>) {
                return {};
            } else {
                return pair.get ? ToValue(pair.get()) : Value4{};
            }
        },
        s.cold->access);
}

namespace {

[[gnu::always_inline]] inline void WriteValue(TweenSlot& s, const Value4& v) {
    if (s.channel != TransformChannel::None) {
        WriteChannel(*s.transform, s.channel, v);
        return;
    }
    // The stored alternative decides how many of the four lanes reach the setter. An empty setter
    // makes the write do nothing.
    const Accessors& access = s.cold->access;
    if (auto* f = std::get_if<AccessorPair<float>>(&access)) {
        if (f->set) f->set(v.v[0]);
    } else if (auto* v2 = std::get_if<AccessorPair<Vec2>>(&access)) {
        if (v2->set) v2->set({v.v[0], v.v[1]});
    } else if (auto* v3 = std::get_if<AccessorPair<Vec3>>(&access)) {
        if (v3->set) v3->set({v.v[0], v.v[1], v.v[2]});
    } else if (auto* c = std::get_if<AccessorPair<Color>>(&access)) {
        if (c->set) c->set({v.v[0], v.v[1], v.v[2], v.v[3]});
    }
}

// Mathf::DeltaAngle, sparing the library's fmod for a difference of less than a full turn, of which
// fmod gives the difference itself.
float ShortTurn(float from, float to) {
    // The result lies above -180 and up to 180. From 10 to 350 the difference of 340 becomes -20,
    // and a half turn in either direction comes out as 180.
    float d = to - from;
    // Written as a negation so that a NaN also takes the fmod branch. A difference of 725 is
    // reduced to 5 here.
    if (!(std::fabs(d) < 360.0f)) d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// Inlined into the plain step: as a call, saving and restoring its registers cost as much as the
// arithmetic it does.
[[gnu::always_inline]] inline void ApplyProperty(TweenSlot& s, int loop, float t, EaseMemo& eases) {
    // The eased value may leave the range from 0 to 1 for eases that overshoot, and the formulas
    // below then run past the ends.
    const float e = eases.Value(s.ease, t);
    // Each finished loop adds one whole change to the start. With a start of 1, a change of 2,
    // loop 2 and an eased value of 0.5 this writes 1 + 4 + 1 = 6.
    if (s.loopType == LoopType::Incremental && loop > 0) {
        WriteValue(s, Add(Add(s.start, Mul(s.change, static_cast<float>(loop))), Mul(s.change, e)));
    } else if (e == 1) {
        WriteValue(s, s.end);  // exactly the end, not start + (end - start)
    } else if (e == 0) {
        WriteValue(s, s.start);
    } else {
        WriteValue(s, Add(s.start, Mul(s.change, e)));
    }
}

}  // namespace

void TweenManager::Write(TweenSlot& s, const Value4& v) {
    WriteValue(s, v);
}

// Runs once, when the tween first leaves its delay, and fixes the values the later steps build on.
// A restart does not come back here, so a replay uses the same start and end.
void TweenManager::Startup(TweenSlot& s) {
    if (s.kind == TweenKind::Callback) return;
    if (!s.fromApplied) s.start = Read(s);
    if (s.kind != TweenKind::Property) return;
    // Turns the offset into an absolute end. After From this is skipped, because the end is by
    // then the value that was read from the target.
    if (!s.fromApplied && s.relative) s.end = Add(s.start, s.end);
    s.change = Sub(s.end, s.start);
    // The end is recomputed from the shortened change, so that the exact write at the end matches
    // the path: 350 to 10 finishes at 370. Relative turns keep their literal amount, even beyond a
    // full circle.
    if (s.shortestAngles && !s.relative) {
        for (int k = 0; k < 3; ++k)
            s.change.v[k] = ShortTurn(s.start.v[k], s.end.v[k]);
        s.end = Add(s.start, s.change);
    }
}

void TweenManager::Apply(TweenSlot& s, int loop, float t) {
    if (s.kind == TweenKind::Callback) return;
    // Punches and shakes are offsets from the fixed start and do not accumulate from step to step.
    // The loop number plays no part, so a looping one repeats the same path.
    if (s.kind != TweenKind::Property) {
        const TweenCold& c = *s.cold;
        ShakePath path{s.kind == TweenKind::Punch,
                       c.strength,
                       s.duration,
                       c.vibrato,
                       c.shape,
                       c.fadeOut,
                       c.seed};
        Vec3 off = path.OffsetAt(t, s.ease);
        Write(s, Add(s.start, ToValue(off)));
        return;
    }
    ApplyProperty(s, loop, t, eases_);
}

// ---- playing -------------------------------------------------------------------------------

bool TweenManager::Touch(Timeline& t, std::uint32_t generation, TweenCallback& callback) {
    if (callback) {
        // A copy: the callback may kill its own tween, which clears the stored one.
        TweenCallback local = callback;
        local();
    }
    // False means that the slot was freed, and perhaps reused, while the callback ran; the caller
    // must then return without touching it.
    return t.inUse && t.generation == generation;
}

// Moves a tween to an absolute time that includes its delay, in either direction. The answer is
// false when the slot no longer belongs to this tween. topLevel is false for a child, which does
// not end itself but waits for its sequence.
bool TweenManager::GotoTween(std::uint32_t index, double to, bool callbacks, bool topLevel) {
    TweenSlot& s = tweens_[index];
    const std::uint32_t gen = s.generation;
    const double full = topLevel ? s.Full() : s.cold->childFull;
    to = std::clamp(to, 0.0, full);
    s.elapsed = to;
    // A tween taken back into its delay shows its start value again. One that has not started
    // leaves the target alone, as it has no start value yet.
    if (to < s.delay) {
        if (s.started) Apply(s, 0, 0);
        s.completed = false;
        return true;
    }
    if (!s.started) {
        s.started = true;
        // The start value is read before OnStart runs, so what that callback does to the property
        // does not change where the tween begins.
        Startup(s);
        if (callbacks && !Touch(s, gen, s.cold->onStart)) return false;
    }
    const int loops = (!topLevel && s.Endless()) ? 1 : s.loops;
    LoopPosition p = Locate(to - s.delay, s.duration, loops, s.loopType);
    Apply(s, p.loop, p.t);
    if (callbacks && s.hasOnUpdate && !Touch(s, gen, s.cold->onUpdate)) return false;
    if (!p.done) {
        // Clearing the flag lets a child that its sequence rewinds or replays report completion
        // again the next time it reaches its end.
        s.completed = false;
        return true;
    }
    if (s.completed) return true;
    // Set before the callback so that a Restart from inside OnComplete can clear it again. The
    // test after the callback then finds it cleared and keeps the tween instead of killing it.
    s.completed = true;
    if (topLevel) s.playing = false;
    if (callbacks && !Touch(s, gen, s.cold->onComplete)) return false;
    if (topLevel && s.completed) {
        // Finishing goes through the ordinary kill, which runs OnKill after OnComplete and frees
        // the slot.
        KillTween(index, false);
        return false;
    }
    return true;
}

void TweenManager::RewindChildren(SequenceSlot& s) {
    // Walks from the last step to the first, so when several steps animate the same property, the
    // start value of the earliest is written last and stays.
    for (std::uint32_t c = s.last; c != kNone; c = tweens_[c].cold->prev) {
        TweenSlot& ch = tweens_[c];
        if (ch.kind == TweenKind::Callback || !ch.started || ch.killedInSequence) continue;
        if (ch.TargetDead()) continue;
        GotoTween(c, 0, false, false);
    }
}

bool TweenManager::MoveSequence(std::uint32_t index, double position, bool callbacks) {
    SequenceSlot& s = sequences_[index];
    const std::uint32_t gen = s.generation;
    const double prev = s.position;
    // Standing still must do nothing, otherwise children would be visited again without any time
    // having passed.
    if (position == prev) return true;
    const bool forward = position > prev;
    // Later steps win going forwards, earlier ones going backwards.
    for (std::uint32_t c = forward ? s.first : s.last; c != kNone;) {
        TweenSlot& ch = tweens_[c];
        const TweenCold& cc = *ch.cold;
        const std::uint32_t following = forward ? cc.next : cc.prev;
        if (!ch.killedInSequence && !ch.TargetDead()) {
            if (ch.kind == TweenKind::Callback) {
                // The old position is excluded and the new one included, so a callback at 1 runs
                // on the move from 0.9 to 1 and not again from 1 to 1.1. Going backwards the same
                // rule holds with the sides swapped.
                bool crossed = forward ? (prev < cc.at && cc.at <= position)
                                       : (position <= cc.at && cc.at < prev);
                // The slot handed over is the sequence's, not the child's: it is the sequence that
                // the callback may have killed, and this walk depends on it.
                if (crossed && callbacks && !Touch(s, gen, ch.cold->onComplete)) return false;
            } else {
                // At position 1.5, a child placed at 1 with a full length of 2 stands at 0.5 of
                // its own time. The clamp parks children outside their span at one of their ends.
                double local = std::clamp(position - cc.at, 0.0, cc.childFull);
                // A child whose turn has not come stays unstarted, so it reads its start value
                // only after the earlier steps have moved the property.
                bool untouched = !ch.started && local <= 0;
                // A child resting at its end is not written again, which would override a later
                // step on the same property.
                bool unchanged = ch.started && local == ch.elapsed;
                if (!untouched && !unchanged) {
                    GotoTween(c, local, callbacks, false);
                    // The child's callbacks may have killed the whole sequence and freed its
                    // children with it, so the next link cannot be followed.
                    if (!(s.inUse && s.generation == gen)) return false;
                }
            }
        }
        c = following;
    }
    // Stored after the steps have moved, so that they were all compared with the same old
    // position.
    s.position = position;
    return true;
}

bool TweenManager::AdvanceSequence(std::uint32_t index, double to, bool callbacks) {
    SequenceSlot& s = sequences_[index];
    const std::uint32_t gen = s.generation;
    to = std::min(to, s.Full());
    s.elapsed = to;
    // Inside the delay only the elapsed time moves on.
    if (to < s.delay) return true;
    if (!s.started) {
        s.started = true;
        s.loopIndex = 0;
        // A position before 0 makes callbacks placed at time 0 count as crossed by the first move.
        s.position = -1;
        if (!Touch(s, gen, s.onStart)) return false;
    }
    const double local = to - s.delay;
    const double d = s.duration;
    int target;
    double pos;
    bool done = false;
    if (d <= 0) {
        // Nothing but callbacks at time 0: one pass, then it is over (even when set to loop).
        target = s.loopIndex;
        pos = 0;
        done = true;
    } else if (!s.Endless() && local >= d * s.loops) {
        // Held at the end of the last loop, as dividing would give the start of one loop too many.
        target = s.loops - 1;
        pos = d;
        done = true;
    } else {
        // With a duration of 2 and a local time of 5 this gives loop 2 and position 1.
        double whole = std::floor(local / d);
        target = static_cast<int>(std::min(whole, 2.0e9));
        pos = local - whole * d;
    }
    const bool yoyo = s.loopType == LoopType::Yoyo;
    // A frame longer than many loops: skip whole pairs of loops rather than replaying each.
    if (target - s.loopIndex > 4) s.loopIndex += (target - s.loopIndex - 2) & ~1;
    // Each loop left behind is played to its own end so that its callbacks run in order. From loop
    // 0 to a target of 9 the skip above moves on by 6, leaving loops 6, 7 and 8 to play here; an
    // even skip keeps the Yoyo direction right.
    while (s.loopIndex < target) {
        const bool backwards = yoyo && (s.loopIndex % 2) == 1;
        if (!MoveSequence(index, backwards ? 0 : d, callbacks)) return false;
        ++s.loopIndex;
        // A restarting loop needs its children back at their starts and its callbacks at time 0
        // due again. A Yoyo loop just turns round where it stands.
        if (!yoyo) {
            RewindChildren(s);
            s.position = -1;
        }
    }
    // On a backward loop the distance is measured from the end: position 0.5 of a duration of 2 is
    // placed at 1.5.
    const bool backwards = yoyo && (target % 2) == 1;
    if (!MoveSequence(index, backwards ? d - pos : pos, callbacks)) return false;
    // The sequence's own callbacks run whatever the callbacks argument says, as that one governs
    // the steps inside.
    if (!Touch(s, gen, s.onUpdate)) return false;
    if (!done || s.completed) return true;
    s.completed = true;
    s.playing = false;
    if (!Touch(s, gen, s.onComplete)) return false;
    // A Restart from OnComplete has cleared the flag, and the sequence then lives on.
    if (s.completed) {
        KillSequence(index, false);
        return false;
    }
    return true;
}

namespace {

// The step of nearly every running tween: a property tween past its start and its delay, moving
// within its loops, with no per-step callback. It does what GotoTween does for it, inline; false
// leaves everything else (starting, finishing, punches and shakes) to GotoTween.
[[gnu::always_inline]] inline bool StepPlain(TweenSlot& s, double to, EaseMemo& eases) {
    if (!s.started || s.kind != TweenKind::Property || s.hasOnUpdate) return false;
    // The elapsed time is never negative and the frame's delta is positive, so only the end can
    // bound it (std::min passes a NaN through as the clamp did).
    to = std::min(to, s.Full());
    // The delay can still be raised after the start, which puts the tween back inside it;
    // GotoTween handles that case.
    if (to < s.delay) return false;
    const LoopPosition p = Locate(to - s.delay, s.duration, s.loops, s.loopType);
    if (p.done) return false;
    // Nothing is stored until every reason to refuse has passed, so GotoTween finds the tween
    // unchanged when this answers false.
    s.elapsed = to;
    ApplyProperty(s, p.loop, p.t, eases);
    s.completed = false;
    return true;
}

}  // namespace

void TweenManager::Update() {
    constexpr std::size_t kAhead = 4;
    const float game = rt_.time().deltaTime();
    const float real = rt_.time().unscaledDeltaTime();
    // The pass packs the entries it keeps to the front as it goes, dropping those of tweens that
    // ended or joined a sequence (one that goes during the pass is dropped next frame), so no
    // second pass over the list is needed. A pass nested in another walk leaves the list as is.
    const bool compact = walkingActive_ == 0;
    // While this is above zero, TrackActive appends without sweeping, so the indices used below
    // stay valid.
    ++walkingActive_;
    std::size_t kept = 0;
    // Tweens created during this pass start moving next frame.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Each slot and life sits in a line of its own that the walk would wait for: asked for
        // a few entries ahead, they arrive while the tweens before them move.
        if (i + kAhead < count) {
            const Active& ahead = active_[i + kAhead];
            __builtin_prefetch(ahead.slot);
            __builtin_prefetch(reinterpret_cast<const char*>(ahead.slot) + 64);
            __builtin_prefetch(ahead.life);
        }
        // Taken as a copy because a callback that creates tweens can make the list reallocate.
        const Active a = active_[i];
        const bool stale = Stale(a);
        // Written back before anything runs: a callback that walks the list meets every live
        // entry at least once, in the order they were made (the copies behind kept are stale).
        if (!compact || !stale) active_[kept++] = a;
        if (stale) continue;
        if (a.sequence) {
            SequenceSlot& s = *static_cast<SequenceSlot*>(a.slot);
            // A dead target ends the sequence straight through Despawn, which runs no callbacks.
            if (s.TargetDead()) {
                Despawn(s, a.index);
                continue;
            }
            const float dt = s.realTime ? real : game;
            if (!s.playing || dt <= 0) continue;
            AdvanceSequence(a.index, s.elapsed + dt, true);
        } else {
            TweenSlot& s = *static_cast<TweenSlot*>(a.slot);
            // The cached pointer is valid here because the stale test has shown that the slot
            // still holds its life.
            if (a.life && !a.life->alive) {
                Despawn(s, a.index);
                continue;
            }
            const float dt = s.realTime ? real : game;
            // A zero delta, as game time gives while it stands still, leaves the tween untouched
            // and OnUpdate silent.
            if (!s.playing || dt <= 0) continue;
            const double to = s.elapsed + dt;
            if (StepPlain(s, to, eases_)) continue;
            GotoTween(a.index, to, true, true);
        }
    }
    --walkingActive_;
    // Entries added meanwhile move down behind the kept ones.
    if (kept < count)
        active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(kept),
                      active_.begin() + static_cast<std::ptrdiff_t>(count));
}

// ---- ending --------------------------------------------------------------------------------

void TweenManager::Despawn(TweenSlot& s, std::uint32_t index) {
    // A child was taken out of this index when it joined its sequence, so Remove also has to
    // accept a node that is no longer filed.
    byTarget_.Remove(TargetIndex::TweenNode(index));
    // Saved before the slot is destroyed, and one higher, so that handles to the old tween stop
    // matching.
    const std::uint32_t generation = s.generation + 1;
    // The cold part stays with its slot for reuse and is carried across the rebuild; only its
    // contents are cleared, and only if they were used.
    TweenCold* cold = s.cold;
    if (s.coldUsed) cold->Clear();
    // Rebuilt in place: assigning a fresh slot would build a second one and move every member.
    std::destroy_at(&s);
    std::construct_at(&s);
    s.generation = generation;
    s.cold = cold;
    // Released last, so that the slot is back in its default state by the time Acquire can hand it
    // out.
    tweens_.Release(index);
}

void TweenManager::Despawn(SequenceSlot& s, std::uint32_t index) {
    for (std::uint32_t c = s.first; c != kNone;) {
        // Read first, because freeing the child clears the cold part that holds the link.
        std::uint32_t next = tweens_[c].cold->next;
        Despawn(tweens_[c], c);
        c = next;
    }
    byTarget_.Remove(TargetIndex::SequenceNode(index));
    const std::uint32_t generation = s.generation + 1;
    s = SequenceSlot{};
    s.generation = generation;
    sequences_.Release(index);
}

void TweenManager::KillTween(std::uint32_t index, bool complete) {
    TweenSlot& s = tweens_[index];
    if (!s.inUse) return;
    if (s.sequence != kNone) {
        // The sequence owns the slot; the tween just stops taking part.
        s.killedInSequence = true;
        // Handles stop working at once although the slot stays linked until the sequence is freed.
        // No callback runs for this kind of kill.
        ++s.generation;
        return;
    }
    const std::uint32_t gen = s.generation;
    if (complete && !s.Endless() && !s.TargetDead()) {
        CompleteTween(index);
        // Completing normally frees the slot and has already run OnKill. If OnComplete restarted
        // the tween, it is still there and is killed now.
        if (!tweens_.Valid(index, gen)) return;
    }
    // Copied out before Despawn clears it and called afterwards, so the callback sees a dead
    // handle and may create new tweens freely.
    TweenCallback onKill = s.TargetDead() ? TweenCallback{} : s.cold->onKill;
    Despawn(s, index);
    if (onKill) onKill();
}

void TweenManager::KillSequence(std::uint32_t index, bool complete) {
    SequenceSlot& s = sequences_[index];
    if (!s.inUse) return;
    const std::uint32_t gen = s.generation;
    if (complete && !s.Endless() && !s.TargetDead()) {
        CompleteSequence(index);
        if (!sequences_.Valid(index, gen)) return;
    }
    // This is the sequence's own OnKill; its children are freed in Despawn without theirs.
    TweenCallback onKill = s.TargetDead() ? TweenCallback{} : s.onKill;
    Despawn(s, index);
    if (onKill) onKill();
}

void TweenManager::CompleteTween(std::uint32_t index) {
    TweenSlot& s = tweens_[index];
    if (!s.inUse || s.sequence != kNone || s.Endless()) return;
    if (s.TargetDead()) {
        Despawn(s, index);
        return;
    }
    // The playing flag is not consulted, so a paused tween completes too, and one that has not
    // started runs OnStart on the way.
    GotoTween(index, s.Full(), true, true);
}

void TweenManager::CompleteSequence(std::uint32_t index) {
    SequenceSlot& s = sequences_[index];
    if (!s.inUse || s.Endless()) return;
    if (s.TargetDead()) {
        Despawn(s, index);
        return;
    }
    // The steps inside jump to their ends without their callbacks; the sequence's own run.
    AdvanceSequence(index, s.Full(), false);
}

void TweenManager::RestartTween(std::uint32_t index) {
    TweenSlot& s = tweens_[index];
    if (!s.inUse || s.sequence != kNone || s.TargetDead()) return;
    // started stays set, so the values fixed by Startup are kept and OnStart does not run a second
    // time.
    if (s.started) Apply(s, 0, 0);
    s.elapsed = 0;
    s.completed = false;
    s.playing = true;
}

void TweenManager::RestartSequence(std::uint32_t index) {
    SequenceSlot& s = sequences_[index];
    if (!s.inUse || s.TargetDead()) return;
    if (s.started) RewindChildren(s);
    s.elapsed = 0;
    s.loopIndex = 0;
    // Puts callbacks at time 0 ahead of the position again, so they run on the replay.
    s.position = -1;
    s.completed = false;
    s.playing = true;
}

int TweenManager::KillTarget(const void* key, bool complete) {
    // Null is the key under which sequences without a target are filed, so it must not match
    // anything.
    if (!key) return 0;
    int n = 0;
    byTarget_.ForEach(key, [&](TargetIndex::Node node) {
        ++n;
        // A tween's node is its slot index and is passed on as it is, while a sequence's node has
        // to be converted first.
        if (TargetIndex::IsSequence(node))
            KillSequence(TargetIndex::SlotOf(node), complete);
        else
            KillTween(node, complete);
    });
    return n;
}

int TweenManager::CompleteTarget(const void* key) {
    if (!key) return 0;
    int n = 0;
    byTarget_.ForEach(key, [&](TargetIndex::Node node) {
        const std::uint32_t i = TargetIndex::SlotOf(node);
        if (TargetIndex::IsSequence(node)) {
            // Endless ones have no end to jump to; they keep playing and are left out of the
            // count.
            if (sequences_[i].Endless()) return;
            ++n;
            CompleteSequence(i);
        } else {
            if (tweens_[i].Endless()) return;
            ++n;
            CompleteTween(i);
        }
    });
    return n;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    // Callbacks may make tweens: the entries must stay where they are until the pass ends.
    ++walkingActive_;
    // The count is fixed at the start, so tweens that callbacks create during the pass survive it.
    const std::size_t count = active_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Active a = active_[i];
        // This also skips tweens inside sequences, which are neither counted nor killed on their
        // own but go with their sequence.
        if (Stale(a)) continue;
        ++n;
        if (a.sequence)
            KillSequence(a.index, complete);
        else
            KillTween(a.index, complete);
    }
    --walkingActive_;
    return n;
}

// ---- sequences -----------------------------------------------------------------------------

void TweenManager::AddToSequence(const Sequence& seq, Tween tween, double at, bool join) {
    SequenceSlot* s = SequenceAt(seq);
    TweenSlot* t = TweenAt(tween);
    if (!s || !t) return;
    if (t->sequence != kNone) {
        LogWarning("a tween can belong to one sequence only; not added again");
        return;
    }
    if (s->started) {
        LogWarning("a sequence cannot take new steps once it plays; the tween runs on its own");
        return;
    }
    const double start = join ? s->lastInsert : at;
    const int loops = t->Endless() ? 1 : t->loops;
    // A sequence with no target of its own lives only as long as its first step's object, so
    // its callbacks never run on behalf of a destroyed object.
    if (!s->life && t->life) s->life = t->life;
    // The sequence kills and completes it now, not its target.
    byTarget_.Remove(TargetIndex::TweenNode(tween.index_));
    // From here on the tween's entry in the active list is stale, so Update no longer moves it by
    // itself.
    t->sequence = seq.index_;
    TweenCold& c = t->Cold();
    c.at = start;
    // Fixed at this moment: a delay of 0.2 with two loops of 0.5 gives 1.2. Later changes to the
    // tween's delay or loops do not alter the room it has in the sequence.
    c.childFull = static_cast<double>(t->delay) + static_cast<double>(t->duration) * loops;
    t->elapsed = 0;
    // Steps are linked in the order they were added, not by time, so on a shared property the one
    // added later wins when playing forwards.
    c.prev = s->last;
    c.next = kNone;
    if (s->last != kNone)
        tweens_[s->last].Cold().next = tween.index_;
    else
        s->first = tween.index_;
    s->last = tween.index_;
    s->lastInsert = start;
    // The length reaches to the latest end. In a length of 2, a 1 s step at 0.5 changes nothing,
    // while one at 1.5 extends it to 2.5.
    s->duration = static_cast<float>(std::max<double>(s->duration, start + c.childFull));
}

void TweenManager::AddCallback(const Sequence& seq, double at, TweenCallback callback) {
    SequenceSlot* s = SequenceAt(seq);
    if (!s) return;
    if (s->started) {
        LogWarning("a sequence cannot take new steps once it plays; callback dropped");
        return;
    }
    // A callback takes a tween slot of its own with no target and no length, so it can sit in the
    // same linked list as the tweens.
    auto [i, t] = NewTween({}, TweenKind::Callback, ValueType::Float, 0);
    s = &sequences_[seq.index_];
    TweenCold& c = t->Cold();
    c.onComplete = std::move(callback);
    t->sequence = seq.index_;
    c.at = at;
    c.prev = s->last;
    if (s->last != kNone)
        tweens_[s->last].Cold().next = i;
    else
        s->first = i;
    s->last = i;
    // A callback past the end extends the sequence: at 3 in a length of 2 it makes the length 3.
    // lastInsert is left alone, so a later Join still goes with the last tween.
    s->duration = static_cast<float>(std::max<double>(s->duration, at));
}

}  // namespace Engine
