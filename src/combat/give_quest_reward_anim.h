// GiveQuestRewardAnim: the small icon that flies from the quest strip to a skill button when a
// skill reward is paid. It swells on the strip, flies to the button and calls back on arrival,
// where the button adds its charge. Both steps run on game time.
#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
class Image;
class Transform;
}  // namespace Engine

namespace Ostmere {

class GiveQuestRewardAnim : public Engine::Component {
  public:
    Engine::Ref<Engine::GameObject> questRewardIcon;  // where the flight starts, on the strip
    Engine::Ref<Engine::Image> icon;

    static constexpr float kGrowSeconds = 0.3f;
    static constexpr float kFlySeconds = 0.6f;

    void GiveSkillAnim(Engine::Transform& target, const std::string& sprite,
                       std::function<void()> action);

  private:
    std::function<void()> arrived_;
    Engine::Ref<Engine::GameObject> target_;
};

}  // namespace Ostmere
