// Particle effects: hits, coins, merges, explosions. A ParticleSystem is a component with its
// settings as plain fields; particles are simulated on game time by a phase hook the runtime runs
// after the frame's routines, and drawn by the back end. Pools restart every effect in an object
// and its children each time they hand one out, so Play never allocates: the particle store is
// reserved to maxParticles once and reused.
//
// Randomness comes from one generator per runtime seeded from the runtime's seed, kept apart from
// the game's own generator so that an effect going off never changes a battle's dice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace Engine {

class Runtime;

// Piecewise-linear value over a particle's life (t 0..1). No keys means 1.
struct LifeCurve {
    struct Key {
        float t;
        float value;
    };
    std::vector<Key> keys;
    float Evaluate(float t) const;
    static LifeCurve Linear(float from, float to) { return {{{0, from}, {1, to}}}; }
};

// Piecewise-linear colour over a particle's life. No keys means white.
struct LifeGradient {
    struct Key {
        float t;
        Color color;
    };
    std::vector<Key> keys;
    Color Evaluate(float t) const;
    static LifeGradient Linear(Color from, Color to) { return {{{0, from}, {1, to}}}; }
};

struct ParticleBurst {
    float time = 0;  // seconds after Play
    int count = 10;
};

struct Particle {
    Vec2 position;  // world units (relative to the emitter when not in world space)
    Vec2 velocity;  // world units per second
    float age = 0;
    float lifetime = 1;
    float size = 0.2f;   // world units, before the size-over-life curve
    float rotation = 0;  // degrees
    float angularVelocity = 0;
    Color color = Color::White();  // start colour, before the colour-over-life gradient
};

class ParticleSystem : public Component {
  public:
    // ---- settings ----
    std::string sprite;  // art key; empty draws a soft round dot
    float duration = 1;  // seconds of emission per cycle
    bool looping = false;
    // Plays each time the object becomes active. Decided at the first simulation after that, so
    // settings made right after AddComponent still count.
    bool playOnAwake = true;
    bool worldSpace = true;  // particles stay where they were emitted when the emitter moves
    bool unscaledTime = false;
    int maxParticles = 64;
    float rateOverTime = 0;  // continuous emission, particles per second
    std::vector<ParticleBurst> bursts;
    float lifetimeMin = 0.5f, lifetimeMax = 1;
    float speedMin = 1, speedMax = 2;  // world units per second
    float angle = 90;                  // direction of emission in degrees (0 = +x, 90 = up)
    float spread = 360;                // full width of the cone of directions, in degrees
    float shapeRadius = 0;             // emitted from a disc of this radius around the emitter
    float sizeMin = 0.15f, sizeMax = 0.25f;
    float rotationMin = 0, rotationMax = 0;
    float angularVelocityMin = 0, angularVelocityMax = 0;
    Vec2 gravity{0, 0};  // world units per second squared
    float drag = 0;      // fraction of velocity lost per second
    Color startColorA = Color::White();
    Color startColorB = Color::White();  // each particle starts between A and B
    LifeGradient colorOverLife;
    LifeCurve sizeOverLife;
    int sortingOrder = 50;

    // ---- control ----
    // Restarts from the beginning of the cycle (pending bursts fire again); live particles stay.
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless clear is set.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits n particles now, playing or not (bounded by maxParticles).
    void Emit(int n);
    // Advances by dt seconds (what the phase hook calls with the frame's delta).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    float time() const { return time_; }
    // Where a particle is drawn, in world units, and its drawn size and colour now.
    Vec2 WorldPosition(const Particle& p) const;
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void EmitOne(Random& rng);
    void Reserve();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float time_ = 0;
    float emitDebt_ = 0;  // fractional particles owed by rateOverTime
    std::uint32_t nextBurst_ = 0;
    bool registered_ = false;
    bool autoPlayPending_ = false;
};

// Per-runtime list of enabled systems and the generator they share; created on first use, it
// installs the simulation hook.
class ParticleWorld {
  public:
    explicit ParticleWorld(Runtime& rt);
    ~ParticleWorld();
    ParticleWorld(const ParticleWorld&) = delete;
    ParticleWorld& operator=(const ParticleWorld&) = delete;

    void Add(ParticleSystem* s);
    void Remove(ParticleSystem* s);
    const std::vector<ParticleSystem*>& systems() const { return systems_; }
    Random& random() { return random_; }
    void Simulate();

  private:
    Runtime& rt_;
    std::vector<ParticleSystem*> systems_;
    Random random_;
    std::uint64_t hookToken_ = 0;
};

}  // namespace Engine
