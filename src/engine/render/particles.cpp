/*
 * Emits, ages and evaluates particles. ParticleWorld keeps the enabled systems and one shared
 * generator, and its AfterFrame hook steps each system with scaled or unscaled delta. A system's
 * step settles a pending auto play, puts bursts in time order, ages and moves live particles, and
 * then, if playing, emits bursts and continuous particles and wraps or ends the cycle. Every
 * emission goes through EmitOne, which enforces maxParticles. Drawing reads the result through
 * WorldPosition, CurrentSize and CurrentColor, which leave the particle unchanged.
 */
#include "engine/render/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace Engine {

namespace {
// Mixed into the runtime's seed so the effects' generator never replays the game's sequence.
constexpr std::uint64_t kParticleSeedSalt = 0x9e3779b97f4a7c15ull;

void ForEachSystem(ParticleSystem& root, bool withChildren, auto&& fn) {
    if (!withChildren) {
        fn(root);
        return;
    }
    std::vector<ParticleSystem*> all;
    root.gameObject().GetComponentsInChildren<ParticleSystem>(all, true);
    for (auto* s : all)
        fn(*s);
}
}  // namespace

// Finds the first key at or after t and blends from the one before it, so keys must be in
// ascending t. Outside the keys the end values hold. Keys (0, 1) and (1, 0) give 0.75 at t 0.25.
// Two keys at the same t make a step, with the earlier one answering at exactly that t.
float LifeCurve::Evaluate(float t) const {
    if (keys.empty()) return 1;
    if (t <= keys.front().t) return keys.front().value;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t <= b.t) {
            float span = b.t - a.t;
            return span <= 0 ? b.value : Mathf::LerpUnclamped(a.value, b.value, (t - a.t) / span);
        }
    }
    return keys.back().value;
}

Color LifeGradient::Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().t) return keys.front().color;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t <= b.t) {
            float span = b.t - a.t;
            return span <= 0 ? b.color : Color::Lerp(a.color, b.color, (t - a.t) / span);
        }
    }
    return keys.back().color;
}

// ---- ParticleSystem ---------------------------------------------------------------------------

void ParticleSystem::Reserve() {
    maxParticles = std::max(maxParticles, 0);
    if (particles_.capacity() < static_cast<std::size_t>(maxParticles))
        particles_.reserve(static_cast<std::size_t>(maxParticles));
}

void ParticleSystem::Awake() {
    Reserve();
}

void ParticleSystem::OnEnable() {
    runtime().Get<ParticleWorld>().Add(this);
    registered_ = true;
    // Play and Stop both clear this flag, so an explicit call made before the first simulation
    // wins over playOnAwake.
    autoPlayPending_ = true;
}

void ParticleSystem::OnDisable() {
    if (registered_)
        if (auto* world = runtime().TryGet<ParticleWorld>()) world->Remove(this);
    registered_ = false;
}

void ParticleSystem::Play(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& s) {
        s.Reserve();
        s.autoPlayPending_ = false;
        s.playing_ = true;
        s.time_ = 0;
        // A fraction left from the last run would otherwise make the first continuous particle
        // come early.
        s.emitDebt_ = 0;
        s.nextBurst_ = 0;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachSystem(*this, withChildren, [clear](ParticleSystem& s) {
        s.autoPlayPending_ = false;
        s.playing_ = false;
        if (clear) s.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachSystem(*this, withChildren, [](ParticleSystem& s) { s.particles_.clear(); });
}

void ParticleSystem::Emit(int n) {
    Reserve();
    Random& rng = runtime().Get<ParticleWorld>().random();
    for (int i = 0; i < n; ++i)
        EmitOne(rng);
}

void ParticleSystem::EmitOne(Random& rng) {
    // At the cap the request is dropped, but callers still advance their burst or pay off
    // emitDebt_, so refused particles do not pile up for later.
    if (particles_.size() >= static_cast<std::size_t>(maxParticles)) return;
    Particle p;
    // The spread is centred on angle: 90 with a spread of 60 gives directions from 60 to 120
    // degrees.
    float dir = (angle + rng.Range(-spread / 2, spread / 2)) * kDeg2Rad;
    float speed = rng.Range(speedMin, speedMax);
    p.velocity = {std::cos(dir) * speed, std::sin(dir) * speed};
    if (shapeRadius > 0) {
        // Uniform over the disc, not bunched at its centre.
        float a = rng.Range(0.0f, 2 * kPi);
        // A draw of 0.25 gives half the radius, which encloses a quarter of the disc's area.
        float r = shapeRadius * std::sqrt(rng.Value01());
        p.position = {std::cos(a) * r, std::sin(a) * r};
    }
    // The emitter's position is fixed into the particle here; otherwise WorldPosition adds the
    // current one at each call.
    if (worldSpace) p.position += transform().position().xy();
    // The floor keeps age / lifetime from dividing by zero in CurrentSize and CurrentColor.
    p.lifetime = std::max(rng.Range(lifetimeMin, lifetimeMax), 1e-3f);
    p.size = rng.Range(sizeMin, sizeMax);
    p.rotation = rng.Range(rotationMin, rotationMax);
    p.angularVelocity = rng.Range(angularVelocityMin, angularVelocityMax);
    // One draw blends all the channels together, so the result stays on the line between A and B.
    p.color = Color::Lerp(startColorA, startColorB, rng.Value01());
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        // A system still playing from before it was disabled carries on from time_ instead of
        // restarting. Only this system is started, since each one has its own pending flag.
        if (playOnAwake && !playing_) Play(false);
    }
    auto byTime = [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; };
    if (!std::is_sorted(bursts.begin(), bursts.end(), byTime)) {
        std::sort(bursts.begin(), bursts.end(), byTime);
        // The index pointed into the old order, so it is found again: at time_ 0.5, bursts at 0.2
        // and 0.7 leave it at 1.
        nextBurst_ = 0;
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time < time_)
            ++nextBurst_;
    }
    // Age and move what is alive; the dead are swapped out without keeping order (draw order
    // among one system's particles carries no meaning).
    const float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // i does not advance, because the particle moved into this slot has not been aged yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        // keep is clamped at 0 so that a long step stops the particle instead of reversing it.
        // Drag 2 with dt 0.1 keeps 0.8 of the velocity.
        p.velocity = p.velocity * keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
    // Returning only after the ageing loop lets a stopped system's live particles finish. Emission
    // comes after that loop too, so new particles start at age 0 and first move in the next step.
    if (!playing_) return;

    Random& rng = runtime().Get<ParticleWorld>().random();
    const float before = time_;
    time_ += dt;
    // Bursts whose time has come, including ones at the very start of the cycle.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_ &&
           bursts[nextBurst_].time < duration + 1e-6f) {
        for (int i = 0; i < bursts[nextBurst_].count; ++i)
            EmitOne(rng);
        ++nextBurst_;
    }
    if (rateOverTime > 0) {
        // Only time inside the cycle counts. With duration 1, going from 0.9 to 1.1 gives 0.1
        // active seconds, so a rate of 20 owes about 2 particles. The fraction stays in emitDebt_
        // for later steps.
        float active = std::min(time_, duration) - std::min(before, duration);
        emitDebt_ += active * rateOverTime;
        while (emitDebt_ >= 1) {
            EmitOne(rng);
            emitDebt_ -= 1;
        }
    }
    if (time_ >= duration) {
        if (looping && duration > 0) {
            // The overshoot is carried into the new cycle to keep the rhythm: 1.1 with duration 1
            // becomes 0.1. The duration > 0 test keeps zero out of fmod; such a system ends after
            // one step even when looping.
            time_ = std::fmod(time_, duration);
            nextBurst_ = 0;
            // Bursts in the stretch already passed fire now, so one at time 0 is not delayed by a
            // frame.
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= time_) {
                for (int i = 0; i < bursts[nextBurst_].count; ++i)
                    EmitOne(rng);
                ++nextBurst_;
            }
            if (rateOverTime > 0) {
                // Pays for the overshoot that active left out above.
                emitDebt_ += time_ * rateOverTime;
                while (emitDebt_ >= 1) {
                    EmitOne(rng);
                    emitDebt_ -= 1;
                }
            }
        } else {
            playing_ = false;
        }
    }
}

Vec2 ParticleSystem::WorldPosition(const Particle& p) const {
    // Only the emitter's position is added; its rotation and scale play no part.
    return worldSpace ? p.position : p.position + transform().position().xy();
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    return p.size * sizeOverLife.Evaluate(p.age / p.lifetime);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    Color g = colorOverLife.Evaluate(p.age / p.lifetime);
    return {p.color.r * g.r, p.color.g * g.g, p.color.b * g.b, p.color.a * g.a};
}

// ---- ParticleWorld ----------------------------------------------------------------------------

ParticleWorld::ParticleWorld(Runtime& rt)
    : rt_(rt), random_(rt.options().seed ^ kParticleSeedSalt) {
    hookToken_ = rt.AddPhaseHook(FramePhase::AfterFrame, [this] { Simulate(); });
}

ParticleWorld::~ParticleWorld() {
    // The hook captures this, so it must not outlive the object.
    rt_.RemovePhaseHook(FramePhase::AfterFrame, hookToken_);
}

void ParticleWorld::Add(ParticleSystem* s) {
    // A system listed twice would be simulated twice a frame.
    if (std::find(systems_.begin(), systems_.end(), s) == systems_.end()) systems_.push_back(s);
}

void ParticleWorld::Remove(ParticleSystem* s) {
    std::erase(systems_, s);
}

void ParticleWorld::Simulate() {
    const Clock& clock = rt_.time();
    // By index: nothing in a simulation step adds or removes systems, but stay safe if it did.
    for (std::size_t i = 0; i < systems_.size(); ++i) {
        ParticleSystem* s = systems_[i];
        if (!s->enabled()) continue;
        s->Simulate(s->unscaledTime ? clock.unscaledDeltaTime() : clock.deltaTime());
    }
}

}  // namespace Engine
