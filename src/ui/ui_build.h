// Small constructors of interface elements for the scene builders of the gameplay screen.
// Positions are canvas pixels (origin bottom left, y up) relative to the anchor in the parent.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Runtime;
class Text;
}  // namespace Engine

namespace Ostmere::UiBuild {

constexpr Engine::Vec2 kCentre{0.5f, 0.5f};

// A screen height measured from the top, as a canvas y.
constexpr float FromTop(float screenY) {
    return 1920.0f - screenY;
}

Engine::GameObject& Node(Engine::Runtime& rt, const std::string& name, Engine::GameObject* parent,
                         Engine::Vec2 size, Engine::Vec2 pos, Engine::Vec2 anchor = kCentre);
// Fills the parent.
Engine::GameObject& Fill(Engine::Runtime& rt, const std::string& name, Engine::GameObject* parent);
Engine::Image& Picture(Engine::GameObject& obj, const std::string& sprite, bool raycast = false);
Engine::Text& Label(Engine::GameObject& obj, const std::string& text, float size,
                    Engine::Color color = Engine::Color::White());
// An image that takes the pointer and a Button on it.
Engine::Button& PressImage(Engine::GameObject& obj, const std::string& sprite);

}  // namespace Ostmere::UiBuild
