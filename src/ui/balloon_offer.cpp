/*
 * Flies a balloon across the battle in repeated passes and pays out the pack it opens. New waves
 * start the flight loop, price updates set the offered amount, and a tap hands that amount to the
 * panel, which asks for an ad and pays when the ad succeeds. The two classes share the panel's
 * count of paid packs: the balloon notes it as a pass begins and compares it on a tap. The
 * balloon's tweens follow game time, while the panel's light and closing tweens ignore the time
 * scale.
 */
#include "ui/balloon_offer.h"

#include <cmath>

#include "board/match_manager.h"
#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/utility/game_utility.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "ui/game_play_ui_controller.h"
#include "ui/show_ui_coin_anim.h"
#include "ui/sound_manager.h"

namespace Ostmere {

// ---- the balloon ----

void RewardBtn::OnEnable() {
    ListenWhileEnabled(EventManager::OnUpdatePriceTower().Connect(
        [this](double price) { currnetReward = price * kRewardFactor; }));
    ListenWhileEnabled(EventManager::OnStartNewWave().Connect(
        [this](int wave, int total) { LookNewWave(wave, total); }));
}

void RewardBtn::Start() {
    const float width = canvasRect ? canvasRect->size().x : runtime().canvas().size.x;
    // A canvas 1080 wide gives -540 - 150 = -690, and the flight ends at the mirrored point, 690.
    startPosX = -(width * 0.5f) - kOffScreen;
    if (auto* r = rect.Get()) r->SetAnchoredPositionX(startPosX);
    // The buy button reports its price when it starts; a balloon made after it still knows it.
    if (currnetReward <= 0) {
        auto* gm = GameManager::Instance();
        // The price is rounded before it is multiplied: 12.6 becomes 13 and offers 52, not 50.4.
        currnetReward =
            std::nearbyint(MatchManager::MathPriceTower(gm ? gm->WasBought() : 0)) * kRewardFactor;
    }
}

void RewardBtn::LookNewWave(int currentWave, int /*totalEnemy*/) {
    auto* gm = GameManager::Instance();
    const int game = gm ? gm->GameIndex() : 1;
    // On level 1 a wave number of 3 is the first to get past this; until then the balloon is put
    // back at its start.
    if (game == 1 && currentWave <= 2) {
        if (auto* r = rect.Get()) r->SetAnchoredPositionX(startPosX);
        return;
    }
    // The flight loop never ends, so a second one would have two routines moving the same balloon.
    if (isAction) return;
    StartRoutine(Action_IE());
}

Engine::Routine RewardBtn::Action_IE() {
    isAction = true;
    // The bob moves the inner button vertically and the flight moves the outer rect horizontally,
    // so neither tween disturbs the other.
    if (auto* b = btnRect.Get())
        Engine::DOAnchorPosY(*b, kBobHeight, 2)
            .SetEase(Engine::Ease::InOutBack)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    for (;;) {
        // Taking the count here is what makes the balloon tappable again after a paid pass.
        paidBeforePass_ = PacksPaid();
        if (auto* r = rect.Get()) {
            r->SetAnchoredPositionX(startPosX);
            Engine::DOAnchorPosX(*r, -startPosX, kFlightSeconds).SetEase(Engine::Ease::Linear);
        }
        // The flight is not awaited, so the 120 s include its 11 s and leave about 109 s between
        // flights.
        co_await Engine::Wait(kPassSeconds);
    }
}

bool RewardBtn::IsFlying() {
    auto* r = rect.Get();
    if (!r) return false;
    const float x = r->anchoredPosition().x;
    // The one-pixel margin keeps a balloon resting at either end from counting as flying: with
    // ends at -690 and 690, x must lie strictly between -689 and 689.
    return x > startPosX + 1 && x < -startPosX - 1;
}

int RewardBtn::PacksPaid() const {
    auto* hud = GamePlayUIController::Instance();
    auto* pack =
        hud ? dynamic_cast<BonusPackUIHandler*>(hud->eventObserver.bonusPackUIHandler.Get())
            : nullptr;
    return pack ? pack->timesPaid : 0;
}

// If 2 packs were paid when the pass began, a payout makes it 3 > 2, which holds until the next
// pass notes 3. Closing the pack unpaid leaves the offer open.
bool RewardBtn::PaidThisPass() const {
    return PacksPaid() > paidBeforePass_;
}

void RewardBtn::GetRewardBtn() {
    if (PaidThisPass()) return;
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    if (auto* hud = GamePlayUIController::Instance())
        hud->eventObserver.BonusPackUiOpen(currnetReward);
}

// ---- the bonus pack ----

void BonusPackUIHandler::Ready(double value) {
    // The full value is kept for the payout; the text shows only a shortened form.
    reward = value;
    if (auto* t = rewardTxt.Get()) t->text = Pellum::GameUtility::SimpleText(reward, 1);
}

Engine::Routine BonusPackUIHandler::OnTurnOn(std::string /*value*/) {
    wasRewarded = false;
    // All three parts start at zero scale because they appear in turn: popup, then middle, then
    // the claim button with the turning light.
    OfferAnim::ZeroScale({popup.Get(), middle.Get(), claimBtn.Get()});
    co_await Engine::NextFrame();
    // The callbacks run later, when the panel may be gone, so they hold a reference and check it
    // instead of capturing this.
    Engine::Ref<BonusPackUIHandler> self = SelfRef<BonusPackUIHandler>();
    OfferAnim::PopIn(popup.Get(), fadeInDur, [self] {
        auto* p = self.Get();
        if (!p) return;
        OfferAnim::PopIn(p->middle.Get(), p->fadeInDur, [self] {
            auto* q = self.Get();
            if (!q) return;
            OfferAnim::PopInAndPulse(q->claimBtn.Get(), q->fadeInDur);
            if (auto* light = q->lightRect.Get())
                Engine::DOLocalRotate(light->transform(), {0, 0, -360}, kLightTurnSeconds,
                                      Engine::RotateMode::FastBeyond360)
                    .SetEase(Engine::Ease::Linear)
                    .SetLoops(-1, Engine::LoopType::Restart)
                    .SetUpdate(true);
        });
    });
}

void BonusPackUIHandler::ClaimBtn() {
    // Set from the payout until the coins have landed, so a tap in between asks for no second ad.
    if (wasRewarded) return;
    Sounds::Play(GameConfig::COLLECT_MONEY_BTN_SOUND, 0.7f);
    AskRewardAd("OnGiveBallonDrop");
}

void BonusPackUIHandler::OnRewardAdsSuccess() {
    if (wasRewarded) return;
    // Raised before paying, so a repeated success report during the coin animation pays nothing
    // more.
    wasRewarded = true;
    ++timesPaid;
    auto* hud = GamePlayUIController::Instance();
    ShowUI_CoinAnim* coins = hud ? hud->showUI_CoinAnim.Get() : nullptr;
    if (!coins) {
        // No coin shower in this scene: pay at once, so the watched ad is never for nothing.
        if (auto* gm = GameManager::Instance()) gm->SetPlayerMoney(gm->PlayerMoney() + reward);
        OnCoinAnimEnd();
        return;
    }
    Engine::Vec3 from = rewardTxt ? rewardTxt->transform().position() : transform().position();
    Engine::Ref<BonusPackUIHandler> self = SelfRef<BonusPackUIHandler>();
    // The panel stays open while the coins fly and closes from their end callback.
    coins->AddCoins(from, kCoins, reward, [self] {
        if (auto* p = self.Get()) p->OnCoinAnimEnd();
    });
}

void BonusPackUIHandler::OnCoinAnimEnd() {
    wasRewarded = false;
    TurnOff();
}

void BonusPackUIHandler::CloseBtn() {
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    TurnOff();
}

void BonusPackUIHandler::TurnOff() {
    if (auto* p = popup.Get()) Engine::DOScale(p->transform(), 0.0f, fadeOutDur).SetUpdate(true);
    OfferAnim::Stop(claimBtn.Get());
    if (auto* light = lightRect.Get()) {
        // The light's turn loops without end and has to be killed here; resetting the angle lets
        // the next opening start from zero.
        Engine::DOKill(light->transform());
        light->transform().SetLocalEulerAngles({0, 0, 0});
    }
    UiHandler::TurnOff();
}

nlohmann::json BonusPackUIHandler::Describe() {
    auto out = OfferPanel::Describe();
    out["buttons"] = {{"ClaimBtn", OfferAnim::ButtonState(claimBtn.Get())},
                      {"CloseBtn", OfferAnim::ButtonState(closeBtn.Get())}};
    // The exact number, not the shortened text on the panel.
    out["reward"] = reward;
    return out;
}

}  // namespace Ostmere
