// The balloon offer. RewardBtn is a balloon that drifts across the battle every 120 s of game time
// (from the fourth wave of the first level on), offering 4 × the current turret price; tapping it
// opens BonusPackUIHandler, which pays those coins after a watched rewarded ad.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "ui/event_observer.h"
#include "ui/offer_panel.h"

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine

namespace Ostmere {

class RewardBtn : public Engine::Component {
  public:
    static constexpr float kFlightSeconds = 11;
    static constexpr float kPassSeconds = 120;  // from the start of one pass to the next
    static constexpr float kBobHeight = 30;
    static constexpr float kOffScreen = 150;  // past the canvas edge, in canvas pixels
    static constexpr double kRewardFactor = 4;

    Engine::Ref<Engine::RectTransform> rect, btnRect, canvasRect;
    double currnetReward = 0;
    bool isAction = false;
    float startPosX = 0;

    void LookNewWave(int currentWave, int totalEnemy);
    // Opens the bonus pack, once a pass: after a pack paid for its ad the balloon offers nothing
    // more until its next pass (tapped again and again, one pass paid four prices an ad for as
    // long as the player kept watching).
    void GetRewardBtn();
    // On screen now: between the canvas edges.
    bool IsFlying();
    // A pack opened from this pass has paid.
    bool PaidThisPass() const;

    void OnEnable() override;
    void Start() override;

  private:
    Engine::Routine Action_IE();
    int PacksPaid() const;
    int paidBeforePass_ = 0;  // packs paid before the current pass began
};

class BonusPackUIHandler : public OfferPanel, public IRewardReadyPanel {
  public:
    static constexpr int kCoins = 20;
    static constexpr float kLightTurnSeconds = 3;

    Engine::Ref<Engine::RectTransform> popup, middle, claimBtn, closeBtn, lightRect;
    Engine::Ref<Engine::Text> rewardTxt;
    double reward = 0;
    int timesPaid = 0;  // packs paid for a watched ad, over the panel's life

    void Ready(double reward) override;
    void ClaimBtn();
    void CloseBtn();
    void TurnOff() override;
    void OnRewardAdsSuccess() override;
    void OnCoinAnimEnd();
    nlohmann::json Describe() override;

  protected:
    Engine::Routine OnTurnOn(std::string value) override;
};

}  // namespace Ostmere
