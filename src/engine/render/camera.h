// The world camera: orthographic, looking down -z at the xy plane, centred on its object's position.
// Screen coordinates here are reference-canvas pixels (1080 × 1920, origin top left); the back end
// maps window pixels to the reference canvas before anything reaches the game.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace Engine {

class Camera : public Component {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    float orthographicSize = 5.0f;  // half the visible height, in world units
    Color backgroundColor = Color::FromRgb(0x2a3b2f);

    float PixelsPerUnit() const { return kReferenceHeight / (2.0f * orthographicSize); }
    Vec3 ScreenToWorldPoint(Vec2 screen) const {
        Vec3 c = gameObject().transform().position();
        float ppu = PixelsPerUnit();
        return {c.x + (screen.x - kReferenceWidth / 2) / ppu,
                c.y - (screen.y - kReferenceHeight / 2) / ppu, 0};
    }
    Vec2 WorldToScreenPoint(Vec3 world) const {
        Vec3 c = gameObject().transform().position();
        float ppu = PixelsPerUnit();
        return {kReferenceWidth / 2 + (world.x - c.x) * ppu,
                kReferenceHeight / 2 - (world.y - c.y) * ppu};
    }

    void OnEnable() override;
    void OnDisable() override;
};

// The camera the battle is seen through (the most recently enabled one), or null.
Camera* MainCamera(Runtime& rt);

}  // namespace Engine
