// The 2D physics world of one runtime, over Box2D 2.4: `rt.Get<PhysicsWorld>()`.
//
// Each frame, in the physics phase and with the frame's game delta (nothing happens while the time
// scale is 0):
//   1. transforms that moved since the last step are pushed into their bodies, colliders whose
//      object changed layer are re-filtered, scale changes rebuild the shapes;
//   2. Box2D steps (no gravity);
//   3. dynamic and kinematic bodies write their pose back into their transforms;
//   4. begin contacts of this step are delivered: OnTriggerEnter2D(other) to every component of
//   both
//      objects when either collider is a trigger, OnCollisionEnter2D otherwise.
//
// Which pairs report. A pair reports when at least one side has a Rigidbody2D of any type — a
// kinematic body moved by its transform against a static collider included — the two layers
// collide in the matrix of PhysicsLayers, and the shapes touch. Box2D creates contacts only when
// one body is dynamic, so contacts are not taken from Box2D's listener: after every step the world
// asks Box2D's broad-phase tree, for each collider of a rigidbody, which fixtures its box touches,
// and confirms each candidate with Box2D's exact shape test (polygons with their skin, the same
// reach at which Box2D's own contacts begin). The set of touching pairs is kept from step to step;
// a pair that was not touching before is a begin. A verdict depends on nothing but the two
// fixtures and their bodies' poses, so only colliders whose body's pose changed (bit for bit), or
// whose fixture was made, rebuilt or re-filtered, or whose body changed kind or simulation since
// the last step are searched again, and from their side whether or not they have a rigidbody;
// pairs of two unchanged colliders keep their verdict. Box2D still does the solving: bodies map to
// the same Box2D type, triggers to sensors, and each layer to a category bit with its matrix row as
// the mask — tested by the world's contact filter, because Box2D 2.4's own filter has only 16 bits
// — so dynamic bodies are pushed apart exactly where the matrix says the layers collide.
//
// A pair starts again (and reports again) after it stopped touching, after either collider left
// the world (deactivated, disabled, destroyed, simulated switched off) or after its layers were
// switched off and on again. Switching a pair of layers off at run time re-filters every fixture
// before the next step, so touching pairs across it end silently and report nothing.
//
// Delivery is safe against what the callbacks do. Begins are collected first, in the order of the
// colliders' creation (lower side first), and delivered afterwards to the lower collider's object,
// then the other's. A side whose object was deactivated or destroyed (by an earlier callback of the
// same step) gets nothing more; a contact whose collider has since left the world and come back
// (a pooled object reused inside a callback) is dropped as stale. As in the engines the game was
// shaped on, disabled components of a live object still hear of contacts.
//
// A step in which nothing can move (no dynamic body in the world, no kinematic one with a velocity)
// leaves Box2D's solver out: with sleeping switched off, every kinematic body would otherwise be
// solved as an island of its own every step, only to stay where it is. What such a step still does
// to Box2D's state the engine or a later step reads is done by hand: the flag and the buffer of
// proxies to pair up are cleared, so that the first step that solves again finds new contacts at
// the same moments as one that never stopped solving. The first such step after motion is solved
// in full, because that is where Box2D shrinks the boxes of bodies that have come to rest.
//
// Queries see the transforms as they are when asked (moved bodies are synced first) and the
// objects' current layers. They return colliders in collider creation order, triggers included.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"

class b2World;
class b2ContactFilter;

namespace Engine {

class Runtime;
class GameObject;
class Collider2D;
class Rigidbody2D;
class PhysicsLayers;

// Every layer but "Ignore Raycast" (2): what queries search when given no mask.
constexpr std::uint32_t kDefaultRaycastLayers = ~(1u << 2);
constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

// The Box2D body of one object: its Rigidbody2D if it has one, else an implicit static body that
// holds the object's colliders. Internal to the physics world.
struct PhysicsBody;

class PhysicsWorld {
  public:
    explicit PhysicsWorld(Runtime& rt);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // ---- queries (collider creation order, triggers included) ----
    std::vector<Collider2D*> OverlapCircleAll(Vec2 centre, float radius,
                                              std::uint32_t layerMask = kDefaultRaycastLayers);
    // Clears `out` and fills it; keeps its capacity, so a reused vector does not allocate.
    void OverlapCircleAll(Vec2 centre, float radius, std::uint32_t layerMask,
                          std::vector<Collider2D*>& out);
    std::vector<Collider2D*> OverlapPointAll(Vec2 point,
                                             std::uint32_t layerMask = kDefaultRaycastLayers);
    // Clears `out` and fills it with every collider containing the point.
    void OverlapPointAll(Vec2 point, std::uint32_t layerMask, std::vector<Collider2D*>& out);
    // The first collider (creation order) containing the point, or null.
    Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = kDefaultRaycastLayers);

    // Pushes moved transforms, changed layers and scales into Box2D now (queries do it themselves).
    void SyncTransforms();
    // One physics step of `dt` game seconds and its contact callbacks; the frame hook calls it.
    void Simulate(float dt);

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    // Pairs touching after the last step (for tests and the state report).
    std::size_t touchingPairCount() const { return pairs_.size(); }
    // Whether the last step ran Box2D's solver, and switching off the shortcut of steps in which
    // nothing can move (tests compare the two).
    bool lastStepSolved() const { return lastStepSolved_; }
    void SetSkipStillSteps(bool skip) { skipStillSteps_ = skip; }

  private:
    friend class Collider2D;
    friend class Rigidbody2D;

    struct Pair {
        std::uint64_t key;  // lower serial << 32 | higher serial
        Collider2D* lo;
        Collider2D* hi;
    };
    struct Begin {
        Collider2D* a;
        Collider2D* b;
        std::uint32_t attachA;
        std::uint32_t attachB;
    };

    // Called by the components as they enter and leave the world.
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void RebuildCollider(Collider2D& c);
    void AddRigidbody(Rigidbody2D& rb);
    void RemoveRigidbody(Rigidbody2D& rb);
    void ApplyBodySettings(PhysicsBody& body);
    // Recounts whether a step could move the body; called wherever its type, velocity or
    // simulation changes.
    void TrackMotion(PhysicsBody& body);
    void StepWithoutSolving();
    // The body's pose or fixtures changed: its pairs are judged at the next search.
    void QueueSearch(PhysicsBody& body);
    // Its pairs are judged anew even if its pose is the same.
    void MarkStale(PhysicsBody& body);
    std::uint32_t NextColliderSerial() { return ++serial_; }

    PhysicsBody* FindBody(const GameObject& object) const;
    PhysicsBody& BodyFor(GameObject& object);
    void DropBodyIfEmpty(PhysicsBody& body);
    void CreateFixture(Collider2D& c, PhysicsBody& body);
    void DestroyFixture(Collider2D& c);
    static int FilteredLayer(const Collider2D& c);
    void WriteBack();
    void FindTouchingPairs();
    void Deliver();
    template <class Test>
    void Query(Vec2 lo, Vec2 hi, std::uint32_t layerMask, Test&& test,
               std::vector<Collider2D*>& out);

    struct LayerFilter;

    Runtime& rt_;
    PhysicsLayers& layers_;
    std::unique_ptr<b2ContactFilter> filter_;  // declared first: the world points at it
    std::unique_ptr<b2World> world_;
    std::vector<std::unique_ptr<PhysicsBody>> bodies_;  // creation order
    // Records of bodies that left the world, kept for reuse: pooled projectiles and effects come
    // and go every shot, and must not allocate a record (and its collider list) each time.
    std::vector<std::unique_ptr<PhysicsBody>> freeBodies_;
    std::vector<Collider2D*> colliders_;  // in the world, by serial
    std::vector<Pair> pairs_;             // touching after the last step, sorted
    std::vector<Pair> newPairs_;
    std::vector<Pair> mergedPairs_;
    std::vector<std::uint64_t> droppedKeys_;
    std::vector<Collider2D*> changedColliders_;
    std::vector<std::uint8_t> changedBySerial_;  // 1 for the colliders changed since the search
    std::vector<PhysicsBody*> searchQueue_;      // may hold a record twice, or one since dropped
    std::vector<Begin> begins_;
    std::vector<Begin> delivering_;
    std::uint32_t serial_ = 0;
    std::uint32_t matrixVersion_ = 0;
    std::vector<GameObject*> movedObjects_;  // taken from the runtime by the sync
    std::uint64_t bodyOrder_ = 0;            // the last body's order
    std::size_t movers_ = 0;                 // bodies with mayMove
    bool stillLastStep_ = false;             // the last step began with no body able to move
    bool lastStepSolved_ = false;
    bool skipStillSteps_ = true;
    bool searchAll_ = true;  // the last step solved: any body may have moved
    EventToken hook_{};
};

}  // namespace Engine
