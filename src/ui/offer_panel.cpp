/*
 * Holds the shared behaviour of the offer panels: scale animations, the reward-ad request and the
 * state description. ZeroScale, PopIn and Stop all act on tweens of the element's own transform,
 * so killing that transform's tweens ends whichever stage is running. In AdOrDeclineOffer,
 * ClaimBtnAnim starts the two buttons and TurnOff stops them.
 */
#include "ui/offer_panel.h"

#include "core/game_manager/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/rect_transform.h"
#include "core/game_config.h"
#include "ui/sound_manager.h"

namespace Ostmere {

OfferLinks& OfferLinks::Current() {
    return Engine::Runtime::Current().Get<OfferLinks>();
}

namespace OfferAnim {

void ZeroScale(std::initializer_list<Engine::RectTransform*> rects) {
    for (auto* r : rects)
        if (r) {
            // Killed first, because a tween still running would overwrite the zero scale on its
            // next step.
            Engine::DOKill(r->transform());
            r->transform().SetLocalScale({0, 0, 0});
        }
}

// A null rect counts as already arrived: done runs at once and an empty tween comes back, so steps
// chained in done still happen.
Engine::Tween PopIn(Engine::RectTransform* rect, float seconds, Engine::TweenCallback done) {
    if (!rect) {
        if (done) done();
        return {};
    }
    auto tween = Engine::DOScale(rect->transform(), 1.0f, seconds)
                     .SetEase(Engine::Ease::OutBack)
                     .SetUpdate(true);
    if (done) tween.OnComplete(std::move(done));
    return tween;
}

void PopInAndPulse(Engine::RectTransform* rect, float seconds) {
    if (!rect) return;
    Engine::Transform* t = &rect->transform();
    PopIn(rect, seconds, [t, seconds] {
        // Starts only once the pop-in has reached scale 1. One leg takes `seconds`, so at 0.35 a
        // full breath from 1 to 1.1 and back lasts 0.7 s.
        Engine::DOScale(*t, kPulseScale, seconds)
            .SetUpdate(true)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    });
}

void Stop(Engine::RectTransform* rect) {
    if (rect) Engine::DOKill(rect->transform());
}

std::string ButtonState(Engine::RectTransform* rect) {
    if (!rect || !rect->gameObject().activeInHierarchy()) return "hidden";
    const float s = rect->transform().localScale().x;
    if (s <= 0.001f) return "hidden";
    // The pulse moves between 1 and 1.1 and so stays "shown" throughout; a scale of 0.5 on the way
    // in is "popping".
    return s >= 0.95f ? "shown" : "popping";
}

}  // namespace OfferAnim

nlohmann::json OfferPanel::Describe() {
    return {{"panel", PanelName()}, {"wasRewarded", wasRewarded}};
}

std::vector<OfferPanel*> OfferPanel::OpenOffers(Engine::Runtime& rt) {
    std::vector<OfferPanel*> out;
    for (auto* p : UiHandler::OpenPanels(rt))
        if (auto* offer = dynamic_cast<OfferPanel*>(p)) out.push_back(offer);
    return out;
}

void OfferPanel::AskRewardAd(const std::string& placement) {
    auto* gm = GameManager::Instance();
    if (!gm) return;
    Engine::Ref<OfferPanel> self = SelfRef<OfferPanel>();
    gm->ShowRewardAds(
        [self] {
            if (auto* panel = self.Get()) panel->OnRewardAdsSuccess();
        },
        nullptr, placement);
}

void AdOrDeclineOffer::ClaimBtnAnim() {
    if (auto* second = claimBtn.Get())
        OfferAnim::PopIn(second, fadeInDur).SetDelay(OfferAnim::kSecondButtonDelay);
    OfferAnim::PopInAndPulse(claimx2Btn.Get(), fadeInDur);
}

void AdOrDeclineOffer::NoThankBtn() {
    if (wasRewarded) return;
    // Set before the panel turns off, so a second tap while it is closing does nothing.
    wasRewarded = true;
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    TurnOff();
}

void AdOrDeclineOffer::TurnOff() {
    // The pulse loops without end and must be killed here. The second button may still be waiting
    // out its delay.
    OfferAnim::Stop(claimx2Btn.Get());
    OfferAnim::Stop(claimBtn.Get());
    UiHandler::TurnOff();
}

nlohmann::json AdOrDeclineOffer::Describe() {
    auto out = OfferPanel::Describe();
    out["buttons"] = {{"Claimx2Btn", OfferAnim::ButtonState(claimx2Btn.Get())},
                      {"NoThankBtn", OfferAnim::ButtonState(claimBtn.Get())}};
    return out;
}

}  // namespace Ostmere
