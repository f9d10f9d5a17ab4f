// The one set of constructors every scene builder uses: interface nodes, images, labels and
// buttons; world nodes, sprites and one-shot particle bursts. Each takes a settings struct with
// named fields and defaults, so a call reads
//     Kit::UiNode(rt, "MoneyBar", &canvas, {.size = {340, 96}, .pos = {200, -70}})
// and a value can never slide into its neighbour's place when a call is copied between files.
//
// Interface positions are canvas pixels (origin bottom left, y up) of the game's reference canvas
// (GameConfig::kReferenceCanvas), relative to the anchor in the parent.
#pragma once

#include <string>

#include "core/game_config.h"
#include "engine/core/math.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace Engine {
class Button;
class GameObject;
class ParticleSystem;
class RectTransform;
class Runtime;
class SpriteRenderer;
}  // namespace Engine

namespace Ostmere::Kit {

constexpr Engine::Vec2 kCentre{0.5f, 0.5f};
constexpr Engine::Vec2 kBottomLeft{0, 0}, kBottom{0.5f, 0};
constexpr Engine::Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};

// A canvas y given as a height measured from the top of the screen.
constexpr float FromTop(float screenY) {
    return GameConfig::kReferenceCanvas.y - screenY;
}

// ---- interface ----

// A fixed-size element: both anchors at `anchor`, its pivot `pos` away from them.
struct RectDef {
    Engine::Vec2 size{0, 0};
    Engine::Vec2 pos{0, 0};
    Engine::Vec2 anchor = kCentre;
    Engine::Vec2 pivot = kCentre;
};
Engine::GameObject& UiNode(Engine::Runtime& rt, const std::string& name, Engine::GameObject* parent,
                           const RectDef& rect);
// The rectangle alone, for an object that exists already (a template's root).
Engine::RectTransform& AddRect(Engine::GameObject& obj, const RectDef& rect);
// An element that fills its parent.
Engine::GameObject& UiFill(Engine::Runtime& rt, const std::string& name,
                           Engine::GameObject* parent);

struct ImageDef {
    std::string sprite{};  // empty: a plain rectangle in `color`
    Engine::Color color = Engine::Color::White();
    bool raycast = false;
    // Drawings keep their proportions unless stretched on purpose; this also holds for a sprite
    // given later (a portrait filled in at run time).
    bool preserveAspect = true;
    Engine::Image::Type type = Engine::Image::Type::Simple;
};
Engine::Image& AddImage(Engine::GameObject& obj, const ImageDef& def);

// The game's label look: bold, one line, centred, with a dark outline.
constexpr Engine::Color kLabelOutline{0.1f, 0.12f, 0.2f, 1};
struct LabelDef {
    std::string text{};
    float fontSize = 36;
    Engine::Color color = Engine::Color::White();
    Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter;
    float outlineWidth = 3;
    Engine::Color outlineColor = kLabelOutline;
};
Engine::Text& AddLabel(Engine::GameObject& obj, const LabelDef& def);

// An image that takes the pointer, stretched to its rectangle, and a Button that tints it.
struct ButtonDef {
    std::string sprite{};
    Engine::Color color = Engine::Color::White();
    Engine::Image::Type type = Engine::Image::Type::Simple;
};
Engine::Button& AddButton(Engine::GameObject& obj, const ButtonDef& def);

// ---- world ----

// A plain object at a local position.
Engine::GameObject& WorldNode(Engine::Runtime& rt, const std::string& name,
                              Engine::GameObject* parent, Engine::Vec3 at = {});

struct SpriteDef {
    std::string sprite{};
    Engine::Vec2 size{1, 1};  // world units
    int sortingOrder = 0;
    Engine::Vec2 pivot = kCentre;
};
Engine::SpriteRenderer& AddSprite(Engine::GameObject& obj, const SpriteDef& def);

// One burst of `count` particles at the start of the effect. Each particle's life, speed and size
// lie between the given value times its minimum share and the value itself.
struct BurstDef {
    std::string sprite{};
    int count = 10;
    float life = 1;   // seconds
    float speed = 2;  // world units per second
    float size = 0.25f;
    float lifeMinShare = 0.6f;
    float speedMinShare = 0.5f;
    float sizeMinShare = 0.7f;
    float duration = 1;  // seconds of emission
    bool playOnAwake = true;
    int sortingOrder = 50;
};
Engine::ParticleSystem& AddBurst(Engine::GameObject& obj, const BurstDef& def);

}  // namespace Ostmere::Kit
