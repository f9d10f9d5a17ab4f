#include "engine/tween/transform_tweens.h"

#include "engine/core/runtime.h"
#include "engine/tween/tween_manager.h"

namespace Engine {

TweenManager& TweensOf(Transform& t) {
    return t.gameObject().runtime().Get<TweenManager>();
}

namespace {

// Getter and setter pairs; each captures only the transform.
auto GetPosition(Transform* t) {
    return [t] { return t->position(); };
}
auto SetPosition(Transform* t) {
    return [t](Vec3 v) { t->SetPosition(v); };
}
auto GetLocalPosition(Transform* t) {
    return [t] { return t->localPosition(); };
}
auto SetLocalPosition(Transform* t) {
    return [t](Vec3 v) { t->SetLocalPosition(v); };
}
auto GetLocalScale(Transform* t) {
    return [t] { return t->localScale(); };
}
auto SetLocalScale(Transform* t) {
    return [t](Vec3 v) { t->SetLocalScale(v); };
}
auto GetLocalAngles(Transform* t) {
    return [t] { return t->localEulerAngles(); };
}
auto SetLocalAngles(Transform* t) {
    return [t](Vec3 v) { t->SetLocalEulerAngles(v); };
}

}  // namespace

Tween DOMove(Transform& t, Vec3 to, float duration) {
    return TweensOf(t).To(t, GetPosition(&t), SetPosition(&t), to, duration);
}
Tween DOMoveX(Transform& t, float to, float duration) {
    Transform* p = &t;
    return TweensOf(t).To(
        t, [p] { return p->position().x; },
        [p](float x) {
            Vec3 v = p->position();
            v.x = x;
            p->SetPosition(v);
        },
        to, duration);
}
Tween DOMoveY(Transform& t, float to, float duration) {
    Transform* p = &t;
    return TweensOf(t).To(
        t, [p] { return p->position().y; },
        [p](float y) {
            Vec3 v = p->position();
            v.y = y;
            p->SetPosition(v);
        },
        to, duration);
}
Tween DOLocalMove(Transform& t, Vec3 to, float duration) {
    return TweensOf(t).To(t, GetLocalPosition(&t), SetLocalPosition(&t), to, duration);
}
Tween DOLocalMoveX(Transform& t, float to, float duration) {
    Transform* p = &t;
    return TweensOf(t).To(
        t, [p] { return p->localPosition().x; },
        [p](float x) {
            Vec3 v = p->localPosition();
            v.x = x;
            p->SetLocalPosition(v);
        },
        to, duration);
}
Tween DOLocalMoveY(Transform& t, float to, float duration) {
    Transform* p = &t;
    return TweensOf(t).To(
        t, [p] { return p->localPosition().y; },
        [p](float y) {
            Vec3 v = p->localPosition();
            v.y = y;
            p->SetLocalPosition(v);
        },
        to, duration);
}
Tween DOScale(Transform& t, float to, float duration) {
    return DOScale(t, Vec3{to, to, to}, duration);
}
Tween DOScale(Transform& t, Vec3 to, float duration) {
    return TweensOf(t).To(t, GetLocalScale(&t), SetLocalScale(&t), to, duration);
}
Tween DORotate(Transform& t, Vec3 to, float duration, RotateMode mode) {
    Transform* p = &t;
    return TweensOf(t).ToAngles(
        t, [p] { return p->eulerAngles(); }, [p](Vec3 v) { p->SetEulerAngles(v); }, to, duration,
        mode);
}
Tween DOLocalRotate(Transform& t, Vec3 to, float duration, RotateMode mode) {
    return TweensOf(t).ToAngles(t, GetLocalAngles(&t), SetLocalAngles(&t), to, duration, mode);
}

Tween DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return TweensOf(t).Punch(t, GetLocalPosition(&t), SetLocalPosition(&t), punch, duration,
                             vibrato, elasticity);
}
Tween DOPunchRotation(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return TweensOf(t).Punch(t, GetLocalAngles(&t), SetLocalAngles(&t), punch, duration, vibrato,
                             elasticity);
}
Tween DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return TweensOf(t).Punch(t, GetLocalScale(&t), SetLocalScale(&t), punch, duration, vibrato,
                             elasticity);
}

Tween DOShakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    return TweensOf(t).Shake(t, GetLocalPosition(&t), SetLocalPosition(&t), strength, duration,
                             vibrato, randomness, fadeOut);
}
Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    return DOShakePosition(t, duration, Vec3{strength, strength, strength}, vibrato, randomness,
                           fadeOut);
}
Tween DOShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    return TweensOf(t).Shake(t, GetLocalAngles(&t), SetLocalAngles(&t), strength, duration, vibrato,
                             randomness, fadeOut);
}
Tween DOShakeScale(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                   bool fadeOut) {
    return TweensOf(t).Shake(t, GetLocalScale(&t), SetLocalScale(&t), strength, duration, vibrato,
                             randomness, fadeOut);
}
Tween DOShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                   bool fadeOut) {
    return DOShakeScale(t, duration, Vec3{strength, strength, strength}, vibrato, randomness,
                        fadeOut);
}

int DOKill(Transform& t, bool complete) {
    return TweensOf(t).KillTarget(&t, complete);
}
int DOComplete(Transform& t) {
    return TweensOf(t).CompleteTarget(&t);
}

}  // namespace Engine
