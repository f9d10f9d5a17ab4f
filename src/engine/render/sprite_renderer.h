// A sprite drawn in the world under the camera. The sprite is a key into the art manifest
// (assets/manifest.json), rasterised by the back end at the size it is shown.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

class SpriteRenderer : public Component {
  public:
    static constexpr bool kDrawnInWorld = true;
    std::string sprite;            // art key, e.g. "Tower_Lv3"; empty draws nothing
    Color color = Color::White();  // tint; components above 1 brighten (clamped when drawn)
    Vec2 size{1, 1};               // shown size in world units at scale 1
    Vec2 pivot{0.5f, 0.5f};        // 0..1 within the sprite
    bool flipX = false;
    bool flipY = false;
    int sortingOrder =
        0;  // higher draws later (on top); ties by y (lower y in front), then creation
};

// Text shown in the world (floating damage and coin numbers, labels on turrets).
class WorldText : public Component {
  public:
    static constexpr bool kDrawnInWorld = true;
    std::string text;
    Color color = Color::White();
    float fontSize = 0.4f;  // cap height in world units
    bool bold = true;
    Color outline = Color(0, 0, 0, 0.8f);
    int sortingOrder = 100;
};

}  // namespace Engine
