// GamePlayUIController: the root of the gameplay screen's interface. It draws the money counter,
// opens the settings and shop panels (never during a tutorial), plays the fly-in of a newly met
// monster, and hosts what other parts reach through its one instance: the panel registry, the
// message banner, the coin shower, the confetti and the internet check.
//
//   if (auto* hud = GamePlayUIController::Instance()) hud->showLogUI.ShowLog2(text, red, 70);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game_manager/singleton.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "ui/event_observer.h"
#include "ui/show_ui_log.h"

namespace Engine {
class Camera;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace Engine

namespace Ostmere {

class ShowUI_CoinAnim;

// The simple internet check: one frame later, if the machine has no internet, the
// connection-required dialog is asked for.
class CheckInternet {
  public:
    void SimpleCheck(Engine::Component& owner);
};

// Outside parts the HUD calls when they exist; unconnected links do nothing.
struct HudLinks {
    // The maker's connection-required dialog. Unconnected: a log line.
    std::function<void()> showConnectionDialog;
    // Hides the medium-rectangle ad. Unconnected: nothing (no ads yet).
    std::function<void()> hideMrec;
    std::function<void()> showMrec;
    // AdsController.AdsRewardNotReady until the ad controller exists and raises its own.
    Engine::Event<> adsRewardNotReady;

    static HudLinks& Current();
};

class GamePlayUIController : public Singleton<GamePlayUIController> {
  public:
    class ConfettiUi {
      public:
        std::vector<Engine::Ref<Engine::GameObject>> confetties;
    };

    EventObserver eventObserver{this};
    ConfettiUi confettiUi;
    ShowUI_Log showLogUI;
    CheckInternet checkInternet;
    Engine::Ref<ShowUI_CoinAnim> showUI_CoinAnim;

    Engine::Ref<Engine::Text> moneyTxt;
    Engine::Ref<Engine::CanvasGroup> blackLoad;
    Engine::Ref<Engine::Camera> uiCamera;  // null: the interface is drawn straight on the canvas
    Engine::Ref<Engine::Image> newMonsterIcon;
    Engine::Ref<Engine::RectTransform> target;
    // The canvas the tutorial draws its overlay into, above every panel.
    Engine::Ref<Engine::GameObject> tutorialSlot;

    void OnMoneyChange(double newMoneyValue);
    void SettingUiOpen();
    void ShopUiOpen();
    // The first meeting of a monster kind: its picture flies from the monster to `target`, then
    // the new-monster preview opens. The caller locks the board's clicks meanwhile; the end of
    // the fly-in always unlocks them.
    // The new monster's fly-in; done runs when it is over (at once when there is nothing to fly).
    void ShowAnim(Engine::Transform& monsterTrans, const std::string& newMonsterName,
                  std::function<void()> done = {});
    void PlayConfetti(int amount);
    void LoadBlack();
    void OnAdsRewardNotReady();

    // Every controller created takes the tween capacity and sets the time scale to 1.
    void BeforeSingletonTest() override;
    void OnEnable() override;
    void Start() override;

  private:
    Engine::Tween moneyPop_;
    std::string pendingMonster_;  // the monster whose fly-in is running
    Engine::EventToken report_ = 0;
};

}  // namespace Ostmere
