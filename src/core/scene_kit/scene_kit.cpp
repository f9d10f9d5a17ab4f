/*
 * Builds scene objects from settings structs: the node functions create an object and place it,
 * the Add functions put a configured component on an existing one. Callers combine them, node
 * first, and get a reference back for whatever the struct does not cover. AddButton rests on
 * AddImage, and UiNode on AddRect.
 */
#include "core/scene_kit/scene_kit.h"

#include "engine/core/runtime.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace Ostmere::Kit {

Engine::GameObject& UiNode(Engine::Runtime& rt, const std::string& name, Engine::GameObject* parent,
                           const RectDef& rect) {
    auto& obj = rt.CreateObject(name, parent);
    obj.SetLayer(Engine::kUiLayer);
    AddRect(obj, rect);
    return obj;
}

// Leaves the object's layer alone, unlike UiNode, so the caller sets it where it matters.
Engine::RectTransform& AddRect(Engine::GameObject& obj, const RectDef& rect) {
    auto& r = obj.AddComponent<Engine::RectTransform>();
    r.Place(rect.anchor, rect.pivot, rect.size, rect.pos);
    return r;
}

Engine::GameObject& UiFill(Engine::Runtime& rt, const std::string& name,
                           Engine::GameObject* parent) {
    auto& obj = rt.CreateObject(name, parent);
    obj.SetLayer(Engine::kUiLayer);
    obj.AddComponent<Engine::RectTransform>().Stretch();
    return obj;
}

Engine::Image& AddImage(Engine::GameObject& obj, const ImageDef& def) {
    auto& img = obj.AddComponent<Engine::Image>();
    img.sprite = def.sprite;
    img.color = def.color;
    img.raycastTarget = def.raycast;
    img.preserveAspect = def.preserveAspect;
    img.type = def.type;
    return img;
}

Engine::Text& AddLabel(Engine::GameObject& obj, const LabelDef& def) {
    auto& t = obj.AddComponent<Engine::Text>();
    t.text = def.text;
    t.fontSize = def.fontSize;
    t.color = def.color;
    // Bold and single-line are fixed here, not in LabelDef; a label that must wrap changes the
    // returned Text.
    t.bold = true;
    t.wrap = false;
    t.alignment = def.alignment;
    t.outlineWidth = def.outlineWidth;
    t.outlineColor = def.outlineColor;
    return t;
}

Engine::Button& AddButton(Engine::GameObject& obj, const ButtonDef& def) {
    // ImageDef's defaults would ignore the pointer and keep the sprite's proportions; a button
    // needs both the other way round, to be hit and to fill its rectangle.
    auto& img = AddImage(obj, {.sprite = def.sprite,
                               .color = def.color,
                               .raycast = true,
                               .preserveAspect = false,
                               .type = def.type});
    auto& b = obj.AddComponent<Engine::Button>();
    b.targetGraphic = &img;
    return b;
}

Engine::GameObject& WorldNode(Engine::Runtime& rt, const std::string& name,
                              Engine::GameObject* parent, Engine::Vec3 at) {
    auto& o = rt.CreateObject(name, parent);
    o.transform().SetLocalPosition(at);
    return o;
}

Engine::SpriteRenderer& AddSprite(Engine::GameObject& obj, const SpriteDef& def) {
    auto& s = obj.AddComponent<Engine::SpriteRenderer>();
    s.sprite = def.sprite;
    s.size = def.size;
    s.sortingOrder = def.sortingOrder;
    s.pivot = def.pivot;
    return s;
}

Engine::ParticleSystem& AddBurst(Engine::GameObject& obj, const BurstDef& def) {
    auto& p = obj.AddComponent<Engine::ParticleSystem>();
    p.sprite = def.sprite;
    p.duration = def.duration;
    p.playOnAwake = def.playOnAwake;
    p.bursts.push_back({0.0f, def.count});
    // The cap equals the burst, so raising count never leaves part of the burst cut off.
    p.maxParticles = def.count;
    // With the defaults, life runs from 0.6 to 1 s, speed from 1 to 2 and size from 0.175 to 0.25;
    // a share above 1 would put the minimum over the maximum.
    p.lifetimeMin = def.life * def.lifeMinShare;
    p.lifetimeMax = def.life;
    p.speedMin = def.speed * def.speedMinShare;
    p.speedMax = def.speed;
    p.sizeMin = def.size * def.sizeMinShare;
    p.sizeMax = def.size;
    p.sortingOrder = def.sortingOrder;
    return p;
}

}  // namespace Ostmere::Kit
