#include "engine/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/rigidbody2d.h"

namespace Engine {

namespace {

// Box2D asserts on polygons of (nearly) no area; a box scaled to nothing keeps this much.
constexpr float kMinHalfExtent = 1e-3f;

struct Pose {
    Vec2 pos;
    float angleDeg;
    Vec2 scale;
};

Pose ReadPose(const GameObject& object) {
    const Transform& t = object.transform();
    Vec3 s = t.lossyScale();
    return {t.position().xy(), t.rotationZ(), {s.x, s.y}};
}

Collider2D* ColliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

std::uint64_t PairKey(std::uint32_t a, std::uint32_t b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t{a} << 32) | b;
}

// Box2D's world query, without its virtual callback: the same walk of the broad-phase tree in the
// same order, each fixture whose box the tree holds as overlapping handed to `f`.
template <class F>
struct TreeQuery {
    const b2BroadPhase& broadPhase;
    F& f;
    bool QueryCallback(int32 proxyId) {
        f(static_cast<const b2FixtureProxy*>(broadPhase.GetUserData(proxyId))->fixture);
        return true;
    }
};
template <class F>
void QueryTree(const b2World& world, const b2AABB& box, F&& f) {
    const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
    TreeQuery<std::remove_reference_t<F>> query{broadPhase, f};
    broadPhase.Query(&query, box);
}

// ---- overlap tests ----
// Box2D's exact test (b2TestOverlap, a GJK distance in single precision) decides every contact
// and query. A crowded battle asks it for hundreds of circle pairs a step, most of them plainly
// apart or plainly touching, so those are answered first in double precision; only a pair whose
// gap lies within kUnsure of zero goes on to Box2D's own test, which keeps every verdict Box2D's.
// Box2D's rounding in a world of a few dozen units is far below a thousandth of a unit.
constexpr double kUnsure = 1e-3;

enum class Verdict { Apart, Touching, Unsure };

struct Point2 {
    double x, y;
};

Point2 ToWorld(const b2Transform& xf, b2Vec2 local) {
    const double c = xf.q.c, s = xf.q.s;
    return {c * local.x - s * local.y + xf.p.x, s * local.x + c * local.y + xf.p.y};
}

Point2 ToLocal(const b2Transform& xf, Point2 world) {
    const double c = xf.q.c, s = xf.q.s;
    const double dx = world.x - xf.p.x, dy = world.y - xf.p.y;
    return {c * dx + s * dy, -s * dx + c * dy};
}

// Distance from a point (in the polygon's space) to the polygon's core, 0 inside. Outside a
// convex polygon the nearest point lies on an edge the point is in front of, so only those edges
// are measured.
double CoreDistance(const b2PolygonShape& poly, Point2 q) {
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < poly.m_count; ++i) {
        const b2Vec2 a = poly.m_vertices[i], n = poly.m_normals[i];
        if (n.x * (q.x - a.x) + n.y * (q.y - a.y) <= 0) continue;
        const b2Vec2 b = poly.m_vertices[i + 1 < poly.m_count ? i + 1 : 0];
        const double ex = double{b.x} - a.x, ey = double{b.y} - a.y;
        const double len2 = ex * ex + ey * ey;
        double t = len2 > 0 ? ((q.x - a.x) * ex + (q.y - a.y) * ey) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double dx = q.x - (a.x + t * ex), dy = q.y - (a.y + t * ey);
        best = std::min(best, dx * dx + dy * dy);
    }
    return best == std::numeric_limits<double>::infinity() ? 0 : std::sqrt(best);
}

Verdict Judge(double gap) {
    if (gap > kUnsure) return Verdict::Apart;
    if (gap < -kUnsure) return Verdict::Touching;
    return Verdict::Unsure;
}

// A circle against a circle or a polygon; anything else is left to Box2D. `radiusA/B` are the
// skins counted (a polygon's own skin or none, a circle's radius).
Verdict QuickOverlap(const b2Shape& a, float radiusA, const b2Transform& xa, const b2Shape& b,
                     float radiusB, const b2Transform& xb) {
    const b2Shape* circle = &a;
    const b2Shape* other = &b;
    const b2Transform* xc = &xa;
    const b2Transform* xo = &xb;
    if (a.GetType() != b2Shape::e_circle) {
        std::swap(circle, other);
        std::swap(xc, xo);
    }
    if (circle->GetType() != b2Shape::e_circle) return Verdict::Unsure;
    const Point2 centre = ToWorld(*xc, static_cast<const b2CircleShape*>(circle)->m_p);
    const double reach = double{radiusA} + radiusB;
    if (other->GetType() == b2Shape::e_circle) {
        const Point2 o = ToWorld(*xo, static_cast<const b2CircleShape*>(other)->m_p);
        const double dx = centre.x - o.x, dy = centre.y - o.y;
        return Judge(std::sqrt(dx * dx + dy * dy) - reach);
    }
    if (other->GetType() == b2Shape::e_polygon)
        return Judge(
            CoreDistance(*static_cast<const b2PolygonShape*>(other), ToLocal(*xo, centre)) - reach);
    return Verdict::Unsure;
}

// A plain verdict stands; a close call goes to Box2D's own test.
template <class CloseCall>
bool Settle(Verdict verdict, CloseCall&& closeCall) {
    switch (verdict) {
        case Verdict::Apart:
            return false;
        case Verdict::Touching:
            return true;
        case Verdict::Unsure:
            break;
    }
    return closeCall();
}

// Box2D's test of two shapes with their skins, as its contacts begin.
bool TouchOverlap(const b2Shape& a, const b2Transform& xa, const b2Shape& b,
                  const b2Transform& xb) {
    return Settle(QuickOverlap(a, a.m_radius, xa, b, b.m_radius, xb),
                  [&] { return b2TestOverlap(&a, 0, &b, 0, xa, xb); });
}

// The shape as Box2D tests it, minus the polygon skin: queries are geometric.
bool ExactOverlap(const b2Fixture& f, const b2Shape& probe, const b2Transform& probeXf) {
    const b2Shape* shape = f.GetShape();
    const b2Transform& xf = f.GetBody()->GetTransform();
    const float radius = shape->GetType() == b2Shape::e_polygon ? 0.0f : shape->m_radius;
    return Settle(QuickOverlap(*shape, radius, xf, probe, probe.m_radius, probeXf), [&] {
        b2PolygonShape bare;
        if (shape->GetType() == b2Shape::e_polygon) {
            bare = *static_cast<const b2PolygonShape*>(shape);
            bare.m_radius = 0;
            shape = &bare;
        }
        return b2TestOverlap(shape, 0, &probe, 0, xf, probeXf);
    });
}

}  // namespace

// Box2D 2.4's filter has 16 category bits and the game has 32 layers, so the category/mask test
// is made here on the full matrix: category = 1 << layer, mask = that layer's row.
struct PhysicsWorld::LayerFilter final : b2ContactFilter {
    explicit LayerFilter(PhysicsLayers& l) : layers(l) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        int la = FilteredLayer(*ColliderOf(a));
        return (layers.CollisionMask(la) >> FilteredLayer(*ColliderOf(b))) & 1u;
    }
    PhysicsLayers& layers;
};

int PhysicsWorld::FilteredLayer(const Collider2D& c) {
    return c.filteredLayer_;
}

PhysicsWorld::PhysicsWorld(Runtime& rt)
    : rt_(rt),
      layers_(rt.Get<PhysicsLayers>()),
      filter_(std::make_unique<LayerFilter>(layers_)),
      world_(std::make_unique<b2World>(b2Vec2(0, 0))),
      matrixVersion_(layers_.matrixVersion()) {
    world_->SetContactFilter(filter_.get());
    // Sleeping would let a resting body miss a static collider teleported onto it.
    world_->SetAllowSleeping(false);
    bodies_.reserve(512);
    freeBodies_.reserve(512);
    // A crowded battle touches a few hundred pairs; room for them up front keeps the first busy
    // frames from growing these lists.
    pairs_.reserve(1024);
    newPairs_.reserve(1024);
    droppedKeys_.reserve(1024);
    changedColliders_.reserve(512);
    searchQueue_.reserve(512);
    mergedPairs_.reserve(1024);
    begins_.reserve(1024);
    delivering_.reserve(1024);  // swapped with begins_ on every delivery
    hook_ = rt_.AddPhaseHook(FramePhase::Physics, [this] { Simulate(rt_.time().deltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
    rt_.RemovePhaseHook(FramePhase::Physics, hook_);
    // Normally every component has left by now (objects go before services); cut any that remain
    // loose so that they never reach into a freed Box2D world.
    for (Collider2D* c : colliders_) {
        c->world_ = nullptr;
        c->body_ = nullptr;
        c->fixture_ = nullptr;
    }
    for (auto& b : bodies_) {
        b->object->SetPhysicsBody(nullptr);
        if (b->rb) {
            b->rb->world_ = nullptr;
            b->rb->body_ = nullptr;
        }
    }
}

// ---- bodies -------------------------------------------------------------------------------------

PhysicsBody* PhysicsWorld::FindBody(const GameObject& object) const {
    return object.physicsBody();
}

PhysicsBody& PhysicsWorld::BodyFor(GameObject& object) {
    if (PhysicsBody* found = FindBody(object)) return *found;
    std::unique_ptr<PhysicsBody> rec;
    if (!freeBodies_.empty()) {
        rec = std::move(freeBodies_.back());
        freeBodies_.pop_back();
        std::vector<Collider2D*> keep = std::move(rec->colliders);
        *rec = PhysicsBody{};
        keep.clear();
        rec->colliders = std::move(keep);  // its capacity is the point of reusing it
    } else {
        rec = std::make_unique<PhysicsBody>();
    }
    rec->order = ++bodyOrder_;
    // Watched before the pose is read: every later move of it is then heard of.
    object.SetPhysicsBody(rec.get());
    Pose pose = ReadPose(object);
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(pose.pos.x, pose.pos.y);
    def.angle = pose.angleDeg * kDeg2Rad;
    rec->object = &object;
    rec->body = world_->CreateBody(&def);
    rec->pos = pose.pos;
    rec->angleDeg = pose.angleDeg;
    rec->scale = pose.scale;
    rec->b2Pos = rec->body->GetPosition();
    rec->b2Angle = rec->body->GetAngle();
    bodies_.push_back(std::move(rec));
    return *bodies_.back();
}

void PhysicsWorld::DropBodyIfEmpty(PhysicsBody& body) {
    if (!body.colliders.empty() || body.rb) return;
    if (body.mayMove) --movers_;
    body.mayMove = false;
    body.object->SetPhysicsBody(nullptr);
    world_->DestroyBody(body.body);
    body.body = nullptr;
    for (auto it = bodies_.begin(); it != bodies_.end(); ++it) {
        if (it->get() == &body) {
            freeBodies_.push_back(std::move(*it));
            bodies_.erase(it);
            break;
        }
    }
}

void PhysicsWorld::ApplyBodySettings(PhysicsBody& body) {
    b2Body& b = *body.body;
    // Whether a pair reports depends on the rigidbody being there, so its pairs are judged anew.
    MarkStale(body);
    if (!body.rb) {
        b.SetType(b2_staticBody);
        b.SetEnabled(true);
        TrackMotion(body);
        return;
    }
    const Rigidbody2D& rb = *body.rb;
    b2BodyType type = rb.type_ == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                      : rb.type_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                               : b2_staticBody;
    if (b.GetType() != type) b.SetType(type);
    b.SetFixedRotation(rb.freezeRotation_);
    if (type != b2_staticBody) {
        b.SetLinearVelocity({rb.velocity_.x, rb.velocity_.y});
        b.SetAngularVelocity(rb.angularVelocity_ * kDeg2Rad);
    }
    if (b.IsEnabled() != rb.simulated_) b.SetEnabled(rb.simulated_);
    TrackMotion(body);
}

void PhysicsWorld::QueueSearch(PhysicsBody& body) {
    if (body.searchQueued) return;
    body.searchQueued = true;
    searchQueue_.push_back(&body);
}

void PhysicsWorld::MarkStale(PhysicsBody& body) {
    body.searchStale = true;
    QueueSearch(body);
}

void PhysicsWorld::TrackMotion(PhysicsBody& body) {
    const b2Body& b = *body.body;
    bool mayMove = false;
    if (b.IsEnabled() && b.GetType() == b2_dynamicBody) {
        mayMove = true;
    } else if (b.IsEnabled() && b.GetType() == b2_kinematicBody) {
        const b2Vec2 v = b.GetLinearVelocity();
        mayMove = v.x != 0 || v.y != 0 || b.GetAngularVelocity() != 0;
    }
    if (mayMove == body.mayMove) return;
    body.mayMove = mayMove;
    if (mayMove)
        ++movers_;
    else
        --movers_;
}

void PhysicsWorld::AddRigidbody(Rigidbody2D& rb) {
    GameObject& object = rb.gameObject();
    PhysicsBody* existing = FindBody(object);
    if (existing && existing->rb && existing->rb != &rb) {
        LogError("'{}' has two Rigidbody2D components; the later one is ignored", object.name());
        return;
    }
    PhysicsBody& body = existing ? *existing : BodyFor(object);
    body.rb = &rb;
    rb.body_ = &body;
    rb.world_ = this;
    ApplyBodySettings(body);
}

void PhysicsWorld::RemoveRigidbody(Rigidbody2D& rb) {
    PhysicsBody* body = rb.body_;
    if (!body) return;
    rb.velocity_ = rb.velocity();
    rb.angularVelocity_ = rb.angularVelocity();
    body->rb = nullptr;
    rb.body_ = nullptr;
    rb.world_ = nullptr;
    if (body->colliders.empty()) {
        DropBodyIfEmpty(*body);
        return;
    }
    ApplyBodySettings(*body);
    // The colliders stay, but as static ones: their pairs no longer qualify by this body.
}

// ---- colliders ----------------------------------------------------------------------------------

void PhysicsWorld::CreateFixture(Collider2D& c, PhysicsBody& body) {
    const Vec2 s = body.scale;
    const Vec2 centre{c.offset_.x * s.x, c.offset_.y * s.y};
    const Collider2D::Shape local = c.LocalShape();
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef def;
    if (local.kind == Collider2D::Shape::Kind::Circle) {
        circle.m_p.Set(centre.x, centre.y);
        circle.m_radius = std::fabs(local.radius) * std::max(std::fabs(s.x), std::fabs(s.y));
        def.shape = &circle;
    } else {
        float hx = std::max(std::fabs(local.size.x * s.x) * 0.5f, kMinHalfExtent);
        float hy = std::max(std::fabs(local.size.y * s.y) * 0.5f, kMinHalfExtent);
        box.SetAsBox(hx, hy, {centre.x, centre.y}, 0);
        def.shape = &box;
    }
    def.density = 1;
    def.friction = 0.4f;
    def.restitution = 0;
    def.isSensor = c.isTrigger_;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    c.filteredLayer_ = c.gameObject().layer();
    if (c.filteredLayer_ != body.syncedLayer) {
        body.syncedLayer = -1;  // the next sync looks
        rt_.MarkBodyMoved(*body.object);
    }
    c.builtScale_ = s;
    c.searchStale_ = true;
    QueueSearch(body);
    c.fixture_ = body.body->CreateFixture(&def);
}

void PhysicsWorld::DestroyFixture(Collider2D& c) {
    if (c.fixture_ && c.body_) c.body_->body->DestroyFixture(c.fixture_);
    c.fixture_ = nullptr;
}

void PhysicsWorld::AddCollider(Collider2D& c) {
    if (c.body_) return;
    if (c.serial_ == 0) c.serial_ = NextColliderSerial();
    PhysicsBody& body = BodyFor(c.gameObject());
    body.colliders.push_back(&c);
    c.body_ = &body;
    c.world_ = this;
    ++c.attachCount_;
    CreateFixture(c, body);
    auto at = std::lower_bound(colliders_.begin(), colliders_.end(), c.serial_,
                               [](const Collider2D* x, std::uint32_t s) { return x->serial_ < s; });
    colliders_.insert(at, &c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    PhysicsBody* body = c.body_;
    if (!body) return;
    DestroyFixture(c);
    std::erase(body->colliders, &c);
    c.body_ = nullptr;
    c.world_ = nullptr;
    std::erase(colliders_, &c);
    // Coming back later, while still touching, is a new contact.
    std::erase_if(pairs_, [&](const Pair& p) { return p.lo == &c || p.hi == &c; });
    DropBodyIfEmpty(*body);
}

void PhysicsWorld::RebuildCollider(Collider2D& c) {
    if (!c.body_) return;
    DestroyFixture(c);
    CreateFixture(c, *c.body_);
}

// ---- step ---------------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms() {
    bool refilterAll = false;
    if (layers_.matrixVersion() != matrixVersion_) {
        matrixVersion_ = layers_.matrixVersion();
        refilterAll = true;
    }
    // Only the bodies whose objects moved or changed layer since the last sync can differ from
    // their objects: the crowd resting against the walls is never visited. The turrets ask a
    // query each, and most find nothing listed.
    if (!refilterAll && !rt_.anyBodyMoved()) return;
    rt_.TakeMovedBodies(movedObjects_);
    // In the order the bodies were made, the order of the world's list of bodies: Box2D hears of
    // the moves in that order.
    if (movedObjects_.size() > 1)
        std::sort(movedObjects_.begin(), movedObjects_.end(),
                  [](const GameObject* x, const GameObject* y) {
                      return x->physicsBody()->order < y->physicsBody()->order;
                  });
    bool layerMoved = false;
    for (GameObject* moved : movedObjects_) {
        PhysicsBody& b = *moved->physicsBody();
        const GameObject& object = *b.object;
        // A body's colliders are all on its object: one look at its layer covers them.
        if (object.layer() != b.syncedLayer) {
            b.syncedLayer = object.layer();
            layerMoved = true;
        }
        // Listed for its layer alone, or moved and back: nothing to compare.
        const std::uint64_t stamp = object.transform().worldStamp();
        if (stamp == b.worldStamp) continue;
        b.worldStamp = stamp;
        Pose pose = ReadPose(object);
        if (pose.pos != b.pos || pose.angleDeg != b.angleDeg) {
            b.body->SetTransform({pose.pos.x, pose.pos.y}, pose.angleDeg * kDeg2Rad);
            QueueSearch(b);
            b.pos = pose.pos;
            b.angleDeg = pose.angleDeg;
            b.b2Pos = b.body->GetPosition();
            b.b2Angle = b.body->GetAngle();
        }
        if (pose.scale != b.scale) {
            b.scale = pose.scale;
            for (Collider2D* c : b.colliders)
                RebuildCollider(*c);
        }
    }
    movedObjects_.clear();
    if (!layerMoved && !refilterAll) return;
    // In collider order, which is the order Box2D pairs up the touched proxies in.
    for (Collider2D* c : colliders_) {
        int layer = c->gameObject().layer();
        if (layer != c->filteredLayer_ || refilterAll) {
            c->filteredLayer_ = layer;
            c->fixture_->Refilter();
            c->searchStale_ = true;
            QueueSearch(*c->body_);
        }
    }
}

void PhysicsWorld::WriteBack() {
    for (auto& rec : bodies_) {
        PhysicsBody& b = *rec;
        if (!b.rb || b.rb->type_ == RigidbodyType2D::Static || !b.body->IsEnabled()) continue;
        const b2Vec2 p = b.body->GetPosition();
        const float a = b.body->GetAngle();
        if (p == b.b2Pos && a == b.b2Angle) continue;
        Transform& t = b.object->transform();
        if (p != b.b2Pos) t.SetPosition({p.x, p.y, t.position().z});
        if (a != b.b2Angle) {
            Vec3 e = t.eulerAngles();
            t.SetEulerAngles({e.x, e.y, a * kRad2Deg});
        }
        b.pos = t.position().xy();
        b.angleDeg = t.rotationZ();
        b.b2Pos = p;
        b.b2Angle = a;
    }
}

namespace {

bool SamePose(const b2Transform& a, const b2Transform& b) {
    // Bit for bit: the verdicts are kept only for exactly the pose they were made at.
    return std::memcmp(&a, &b, sizeof(b2Transform)) == 0;
}

}  // namespace

// Whether two shapes touch depends on nothing but their fixtures and their bodies' poses, so a
// pair of colliders neither of which changed since the last search keeps its verdict: the crowd
// resting against the walls is searched again only where something moved. Only the colliders
// that changed ask the broad-phase tree for their neighbours. After a step that did not solve, a
// body's pose can only have changed where the sync set it, so only the bodies queued since the
// last search are looked at; after a solved step, every body is.
void PhysicsWorld::FindTouchingPairs() {
    changedColliders_.clear();
    auto judge = [&](PhysicsBody& b) {
        const b2Transform& pose = b.body->GetTransform();
        const bool moved = b.searchStale || !SamePose(pose, b.searchedPose);
        b.searchedPose = pose;
        b.searchStale = false;
        for (Collider2D* c : b.colliders) {
            if (moved || c->searchStale_) {
                c->changedSinceSearch_ = true;
                changedColliders_.push_back(c);
            }
            c->searchStale_ = false;
        }
    };
    for (PhysicsBody* b : searchQueue_) {
        if (!b->searchQueued) continue;  // queued twice, or judged already
        b->searchQueued = false;
        if (b->body && !searchAll_) judge(*b);
    }
    searchQueue_.clear();
    if (searchAll_) {
        for (auto& rec : bodies_)
            judge(*rec);
        searchAll_ = false;
    }
    begins_.clear();
    if (changedColliders_.empty()) return;
    auto changed = [](const Collider2D* c) { return c->changedSinceSearch_; };

    newPairs_.clear();
    for (Collider2D* c : changedColliders_) {
        const PhysicsBody& body = *c->body_;
        if (!body.body->IsEnabled()) continue;
        const b2Shape& shape = *c->fixture_->GetShape();
        const b2Transform& xf = body.body->GetTransform();
        b2AABB box;
        shape.ComputeAABB(&box, xf, 0);
        QueryTree(*world_, box, [&](b2Fixture* f) {
            Collider2D* o = ColliderOf(f);
            if (o->body_ == &body) return;
            const bool bodyHere = body.rb != nullptr, bodyThere = o->body_->rb != nullptr;
            if (!bodyHere && !bodyThere) return;
            // Both changed: the pair is found from the earlier collider.
            if (changed(o) && o->serial_ < c->serial_) return;
            if (!layers_.LayersCollide(c->filteredLayer_, o->filteredLayer_)) return;
            auto [lo, hi] = c->serial_ < o->serial_ ? std::pair{c, o} : std::pair{o, c};
            // The shapes go to the test in one order whichever side found the pair: a rigidbody's
            // first, the earlier collider's when both have one.
            const Collider2D* first = bodyHere && bodyThere ? lo : bodyHere ? c : o;
            const Collider2D* second = first == c ? o : c;
            if (!TouchOverlap(*first->fixture_->GetShape(), first->body_->body->GetTransform(),
                              *second->fixture_->GetShape(), second->body_->body->GetTransform()))
                return;
            newPairs_.push_back({PairKey(c->serial_, o->serial_), lo, hi});
        });
    }
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(newPairs_.begin(), newPairs_.end(), byKey);

    // The old pairs of the changed colliders, found by the serials in their keys against a mark
    // per serial, so that the crowd's colliders need not be visited.
    if (changedBySerial_.size() <= serial_) changedBySerial_.resize(serial_ + 1, 0);
    for (const Collider2D* c : changedColliders_)
        changedBySerial_[c->serial_] = 1;
    droppedKeys_.clear();
    for (const Pair& p : pairs_)
        if (changedBySerial_[static_cast<std::uint32_t>(p.key >> 32)] |
            changedBySerial_[static_cast<std::uint32_t>(p.key)])
            droppedKeys_.push_back(p.key);
    for (Collider2D* c : changedColliders_) {
        c->changedSinceSearch_ = false;
        changedBySerial_[c->serial_] = 0;
    }

    // Both lists are in key order. A new pair that was not an old one has just begun; the others
    // are the old ones found again.
    bool same = droppedKeys_.size() == newPairs_.size();
    auto dropped = droppedKeys_.begin();
    for (const Pair& p : newPairs_) {
        while (dropped != droppedKeys_.end() && *dropped < p.key)
            ++dropped;
        if (dropped == droppedKeys_.end() || *dropped != p.key) {
            begins_.push_back({p.lo, p.hi, p.lo->attachCount_, p.hi->attachCount_});
            same = false;
        }
    }
    // The changed colliders touch what they touched: the crowd at rest, most steps.
    if (same) return;
    // Kept pairs and new ones in one pass, both in key order; they share no pair.
    mergedPairs_.clear();
    auto fresh = newPairs_.begin();
    dropped = droppedKeys_.begin();
    for (const Pair& p : pairs_) {
        if (dropped != droppedKeys_.end() && *dropped == p.key) {
            ++dropped;
            continue;
        }
        while (fresh != newPairs_.end() && fresh->key < p.key)
            mergedPairs_.push_back(*fresh++);
        mergedPairs_.push_back(p);
    }
    mergedPairs_.insert(mergedPairs_.end(), fresh, newPairs_.end());
    pairs_.swap(mergedPairs_);
}

namespace {

bool CanReceive(const Collider2D& c, std::uint32_t attach) {
    const GameObject& o = c.gameObject();
    return c.inWorld() && c.attachCount() == attach && o.activeInHierarchy() && !o.pendingDestroy();
}

void Notify(Collider2D& self, std::uint32_t attach, Collider2D& other, bool trigger) {
    GameObject& object = self.gameObject();
    // Components added by a callback hear of the next contact, not this one.
    const std::size_t count = object.components().size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!CanReceive(self, attach)) return;
        Component& comp = *object.components()[i];
        if (trigger)
            comp.OnTriggerEnter2D(other);
        else
            comp.OnCollisionEnter2D(Collision2D{&other, &self});
    }
}

}  // namespace

void PhysicsWorld::Deliver() {
    if (begins_.empty()) return;
    // A callback may run queries or add colliders; deliver from a list of our own.
    delivering_.clear();
    delivering_.swap(begins_);
    for (const Begin& e : delivering_) {
        const bool trigger = e.a->isTrigger() || e.b->isTrigger();
        // The other side may have been destroyed or deactivated by an earlier callback and still
        // be named; one that has re-entered the world since is another life of the object.
        if (e.b->attachCount() == e.attachB && CanReceive(*e.a, e.attachA))
            Notify(*e.a, e.attachA, *e.b, trigger);
        if (e.a->attachCount() == e.attachA && CanReceive(*e.b, e.attachB))
            Notify(*e.b, e.attachB, *e.a, trigger);
    }
    delivering_.clear();
}

// What a full step would do when no body can move, less the solving. Box2D's contacts need a
// dynamic body, so there are none, and pairing up the proxies finds none; but it must still happen,
// and Box2D's flag of new contacts must be cleared, or the next solved step would pair up at its
// start proxies a solving world pairs up at its end. Only a step clears that flag: one of no time
// does nothing else (forces are left alone: nothing pushes a body that cannot move). The solver
// would have rewritten each kinematic body's pose to the same numbers, at most turning a zero's
// sign, which no comparison and no later step tells apart.
void PhysicsWorld::StepWithoutSolving() {
    world_->SetAutoClearForces(false);
    world_->Step(0, 8, 3);
    world_->SetAutoClearForces(true);
    // The proxies touched without that flag (a changed filter or body type) are paired up too.
    // The manager is the world's own, not a constant; Box2D merely hands it out read-only.
    const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
}

void PhysicsWorld::Simulate(float dt) {
    if (dt <= 0) return;
    SyncTransforms();
    const bool still = movers_ == 0;
    lastStepSolved_ = !(still && stillLastStep_ && skipStillSteps_);
    stillLastStep_ = still;
    if (lastStepSolved_) {
        world_->Step(dt, 8, 3);
        searchAll_ = true;  // any body may have moved
        WriteBack();
    } else {
        StepWithoutSolving();  // nothing moved: nothing to write back
    }
    // Colliders on children of a body that just moved follow it before contacts are looked for.
    SyncTransforms();
    FindTouchingPairs();
    Deliver();
}

// ---- queries ------------------------------------------------------------------------------------

template <class Test>
void PhysicsWorld::Query(Vec2 lo, Vec2 hi, std::uint32_t layerMask, Test&& test,
                         std::vector<Collider2D*>& out) {
    out.clear();
    SyncTransforms();
    b2AABB box;
    box.lowerBound.Set(lo.x, lo.y);
    box.upperBound.Set(hi.x, hi.y);
    QueryTree(*world_, box, [&](b2Fixture* f) {
        Collider2D* c = ColliderOf(f);
        if (((layerMask >> c->gameObject().layer()) & 1u) == 0) return;
        if (test(*f)) out.push_back(c);
    });
    std::sort(out.begin(), out.end(),
              [](const Collider2D* x, const Collider2D* y) { return x->serial_ < y->serial_; });
}

void PhysicsWorld::OverlapCircleAll(Vec2 centre, float radius, std::uint32_t layerMask,
                                    std::vector<Collider2D*>& out) {
    radius = std::max(radius, 0.0f);
    b2CircleShape probe;
    probe.m_radius = radius;
    b2Transform at;
    at.Set({centre.x, centre.y}, 0);
    Query(
        centre - Vec2{radius, radius}, centre + Vec2{radius, radius}, layerMask,
        [&](const b2Fixture& f) { return ExactOverlap(f, probe, at); }, out);
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 centre, float radius,
                                                        std::uint32_t layerMask) {
    std::vector<Collider2D*> out;
    OverlapCircleAll(centre, radius, layerMask, out);
    return out;
}

void PhysicsWorld::OverlapPointAll(Vec2 point, std::uint32_t layerMask,
                                   std::vector<Collider2D*>& out) {
    const b2Vec2 p{point.x, point.y};
    Query(
        point, point, layerMask, [&](const b2Fixture& f) { return f.TestPoint(p); }, out);
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 point, std::uint32_t layerMask) {
    std::vector<Collider2D*> out;
    OverlapPointAll(point, layerMask, out);
    return out;
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 point, std::uint32_t layerMask) {
    std::vector<Collider2D*> out;
    OverlapPointAll(point, layerMask, out);
    return out.empty() ? nullptr : out.front();
}

}  // namespace Engine
