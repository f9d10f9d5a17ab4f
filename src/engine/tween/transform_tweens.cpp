/*
 * Starts tweens on a transform by forwarding each call to the TweenManager of the runtime that the
 * transform's object belongs to. A shortcut picks the channel to animate and the manager call that
 * suits it, and returns the resulting Tween; nothing is kept here. Overloads with a single number
 * widen it to a vector and go through the vector version. Killing and completing use the
 * transform's address as the target.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/core/runtime.h"
#include "engine/tween/tween_manager.h"

namespace Engine {

// Looked up afresh on each call through the owning game object, so the transform must belong to
// one that has a runtime.
TweenManager& TweensOf(Transform& t) {
    return t.gameObject().runtime().Get<TweenManager>();
}

using C = TransformChannel;

Tween DOMove(Transform& t, Vec3 to, float duration) {
    return TweensOf(t).To(t, C::Position, to, duration);
}
Tween DOMoveX(Transform& t, float to, float duration) {
    return TweensOf(t).To(t, C::PositionX, to, duration);
}
Tween DOMoveY(Transform& t, float to, float duration) {
    return TweensOf(t).To(t, C::PositionY, to, duration);
}
Tween DOLocalMove(Transform& t, Vec3 to, float duration) {
    return TweensOf(t).To(t, C::LocalPosition, to, duration);
}
Tween DOLocalMoveX(Transform& t, float to, float duration) {
    return TweensOf(t).To(t, C::LocalPositionX, to, duration);
}
Tween DOLocalMoveY(Transform& t, float to, float duration) {
    return TweensOf(t).To(t, C::LocalPositionY, to, duration);
}
// z is scaled along with x and y: a target of 2 becomes (2, 2, 2). The explicit Vec3 selects the
// other overload, so this does not call itself.
Tween DOScale(Transform& t, float to, float duration) {
    return DOScale(t, Vec3{to, to, to}, duration);
}
Tween DOScale(Transform& t, Vec3 to, float duration) {
    return TweensOf(t).To(t, C::LocalScale, to, duration);
}
// Angles go through ToAngles rather than To because the rotate mode has to travel with the target.
Tween DORotate(Transform& t, Vec3 to, float duration, RotateMode mode) {
    return TweensOf(t).ToAngles(t, C::Angles, to, duration, mode);
}
Tween DOLocalRotate(Transform& t, Vec3 to, float duration, RotateMode mode) {
    return TweensOf(t).ToAngles(t, C::LocalAngles, to, duration, mode);
}

// Punches and shakes act on the local channels, so the knock is measured in the parent's space,
// unlike DOMove.
Tween DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return TweensOf(t).Punch(t, C::LocalPosition, punch, duration, vibrato, elasticity);
}
Tween DOPunchRotation(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return TweensOf(t).Punch(t, C::LocalAngles, punch, duration, vibrato, elasticity);
}
Tween DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato, float elasticity) {
    return TweensOf(t).Punch(t, C::LocalScale, punch, duration, vibrato, elasticity);
}

// Duration comes before strength here, while the manager's Shake takes strength first.
Tween DOShakePosition(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    return TweensOf(t).Shake(t, C::LocalPosition, strength, duration, vibrato, randomness, fadeOut);
}
// Duration and strength are both plain floats side by side, so swapping them at a call still
// compiles.
Tween DOShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
    return DOShakePosition(t, duration, Vec3{strength, strength, strength}, vibrato, randomness,
                           fadeOut);
}
Tween DOShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                      bool fadeOut) {
    return TweensOf(t).Shake(t, C::LocalAngles, strength, duration, vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform& t, float duration, Vec3 strength, int vibrato, float randomness,
                   bool fadeOut) {
    return TweensOf(t).Shake(t, C::LocalScale, strength, duration, vibrato, randomness, fadeOut);
}
Tween DOShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                   bool fadeOut) {
    return DOShakeScale(t, duration, Vec3{strength, strength, strength}, vibrato, randomness,
                        fadeOut);
}

// Acts on the whole target, not on one channel: a move, a punch and a shake on the same transform
// are all reached. The manager's count is returned unchanged.
int DOKill(Transform& t, bool complete) {
    return TweensOf(t).KillTarget(&t, complete);
}
int DOComplete(Transform& t) {
    return TweensOf(t).CompleteTarget(&t);
}

}  // namespace Engine
