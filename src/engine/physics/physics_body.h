// The record the physics world keeps for each object that has colliders or a rigidbody: one Box2D
// body, and the pose it was last synced at on both sides, so that a change on either side is seen.
#pragma once

#include <box2d/box2d.h>

#include <vector>

#include "engine/core/math.h"

namespace Engine {

class GameObject;
class Collider2D;
class Rigidbody2D;

struct PhysicsBody {
    GameObject* object = nullptr;
    // Rises with every body made: the world's list of bodies is in this order.
    std::uint64_t order = 0;
    b2Body* body = nullptr;
    Rigidbody2D* rb = nullptr;  // null: the implicit static body of plain colliders
    std::vector<Collider2D*> colliders;
    // The transform's world pose when last pushed into or pulled from Box2D.
    Vec2 pos{};
    float angleDeg = 0;
    Vec2 scale{1, 1};
    // Box2D's pose at that moment.
    b2Vec2 b2Pos{0, 0};
    float b2Angle = 0;
    // The layer every collider's filter was made from at the last sync, or -1.
    int syncedLayer = -1;
    // The transform's world stamp when its pose was last compared: 0 never matches a stamp.
    std::uint64_t worldStamp = 0;
    // Box2D's pose at the last contact search. A body whose pose is bit for bit the same, and
    // which nothing else touched (searchStale), keeps the verdicts of its resting pairs.
    b2Transform searchedPose{b2Vec2(0, 0), b2Rot(0)};
    bool searchStale = true;    // a new body, a changed type or rigidbody, (un)simulated
    bool searchQueued = false;  // waits in the world's list of bodies to judge at the next search
    // Enabled and dynamic, or kinematic with a velocity: a step could move it. Counted by the
    // world, which skips Box2D's solver while no body is so.
    bool mayMove = false;
};

}  // namespace Engine
