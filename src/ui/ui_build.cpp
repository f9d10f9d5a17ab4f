/*
 * Builds interface objects in two steps: Node or Fill creates an object on the UI layer with its
 * rectangle, then Picture, Label or PressImage adds the visible parts to it. Each returns a
 * reference to what it made, so a caller can adjust the defaults afterwards.
 */
#include "ui/ui_build.h"

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace Ostmere::UiBuild {

Engine::GameObject& Node(Engine::Runtime& rt, const std::string& name, Engine::GameObject* parent,
                         Engine::Vec2 size, Engine::Vec2 pos, Engine::Vec2 anchor) {
    auto& obj = rt.CreateObject(name, parent);
    obj.SetLayer(Engine::kUiLayer);
    obj.AddComponent<Engine::RectTransform>().Place(anchor, kCentre, size, pos);
    return obj;
}

Engine::GameObject& Fill(Engine::Runtime& rt, const std::string& name, Engine::GameObject* parent) {
    auto& obj = rt.CreateObject(name, parent);
    obj.SetLayer(Engine::kUiLayer);
    obj.AddComponent<Engine::RectTransform>().Stretch();
    return obj;
}

Engine::Image& Picture(Engine::GameObject& obj, const std::string& sprite, bool raycast) {
    auto& img = obj.AddComponent<Engine::Image>();
    img.sprite = sprite;
    img.raycastTarget = raycast;
    // Proportions are kept only when a sprite is named; a picture without one fills its whole
    // rectangle.
    img.preserveAspect = !sprite.empty();
    return img;
}

Engine::Text& Label(Engine::GameObject& obj, const std::string& text, float size,
                    Engine::Color color) {
    auto& t = obj.AddComponent<Engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.bold = true;
    t.wrap = false;
    t.alignment = Engine::TextAnchor::MiddleCenter;
    t.outlineWidth = 3;
    t.outlineColor = Engine::Color(0.1f, 0.12f, 0.2f, 1);
    return t;
}

Engine::Button& PressImage(Engine::GameObject& obj, const std::string& sprite) {
    // The image has to be a raycast target for the button to receive the pointer, and it is
    // stretched to the full rectangle, unlike a plain Picture.
    auto& img = Picture(obj, sprite, true);
    img.preserveAspect = false;
    auto& b = obj.AddComponent<Engine::Button>();
    b.targetGraphic = &img;
    return b;
}

}  // namespace Ostmere::UiBuild
