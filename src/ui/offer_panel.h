// What the reward offers, the base-upgrade offer and the new-unit previews share: the pop-in of
// their parts on real time (the battle is paused under them), the endless pulse of the main
// button, and the line each adds to `print state` naming its buttons and how far they are shown.
//
// Every offer pays only after a watched rewarded ad; wasRewarded answers the panel once.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "ui/ui_handler.h"

namespace Engine {
class RectTransform;
}

namespace Ostmere {

// Hooks of the base-upgrade and auto-spawn lessons that the offers use. The tutorial raises and
// connects them; unconnected, nothing is raised and nobody listens.
struct OfferLinks {
    // Raised at the start of the base-upgrade lesson: the upgrade button slides into view.
    Engine::Event<> tutorial_StartUpgradeBase;
    // The speed-up panel's start button was pressed during the auto-spawn lesson.
    std::function<void()> tutorial_ClickClaimSuccess;

    static OfferLinks& Current();
};

namespace OfferAnim {
constexpr float kPulseScale = 1.1f;
constexpr float kSecondButtonDelay = 2.0f;

void ZeroScale(std::initializer_list<Engine::RectTransform*> rects);
// To scale 1 over `seconds`, OutBack, real time; `done` when it arrives.
Engine::Tween PopIn(Engine::RectTransform* rect, float seconds, Engine::TweenCallback done = {});
// Pops in, then breathes between 1 and 1.1 until stopped.
void PopInAndPulse(Engine::RectTransform* rect, float seconds);
// Stops whatever moves the element's transform (pop-in, pulse).
void Stop(Engine::RectTransform* rect);
// "hidden" (inactive or scale 0), "popping" (on its way in) or "shown".
std::string ButtonState(Engine::RectTransform* rect);
}  // namespace OfferAnim

class OfferPanel : public UiHandler {
  public:
    bool wasRewarded = false;  // the panel has been answered

    // The panel's entry in `print state`: its name, buttons and what it offers.
    virtual nlohmann::json Describe();

    // Every offer and preview of the runtime that is open now.
    static std::vector<OfferPanel*> OpenOffers(Engine::Runtime& rt);

  protected:
    // Pays for a watched rewarded ad: GameManager.ShowRewardAds with this panel's success, no
    // failure: OnRewardAdsSuccess runs when the ad was watched, unless the panel is gone by then.
    void AskRewardAd(const std::string& placement);
    virtual void OnRewardAdsSuccess() {}
};

// An offer answered by one of two buttons: the main one (claimx2Btn) asks for the rewarded ad, the
// second (claimBtn, "No thanks") shows 2 s later and declines.
class AdOrDeclineOffer : public OfferPanel {
  public:
    Engine::Ref<Engine::RectTransform> popup, claimx2Btn, claimBtn;

    virtual void ClaimBtnAnim();
    void NoThankBtn();
    void TurnOff() override;
    nlohmann::json Describe() override;
};

}  // namespace Ostmere
