// Tween shortcuts on transforms: move, scale, rotate, punch and shake. The transform is the
// target (kill or complete them with DOKill / DOComplete on the same transform) and the tween ends
// silently with its object. Components of other subsystems add their own shortcuts the same way,
// on TweenManager::To (see tween_manager.h).
#pragma once

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"

namespace Engine {

class TweenManager;
TweenManager& TweensOf(Transform& t);

// World position.
Tween DOMove(Transform& t, Vec3 to, float duration);
Tween DOMoveX(Transform& t, float to, float duration);
Tween DOMoveY(Transform& t, float to, float duration);
// Position relative to the parent.
Tween DOLocalMove(Transform& t, Vec3 to, float duration);
Tween DOLocalMoveX(Transform& t, float to, float duration);
Tween DOLocalMoveY(Transform& t, float to, float duration);
// Local scale.
Tween DOScale(Transform& t, float to, float duration);
Tween DOScale(Transform& t, Vec3 to, float duration);
// Euler angles in degrees, world or local.
Tween DORotate(Transform& t, Vec3 to, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& t, Vec3 to, float duration, RotateMode mode = RotateMode::Fast);

// Knocks and springs back to where it was (local position, local angles, local scale).
Tween DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1);
Tween DOPunchRotation(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                      float elasticity = 1);
Tween DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                   float elasticity = 1);
// Random jolts that end where they started. A single strength applies to every axis; rotation
// takes a vector, since turning about x or y squashes a flat picture.
Tween DOShakePosition(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tween DOShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tween DOShakeRotation(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tween DOShakeScale(Transform& t, float duration, Vec3 strength, int vibrato = 10,
                   float randomness = 90, bool fadeOut = true);
Tween DOShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10,
                   float randomness = 90, bool fadeOut = true);

// Every tween on this transform: killed (optionally completed first), or completed.
int DOKill(Transform& t, bool complete = false);
int DOComplete(Transform& t);

}  // namespace Engine
