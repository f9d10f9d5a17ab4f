// AdsManager: watches rewarded-ad availability for the buttons that offer an ad (the buy button,
// the base upgrade). CheckRewardLoaded reports at once and, while no ad is ready, keeps looking
// every 0.2 s of game time until one is; the ad controller's reload events start a new look.
#pragma once

#include "core/game_manager/singleton.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"

namespace Ostmere {

class AdsManager : public Singleton<AdsManager> {
  public:
    static Engine::Event<>& OnRewardAdsLoaded();
    static Engine::Event<>& OnRewardAdsNotLoaded();

    void CheckRewardLoaded();
    void OnRewardAdsOver() { CheckRewardLoaded(); }

    void Start() override;
    void OnDestroy() override;

  protected:
    void OnSingletonAwake() override;

  private:
    Engine::Routine WaitRewardLoaded();
    Engine::RoutineHandle wait_;
    Engine::Connection reload_;
};

}  // namespace Ostmere
