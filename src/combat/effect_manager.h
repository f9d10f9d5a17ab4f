// EffectManager: the full-screen effects of the skills — the snow storm of the freeze, the five
// falling bombs with their explosions, camera punch and haptics — and the pooled object that
// flies a quest reward to its button. IconSword rocks the sword of the HUD's wave bar;
// IconSwordHolder keeps it on the bar's moving end.
#pragma once

#include <string>
#include <vector>

#include "core/game_manager/singleton.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"

namespace Engine {
class GameObject;
class ParticleSystem;
}  // namespace Engine

namespace Ostmere {

class EffectManager : public Singleton<EffectManager> {
  public:
    Engine::Ref<Engine::GameObject> snowStormVfx;
    std::string boomVfx;  // templates, set by the battle scene
    std::string explosionVfx;
    std::string giveQuestRewardAnim;  // template of the reward-flight object
    Engine::Ref<Engine::GameObject> giveQuestRewardParent;
    static inline const std::string boomKey{"Boom"};
    static inline const std::string exploKey{"Explosion"};
    static inline const std::string animKey{"Anim"};

    void ShowSnowStorm();
    void ShowBoomVfxNew();
    Engine::Vec2 GetBoomPos();
    Engine::GameObject* GetQuestRewardAnim();

  private:
    Engine::Routine BoomTurn();
    void DropOne();
    void Explode(Engine::Vec3 at);
};

class IconSword : public Engine::Component {
  public:
    float endZ = 15;
    Engine::Ref<Engine::GameObject> vfx;
    std::vector<Engine::ParticleSystem*> pars;
    Engine::Sequence sequence;

    void OnEnable() override;

  private:
    bool built_ = false;
};

class IconSwordHolder : public Engine::Component {
  public:
    Engine::Ref<Engine::GameObject> rightCenter;
    void Update() override;
};

}  // namespace Ostmere
