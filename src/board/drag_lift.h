// DragLift: how a turret the player holds stands out from the board. While held it is drawn on a
// layer of its own above everything on the board (its renderers are raised by one offset and put
// back by the same offset when it is dropped), slightly enlarged with a shadow under it, and the
// cell it would land on is lit. The board's drag calls Lift on the press, Follow on every move and
// Drop on the release, before the drop decision moves, merges or destroys the turret.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
class ParticleSystem;
class SpriteRenderer;
class WorldText;
}  // namespace Engine

namespace Ostmere {

struct DragLiftSettings {
    float scale = 1.15f;  // the held turret's size against its resting size
    int orderLift = 200;  // added to the draw order of its every renderer
    std::string shadowSprite = "fx/DragShadow";
    Engine::Vec2 shadowSize{0.95f, 0.34f};
    Engine::Vec2 shadowOffset{0.06f, -0.3f};  // from the turret's centre
    std::string cellSprite = "fx/DropCell";
    int cellOrder = -4;  // over the tiles, under the turrets
};

class DragLift {
  public:
    DragLiftSettings settings;

    // Makes the (hidden) shadow and cell light under `parent`.
    void Build(Engine::GameObject& parent);
    void Lift(Engine::GameObject& turret);
    // The held turret is at `at`; `cell` is the board cell under it, if any.
    void Follow(Engine::Vec3 at, std::optional<Engine::Vec2> cell);
    // Puts the held turret back among the others and hides shadow and light.
    void Drop();

    Engine::GameObject* Held() const { return held_.Get(); }
    Engine::GameObject* Shadow() const { return shadow_.Get(); }
    Engine::GameObject* CellLight() const { return cell_.Get(); }

  private:
    Engine::Ref<Engine::GameObject> held_, shadow_, cell_;
    Engine::Vec3 restingScale_{1, 1, 1};
    std::vector<Engine::Ref<Engine::SpriteRenderer>> sprites_;
    std::vector<Engine::Ref<Engine::WorldText>> texts_;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particles_;
};

}  // namespace Ostmere
