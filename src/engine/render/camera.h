// The world camera: orthographic, looking down -z at the xy plane, centred on its object's
// position. Screen coordinates here are reference-canvas pixels (the runtime's canvas(), origin top
// left); the back end maps window pixels to the reference canvas before anything reaches the game.
// The camera's height fills the canvas height.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace Engine {

class Camera : public Component {
  public:
    float orthographicSize = 5.0f;  // half the visible height, in world units
    Color backgroundColor = Color::FromRgb(0x2a3b2f);

    float PixelsPerUnit() const;
    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;

    void OnEnable() override;
    void OnDisable() override;
};

// The camera the battle is seen through (the most recently enabled one), or null.
Camera* MainCamera(Runtime& rt);

}  // namespace Engine
