// UIAction: slides one interface element out of view along one of four directions and back. The
// in-position is captured once, before anything moved the element, so GoIn always returns it to
// where the scene placed it. Both slides take 0.5 s of real time, paused battle or not.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace Engine {
class RectTransform;
}

namespace Ostmere {

class UIAction : public Engine::Component {
  public:
    enum class FourDir { Up = 0, Down = 1, Left = 2, Right = 3 };

    FourDir fourDir = FourDir::Up;  // designer data
    float dis = 0;                  // designer data, local units of the parent

    Engine::RectTransform* rect = nullptr;
    Engine::Vec2 inPos{};
    Engine::Vec2 dir{};
    bool setupSuccess = false;

    void SetUp();
    Engine::Vec3 GetOutPos();
    Engine::Tween GoOut();
    Engine::Tween GoIn();

    void Awake() override;

    static constexpr float kSlideSeconds = 0.5f;
};

}  // namespace Ostmere
