// The cards that end a wave. EndGameUIHandler hears the end of a wave and, two seconds of real
// time later, opens the win or the lose card over the paused battle. The card pops in, counts its
// coin reward up and offers two claims: plain (an interstitial follows) or doubled (after a
// rewarded ad). The coin shower pays the reward; then the win card lets the battle continue in
// place, reloads the scene after the fifth wave of a level, or moves to the next level after the
// tenth; the lose card reloads the scene, so the lost wave is played again.
//
// Reward = the price of the next turret (10 × 1.07^purchases, single precision) × the wave's win
// or lose factor, multiplied in double precision and rounded half to even.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "ui/ui_handler.h"

namespace Engine {
class RectTransform;
class Text;
class GameObject;
}  // namespace Engine

namespace Ostmere {

class ProgressBar;
class GameWinUIHandler;
class GameLoseUIHandler;

// The battle parts the cards ask, connected by their owners (the wave spawner, the army base).
struct EndCardLinks {
    // EnemyCreater.GetWinReward / GetLoseReward (gameIndex, waveIndex). Unconnected: 1.
    std::function<float(int, int)> getWinReward;
    std::function<float(int, int)> getLoseReward;
    // ArmyBaseManager.HideFlags. Unconnected: nothing.
    std::function<void()> hideFlags;

    static EndCardLinks& Current();
};

class EndCadUIHandler : public UiHandler {
  public:
    Engine::Ref<Engine::RectTransform> popup, flag, claimBtn, claimx2Btn;
    Engine::Ref<Engine::RectTransform> rays;  // optional: turn behind the reward while open
    Engine::Ref<Engine::Text> rewardTxt, waveIdTxt, titleTxt;
    Engine::Ref<ProgressBar> progressBar;
    double reward = 0;
    bool wasRewarded = false;

    static constexpr int kCoins = 20;
    static constexpr float kCountSeconds = 0.75f;
    static constexpr float kClaimDelay = 2.0f;
    static constexpr float kRaysTurnSeconds = 8.0f;

    void TurnOn(std::string value) override;
    using UiHandler::TurnOn;
    void TurnOff() override;

    virtual void ShowInterAds();
    virtual void ClaimBtnAnim();
    virtual void ReloadLevel();
    virtual void MathReward() = 0;
    virtual void MathWadeId() = 0;
    virtual void SetProgressBar() = 0;
    virtual void ProgressBarAction() = 0;
    virtual void CheckFireBase() = 0;
    virtual void Claim();
    virtual void Claimx2();
    virtual void OnRewardAdsSuccess();
    virtual void OnCoinAnimEnd() = 0;

    // MathPriceTower(wasBought) × factor in double precision, rounded half to even.
    static double RewardFor(int wasBought, float factor);

  protected:
    Engine::Routine OnTurnOn(std::string value) override;
    // Pays through the HUD's coin shower (at once without one), then OnCoinAnimEnd.
    void PayOut(double amount);
};

class GameWinUIHandler : public EndCadUIHandler {
  public:
    // Objects holding the confetti (interface confetti over the card, or world particles).
    std::vector<Engine::Ref<Engine::GameObject>> confetties;
    Engine::Ref<Engine::RectTransform> canvasRect;
    // The ribbon's title: a won wave, or the tenth, which ends the level.
    std::string waveTitle = "VICTORY", levelTitle = "LEVEL CLEAR!";

    void MathReward() override;
    void MathWadeId() override;
    void SetProgressBar() override;
    void ProgressBarAction() override;
    void CheckFireBase() override;
    void OnCoinAnimEnd() override;

    void StopConfetti();

  protected:
    Engine::Routine OnTurnOn(std::string value) override;

  private:
    Engine::Routine ConfettiSequence();
    Engine::RoutineHandle confetti_;
};

class GameLoseUIHandler : public EndCadUIHandler {
  public:
    void MathReward() override;
    void MathWadeId() override;
    void SetProgressBar() override;
    void ProgressBarAction() override {}
    void CheckFireBase() override;
    void OnCoinAnimEnd() override;

  protected:
    Engine::Routine OnTurnOn(std::string value) override;
};

class EndGameUIHandler : public Engine::Component {
  public:
    Engine::Ref<GameWinUIHandler> gameWinUIHandler;
    Engine::Ref<GameLoseUIHandler> gameLoseUIHandler;

    static constexpr float kOpenDelay = 2.0f;

    void ShowGameWinUi();
    void ShowGameLoseUi();

    void Start() override;
    void OnEnable() override;

  private:
    void Open(UiHandler* card);
    Engine::Routine OpenLater(Engine::Ref<UiHandler> card);
};

}  // namespace Ostmere
