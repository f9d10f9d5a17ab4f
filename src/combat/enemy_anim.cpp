/*
 * Moves the parts of enemy models with tweens: endless loops for walking and a chain of short
 * tweens for an attack. Each attack first resets its own pose, stores the callback under a fresh
 * attempt number, and lets the last tween of the chain deliver that number. A number that is out
 * of date delivers nothing, which is how a cancelled blow stays silent. Walks kill the old leg or
 * body loops before starting new ones, since two loops on one part would fight over it. Model
 * parts are optional, so the helpers accept a null transform.
 */
#include "combat/enemy_anim.h"

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"

namespace Ostmere {

namespace {

using Engine::Ease;
using Engine::LoopType;

void SetAngle(Engine::Transform* t, float z) {
    if (t) t->SetLocalEulerAngles({0, 0, z});
}
void SetY(Engine::Transform* t, float y) {
    if (!t) return;
    Engine::Vec3 p = t->localPosition();
    p.y = y;
    t->SetLocalPosition(p);
}
void Kill(Engine::Transform* t) {
    if (t) Engine::DOKill(*t);
}
Engine::Tween Rotate(Engine::Transform& t, float z, float duration) {
    return Engine::DOLocalRotate(t, {0, 0, z}, duration);
}
void SwingForever(Engine::Transform* t, float z, float duration) {
    if (t) Rotate(*t, z, duration).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
}
void BobForever(Engine::Transform* t, float y, float duration) {
    if (t) Engine::DOLocalMoveY(*t, y, duration).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace

// Turns an unset or vanished node into null, which the helpers above take as nothing to do.
Engine::Transform* EnemyAnim::T(const Node& n) {
    Engine::GameObject* o = n.Get();
    return o ? &o->transform() : nullptr;
}

void EnemyAnim::Arm(AttackedCallback cb) {
    ++attempt_;
    pending_ = std::move(cb);
}

void EnemyAnim::Land(unsigned attempt) {
    // Drops a blow whose attack was cancelled or replaced. If attempt_ was 4, an attack resets to
    // 5 and arms 6, so a late tween still holding 4 fails here.
    if (attempt != attempt_ || !pending_) return;
    // The callback is moved out and the slot cleared before the call, so a callback that starts a
    // new attack can arm its own blow without having it wiped afterwards.
    AttackedCallback cb = std::move(pending_);
    pending_ = nullptr;
    cb();
}

void EnemyAnim::SwingReset(const Node& body, const Node& hand) {
    // Disarming only raises the number; the old callback stays in pending_ until the next Arm
    // replaces it, unable to fire because its number no longer matches.
    Disarm();
    Kill(T(hand));
    SetAngle(T(hand), 0);
    SetAngle(T(body), 0);
}

void EnemyAnim::SwingAttack(const Node& body, const Node& hand, float up, float down,
                            AttackedCallback cb) {
    // This virtual call runs the model's own reset, which also raises the attempt number. It has
    // to come before Arm, or it would cancel the blow just armed.
    AttackComplete();
    Arm(std::move(cb));
    const unsigned n = attempt();
    if (Engine::Transform* b = T(body))
        Rotate(*b, 7.5f, 0.2f).OnComplete([b] { Rotate(*b, 0, 0.3f); });
    Engine::Transform* h = T(hand);
    if (!h) {
        Land(n);  // a model without a weapon hand still strikes
        return;
    }
    // The hand rises for 0.2 s and chops for 0.15 s, and the blow lands as the chop ends. The
    // return of 0.2 s is for show only and delays nothing.
    Rotate(*h, up, 0.2f).OnComplete([this, h, down, n] {
        Rotate(*h, down, 0.15f).SetEase(Ease::OutBounce).OnComplete([this, h, n] {
            Rotate(*h, 0, 0.2f);
            Land(n);
        });
    });
}

void EnemyAnim::BendReset(const Node& bodyHolder) {
    Disarm();
    Engine::Transform* t = T(bodyHolder);
    // Kill comes before the pose is restored, otherwise a running tween would write over it on its
    // next step.
    Kill(t);
    SetAngle(t, 0);
    if (t) t->SetLocalScale({1, 1, 1});
}

void EnemyAnim::BendAttack(const Node& bodyHolder, AttackedCallback cb) {
    AttackComplete();
    Arm(std::move(cb));
    const unsigned n = attempt();
    Engine::Transform* t = T(bodyHolder);
    // Without a holder the blow lands at once, inside the Attack call, so the caller must be ready
    // for the callback before Attack returns.
    if (!t) {
        Land(n);
        return;
    }
    Engine::DOScale(*t, Engine::Vec3{1, 1.2f, 1}, 0.3f).OnComplete([t] {
        Engine::DOScale(*t, Engine::Vec3{1, 1, 1}, 0.3f);
    });
    // The tip takes 0.3 s and the elastic return 0.4 s. The blow waits for the end of the return,
    // unlike the swing, which strikes before its hand goes back.
    Rotate(*t, 20, 0.3f).OnComplete([this, t, n] {
        Rotate(*t, 0, 0.4f).SetEase(Ease::OutElastic).OnComplete([this, n] { Land(n); });
    });
}

// ---- walking on two legs ----

void EnemyAnimTypeLeg::Awake() {
    // The rest heights are read before any walk moves the legs; all later bobbing is measured from
    // them, so a height taken mid-step would shift the walk for good.
    if (auto* l = T(leftLeg)) startPosY_LeftLeg = l->localPosition().y;
    if (auto* r = T(rightLeg)) startPosY_RightLeg = r->localPosition().y;
}

void EnemyAnimTypeLeg::ResetLegs() {
    Kill(T(leftLeg));
    Kill(T(rightLeg));
    SetY(T(leftLeg), startPosY_LeftLeg);
    SetY(T(rightLeg), startPosY_RightLeg);
}

void EnemyAnimTypeLeg::WalkLegs() {
    ResetLegs();
    // The legs start at opposite ends of the step: left at -15 on its rest height, right at 15 and
    // raised by 0.05. With equal durations they stay half a cycle apart, and a full cycle takes
    // 0.7 s.
    SetAngle(T(leftLeg), -15);
    SetAngle(T(rightLeg), 15);
    SetY(T(rightLeg), startPosY_RightLeg + 0.05f);
}

void EnemyAnimTypeLeg::Movement() {
    WalkLegs();
    SwingForever(T(rightHand), 15, 0.35f);
    SwingForever(T(leftLeg), 15, 0.35f);
    BobForever(T(leftLeg), startPosY_LeftLeg + 0.05f, 0.35f);
    SwingForever(T(leftHand), -15, 0.35f);
    SwingForever(T(rightLeg), -15, 0.35f);
    BobForever(T(rightLeg), startPosY_RightLeg, 0.35f);
}

void EnemyAnimTypeLeg::MovementComplete() {
    ResetLegs();
    SetAngle(T(leftLeg), 0);
    SetAngle(T(rightLeg), 0);
}

void EnemyAnimTypeLeg::Attack(AttackedCallback Attacked) {
    SwingAttack(body, leftHand, weaponUpRotate, weaponDownRotate, std::move(Attacked));
}

void EnemyAnimTypeLeg::AttackComplete() {
    SwingReset(body, leftHand);
}

// ---- Jim: wheels for legs ----

void EnemyAnimJim::Movement() {
    Kill(T(leftLeg));
    Kill(T(rightLeg));
    SwingForever(T(rightHand), 15, 0.35f);
    // A full turn of -360 in 0.5 s ends in the same pose it began, so restarting the loop shows no
    // jump. The rest heights are not used here, which is why this model's Awake can be empty.
    for (Engine::Transform* leg : {T(leftLeg), T(rightLeg)})
        if (leg)
            Engine::DOLocalRotate(*leg, {0, 0, -360}, 0.5f, Engine::RotateMode::FastBeyond360)
                .SetEase(Ease::Linear)
                .SetLoops(-1, LoopType::Restart);
}

void EnemyAnimJim::MovementComplete() {
    Kill(T(leftLeg));
    Kill(T(rightLeg));
    SetAngle(T(leftLeg), 0);
    SetAngle(T(rightLeg), 0);
}

// ---- the bird: legs without hands ----

void EnemyAnimPinkBird::Awake() {
    if (auto* l = T(leftLeg)) startPosY_LeftLeg = l->localPosition().y;
    if (auto* r = T(rightLeg)) startPosY_RightLeg = r->localPosition().y;
}

void EnemyAnimPinkBird::ResetLegs() {
    Kill(T(leftLeg));
    Kill(T(rightLeg));
    SetY(T(leftLeg), startPosY_LeftLeg);
    SetY(T(rightLeg), startPosY_RightLeg);
}

void EnemyAnimPinkBird::Movement() {
    ResetLegs();
    SetAngle(T(leftLeg), -15);
    SetAngle(T(rightLeg), 15);
    SetY(T(rightLeg), startPosY_RightLeg + 0.05f);
    SwingForever(T(leftLeg), 15, 0.35f);
    BobForever(T(leftLeg), startPosY_LeftLeg + 0.05f, 0.35f);
    SwingForever(T(rightLeg), -15, 0.35f);
    BobForever(T(rightLeg), startPosY_RightLeg, 0.35f);
}

void EnemyAnimPinkBird::MovementComplete() {
    ResetLegs();
    SetAngle(T(leftLeg), 0);
    SetAngle(T(rightLeg), 0);
}

// ---- many legs ----

void EnemyAnimChoCho::Movement() {
    // Resetting first lets Movement be called twice in a row without stacking loops.
    MovementComplete();
    if (auto* b = T(body)) {
        SetAngle(b, -5);
        Rotate(*b, 5, 0.3f).SetLoops(-1, LoopType::Yoyo);
    }
    // Left legs swing between -20 and 0 while right legs swing between 0 and 20, all in 0.3 s, so
    // both sides turn the same way at the same time.
    for (const Node& n : leftLegs)
        if (auto* l = T(n)) {
            SetAngle(l, -20);
            Rotate(*l, 0, 0.3f).SetLoops(-1, LoopType::Yoyo);
        }
    for (const Node& n : rightLegs)
        if (auto* r = T(n)) {
            SetAngle(r, 0);
            Rotate(*r, 20, 0.3f).SetLoops(-1, LoopType::Yoyo);
        }
}

void EnemyAnimChoCho::MovementComplete() {
    Kill(T(body));
    SetAngle(T(body), 0);
    for (const auto* legs : {&leftLegs, &rightLegs})
        for (const Node& n : *legs) {
            Kill(T(n));
            SetAngle(T(n), 0);
        }
}

// ---- squash walk ----

void EnemyAnimSquash::Awake() {
    if (auto* s = T(shadow)) shadowPos = s->localPosition();
}

void EnemyAnimSquash::Movement() {
    MovementComplete();
    if (auto* b = T(body)) {
        b->SetLocalScale({1, 1, 1});
        // Body and shadow share duration and ease, so they breathe in step. By default the body
        // goes to 1.05 wide and 0.85 high while the shadow shrinks to 0.65.
        Engine::DOScale(*b, bodyMovementScale, 0.3f).SetEase(ease).SetLoops(-1, LoopType::Yoyo);
    }
    if (auto* s = T(shadow))
        Engine::DOScale(*s, shadowMovementScale, 0.3f).SetEase(ease).SetLoops(-1, LoopType::Yoyo);
}

void EnemyAnimSquash::MovementComplete() {
    for (Engine::Transform* t : {T(body), T(shadow)})
        if (t) {
            Engine::DOKill(*t);
            t->SetLocalScale({1, 1, 1});
        }
}

}  // namespace Ostmere
