// The wobble of a HUD button that has something new behind it (the shop, the monster book): the
// "new" sound, then the button swings about its vertical axis with a swing that dies away over
// 1.5 s of game time; at the end the "new" dot shows. The swing's phase follows real time while its
// size follows game time, so under a paused battle the sound plays at once and the swing waits.
#pragma once

#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

namespace Ostmere {

class NewItemWobble {
  public:
    static constexpr float kAmplitude = 30;  // degrees
    static constexpr float kSeconds = 1.5f;
    static constexpr float kSwingSpeed = 7;  // radians per real second

    // Starts the wobble of `button`'s object; `ping` shows when it is over.
    void Start(Engine::Component& button, Engine::Ref<Engine::GameObject> ping);

  private:
    Engine::Tween amplitude_;
};

}  // namespace Ostmere
