// BoxBtn: the auto-spawn box. Whenever its cooldown has run out and the wave is on, it puts a boxed
// turret of level max(HighestLevel − 6, 1) into the first free bench slot. The cooldown is 15 s
// in 0.5-s steps, or 1.5 s in "super" mode, which a rewarded ad switches on for 15 s (a new
// activation restarts the 15 s); a countdown with a fire effect shows super mode for 16 s.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/pointer_events.h"

namespace Engine {
class Image;
class Text;
class ParticleSystem;
}  // namespace Engine

namespace Ostmere {

enum class TimerType : int { Normal = 0, Super = 1 };

class AutoSpawnCoroutine {
  public:
    static constexpr float kSuperSeconds = 15;
    TimerType currentTimerType = TimerType::Normal;
    // Super for 15 s of game time, then back to Normal.
    Engine::Routine ChangeToSuperTimerType_IE();
};

class BoxBtn : public Engine::Component, public Engine::IPointerClickHandler {
  public:
    static constexpr float kNormalCooldown = 15;
    static constexpr float kSuperCooldown = 1.5f;
    static constexpr float kStep = 0.5f;
    static constexpr int kCountdownFrom = 15;

    // ---- parts ----
    Engine::Image* fill = nullptr;
    Engine::Text* currentTimeTxt = nullptr;
    Engine::Ref<Engine::GameObject> arrowUp;
    Engine::Ref<Engine::GameObject> fireVfx;
    std::vector<Engine::ParticleSystem*> particles;

    float currentTime = 0;
    bool inCooldown = false;
    int lvSpawn = 1;
    AutoSpawnCoroutine autoSpawnCoroutine;

    float TimeCoolDown() const;
    float CurrentTime() const { return currentTime; }
    void SetCurrentTime(float value);

    void UpdateUiOfButton();
    void Spawn();
    void ChangToSuperTimer();
    void SuperTimer();
    void ShowFire();
    void OnClick();

    Engine::Routine Timer_IE();
    Engine::Routine AutoSpawn_IE();
    Engine::Routine ShowTimeCoolDown_IE();

    void OnPointerClick(Engine::PointerEventData&) override { OnClick(); }
    void OnEnable() override;
    void Start() override;

  private:
    Engine::RoutineHandle timer_, countdown_, superSwitch_;
};

}  // namespace Ostmere
