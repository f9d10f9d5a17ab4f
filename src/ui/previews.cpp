/*
 * Plays the opening, gift payout and closing of the two new-unit panels. Both subclasses fill in
 * their texts and pictures on opening and then follow one chain: ResetForOpening, ShowPopup,
 * CountGift, ClaimBtnAnim. From there a claim goes through PayOut to TurnOff, while the close
 * button goes to TurnOff directly, and RaiseClosed ends either path. The steps are linked by tween
 * callbacks that hold a Ref to the panel and do nothing once it is gone. wasRewarded keeps one
 * opening from paying twice, and closing_ keeps TurnOff from running twice; ResetForOpening clears
 * both, so it has to come first.
 */
#include "ui/previews.h"

#include <cmath>

#include <fmt/format.h>

#include "board/match_manager.h"
#include "board/tower_creater.h"
#include "board/tower_so.h"
#include "combat/enemy_data.h"
#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/service_links.h"
#include "core/utility/game_utility.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/particles.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "ui/game_play_ui_controller.h"
#include "ui/show_ui_coin_anim.h"
#include "ui/sound_manager.h"

namespace Ostmere {

namespace {

// Does nothing when the reference yields no object, so a scene may leave optional pieces unwired.
void Show(const Engine::Ref<Engine::GameObject>& obj, bool on) {
    if (auto* o = obj.Get()) o->SetActive(on);
}
void ShowText(const Engine::Ref<Engine::Text>& text, bool on) {
    if (auto* t = text.Get()) t->gameObject().SetActive(on);
}

std::string Stat(double v) {
    return Pellum::GameUtility::SimpleText(v, 1);
}

}  // namespace

// ---- merging half ----

void AnimMergeInPreview::SetAvatar(const std::string& sprite) {
    if (auto* a = avatar.Get()) a->sprite = sprite;
}

// Runs wiggle and slam as one sequence: 0.1 s to 10 degrees, four swings of 0.2 s, 0.1 s back
// upright and a 0.3 s slide to x = 0, which adds up to the 1.3 s of kSeconds. The even number of
// yoyo loops ends at 10 degrees again, so the turn back to 0 starts without a jump. Changing a
// duration here means changing kSeconds too.
void AnimMergeInPreview::AnimStart(std::function<void()> SuccessAction) {
    Engine::RectTransform* r = rectTransform.Get();
    if (!r) r = &Engine::RectOf(gameObject());
    // Stored once, because after a slam the half rests at x = 0; reading the position on a later
    // opening would lose the place the slide starts from.
    if (!initPos) initPos = r->anchoredPosition();
    auto& t = r->transform();
    Engine::DOKill(t);
    r->SetAnchoredPosition(*initPos);
    t.SetLocalEulerAngles({0, 0, 0});
    auto seq = runtime().Get<Engine::TweenManager>().CreateSequence();
    seq.Append(Engine::DOLocalRotate(t, {0, 0, 10}, 0.1f))
        .Append(Engine::DOLocalRotate(t, {0, 0, -10}, 0.2f).SetLoops(4, Engine::LoopType::Yoyo))
        .Append(Engine::DOLocalRotate(t, {0, 0, 0}, 0.1f))
        .Append(Engine::DOAnchorPosX(*r, 0, 0.3f).SetEase(Engine::Ease::InBack))
        .SetUpdate(true)
        .SetTarget(Engine::TweenTarget(&t, gameObject().Life()));
    // Appended last, so it fires when the halves have met; an empty function adds nothing.
    if (SuccessAction) seq.AppendCallback(std::move(SuccessAction));
}

// ---- shared ----

double PreviewPanel::Gift(double unroundedPrice) {
    // nearbyint follows the current rounding mode, by default half to even; std::round would turn
    // 6.5 into 7.
    return std::nearbyint(unroundedPrice * 0.5);
}

double PreviewPanel::CurrentGift() {
    auto* gm = GameManager::Instance();
    // Without a game manager the price is taken for zero purchases.
    return Gift(MatchManager::MathPriceTower(gm ? gm->WasBought() : 0));
}

void PreviewPanel::ResetForOpening() {
    wasRewarded = false;
    closing_ = false;
    // Fixed once per opening, so the amount counted up on screen is the amount the claim pays.
    reward = CurrentGift();
    // The last closing may have moved and shrunk the popup. Its tweens are stopped before the
    // position and scale are restored, or a flight still running would overwrite them.
    if (auto* p = popup.Get()) {
        Engine::DOKill(p->transform());
        if (!popupStartPop)
            popupStartPop = p->anchoredPosition();
        else
            p->SetAnchoredPosition(*popupStartPop);
        p->transform().SetLocalScale({1, 1, 1});
    }
    // These pieces pop in later from scale 0; left at full size they would be visible before their
    // turn.
    OfferAnim::ZeroScale({claimBtn.Get(), closeBtn.Get(), newTurretHolder.Get()});
    ShowText(rewardTxt, false);
    if (auto* t = rewardTxt.Get()) t->text = Pellum::GameUtility::SimpleText(0, 1);
    Show(vfx, false);
}

// The callback is taken by value because the routine goes on after a wait, when a caller's
// temporary would no longer exist.
Engine::Routine PreviewPanel::ShowPopup(std::function<void()> afterHolder) {
    Sounds::Play(GameConfig::POPUP_NEW_UNIT_SOUND, 0.8f);
    if (auto* v = vfx.Get()) {
        v->SetActive(true);
        std::vector<Engine::ParticleSystem*> systems;
        v->GetComponentsInChildren<Engine::ParticleSystem>(systems, true);
        for (auto* p : systems)
            p->Play(false);
    }
    co_await Engine::WaitRealtime(0.3f);
    OfferAnim::PopIn(newTurretHolder.Get(), kPopSeconds, std::move(afterHolder));
}

// Without a reward text there is nothing to count, so the buttons appear at once and the panel can
// still be claimed or closed.
void PreviewPanel::CountGift() {
    Engine::Text* t = rewardTxt.Get();
    Engine::Ref<PreviewPanel> self = SelfRef<PreviewPanel>();
    auto done = [self] {
        if (auto* p = self.Get()) p->ClaimBtnAnim();
    };
    if (!t) {
        done();
        return;
    }
    t->gameObject().SetActive(true);
    Pellum::GameUtility::RewardTxtAnim(*t, 0, reward, kCountSeconds, done, Engine::Ease::InOutSine);
}

// Only the claim button keeps pulsing, which is why TurnOff has to stop it.
void PreviewPanel::ClaimBtnAnim() {
    OfferAnim::PopInAndPulse(claimBtn.Get(), kPopSeconds);
    OfferAnim::PopIn(closeBtn.Get(), kPopSeconds);
}

void PreviewPanel::PayOut(double amount) {
    auto* hud = GamePlayUIController::Instance();
    ShowUI_CoinAnim* coins = hud ? hud->showUI_CoinAnim.Get() : nullptr;
    if (!coins) {
        // No coin shower in this scene: pay at once, so the gift is never lost.
        if (auto* gm = GameManager::Instance()) gm->SetPlayerMoney(gm->PlayerMoney() + amount);
        TurnOff();
        return;
    }
    // The coins start at the reward text, or at the panel itself if there is none. The panel stays
    // open until their callback closes it.
    Engine::Vec3 from = rewardTxt ? rewardTxt->transform().position() : transform().position();
    Engine::Ref<PreviewPanel> self = SelfRef<PreviewPanel>();
    coins->AddCoins(from, kCoins, amount, [self] {
        if (auto* p = self.Get()) p->TurnOff();
    });
}

void PreviewPanel::ClaimBtn() {
    if (wasRewarded) return;
    // Set before paying, so a second tap while the coins fly pays nothing.
    wasRewarded = true;
    Sounds::Play(GameConfig::COLLECT_MONEY_BTN_SOUND, 0.7f);
    PayOut(reward);
}

// Leaves wasRewarded unset: until the ad succeeds, the plain claim stays available. A gift of 6
// then pays 30.
void PreviewPanel::Claimx5Btn() {
    if (wasRewarded) return;
    Sounds::Play(GameConfig::COLLECT_MONEY_BTN_SOUND, 0.7f);
    OnClaimx5Click();
    AskRewardAd(AdPlacement());
}

void PreviewPanel::OnRewardAdsSuccess() {
    // The plain claim may have been taken while the ad was pending; the gift is then already paid.
    if (wasRewarded) return;
    wasRewarded = true;
    PayOut(reward * kAdFactor);
}

void PreviewPanel::CloseBtn() {
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    TurnOff();
}

// Closes without paying. The flag stays set until the next ResetForOpening, so calls during the
// flight return early.
void PreviewPanel::TurnOff() {
    // The close button and the coins' arrival may both close the panel; the first one does.
    if (closing_ || !IsOpen()) return;
    closing_ = true;
    OfferAnim::Stop(claimBtn.Get());
    Engine::CanvasGroup* group = canvasGroup.Get();
    if (group) {
        // A fade still running would write over the alpha set next.
        Engine::DOKill(*group);
        group->alpha = 0;
    }
    GiveBackTimeScale();
    Engine::RectTransform* p = popup.Get();
    if (!p) {
        gameObject().SetActive(false);
        RaiseClosed();
        return;
    }
    auto& t = p->transform();
    Engine::DOKill(t);
    // Without a target button the popup shrinks where it stands.
    if (auto* target = shopBtn.Get())
        Engine::DOMove(t, target->transform().position(), fadeOutDur).SetUpdate(true);
    Engine::Ref<PreviewPanel> self = SelfRef<PreviewPanel>();
    Engine::DOScale(t, 0.0f, fadeOutDur)
        .SetEase(Engine::Ease::InExpo)
        .SetUpdate(true)
        .OnComplete([self] {
            auto* panel = self.Get();
            if (!panel) return;
            panel->gameObject().SetActive(false);
            if (auto* pop = panel->popup.Get()) {
                // Puts the popup home while the panel is already inactive, so the jump back isn't
                // seen. RaiseClosed comes last, when listeners find the panel closed.
                if (panel->popupStartPop) pop->SetAnchoredPosition(*panel->popupStartPop);
                pop->transform().SetLocalScale({1, 1, 1});
            }
            panel->RaiseClosed();
        });
}

nlohmann::json PreviewPanel::Describe() {
    auto out = OfferPanel::Describe();
    out["buttons"] = {{"ClaimBtn", OfferAnim::ButtonState(claimBtn.Get())},
                      {"Claimx5Btn", OfferAnim::ButtonState(claimBtn.Get())},
                      {"CloseBtn", OfferAnim::ButtonState(closeBtn.Get())}};
    out["reward"] = reward;
    return out;
}

// ---- new turret ----

Engine::Routine PreviewNewTowerUiHandlerType2::OnTurnOn(std::string /*value*/) {
    // Runs before the first wait, so no frame after it shows the previous turret's figures.
    BeforeShowPopup();
    co_await Engine::NextFrame();
    Engine::Ref<PreviewNewTowerUiHandlerType2> self = SelfRef<PreviewNewTowerUiHandlerType2>();
    auto showPopup = [self] {
        auto* p = self.Get();
        if (!p) return;
        // Once the new turret has popped in, the merging halves are hidden, the figures and level
        // appear and the gift starts counting.
        p->StartRoutine(p->ShowPopup([self] {
            auto* q = self.Get();
            if (!q) return;
            if (auto* m = q->mergeAnim.Get()) m->gameObject().SetActive(false);
            Show(q->newDamageHolder, true);
            Show(q->newAtkRateHolder, true);
            OfferAnim::PopIn(q->levelHolder.Get(), kPopSeconds);
            q->CountGift();
        }));
    };
    AnimMergeInPreview* l = left.Get();
    AnimMergeInPreview* r = right.Get();
    // Both halves take equally long, so only the right one carries the callback; giving it to both
    // would open the popup twice.
    if (l) l->AnimStart({});
    if (r)
        r->AnimStart(showPopup);
    else
        showPopup();
}

void PreviewNewTowerUiHandlerType2::BeforeShowPopup() {
    ResetForOpening();
    OfferAnim::ZeroScale({levelHolder.Get()});
    Show(newDamageHolder, false);
    Show(newAtkRateHolder, false);
    if (auto* m = mergeAnim.Get()) m->gameObject().SetActive(true);

    auto* gm = GameManager::Instance();
    auto* creater = TowerCreater::Instance();
    // The last entry of purchasedTower is taken as the new turret; with no manager or an empty
    // list, the level 1 turret stands in.
    newTower_ = gm && !gm->m_PlayerData.purchasedTower.empty()
                    ? gm->m_PlayerData.purchasedTower.back()
                    : std::string(GameConfig::TOWER_LV1);
    const TowerSO* now = creater ? creater->NameToTowerSO(newTower_) : nullptr;
    // The halves and the old figures come from one level below: a level 5 turret shows two of
    // level 4 merging.
    const TowerSO* old = now && creater ? creater->LevelToTowerSO(now->level - 1) : nullptr;
    // A first kind has nothing below it: both rows then show its own figures.
    if (!old) old = now;
    // If the name matches no turret, the texts and pictures keep what they held.
    if (now) {
        if (auto* a = avatar.Get()) a->sprite = now->avatar;
        if (auto* t = damegeTxt.Get()) t->text = Stat(old->damege);
        if (auto* t = atkRateTxt.Get()) t->text = fmt::format("{}", old->attackRate);
        if (auto* t = newDamegeTxt.Get()) t->text = Stat(now->damege);
        if (auto* t = newAtkRateTxt.Get()) t->text = fmt::format("{}", now->attackRate);
        if (auto* t = levelTxt.Get()) t->text = std::to_string(now->level);
        for (auto* half : {left.Get(), right.Get()})
            if (half) half->SetAvatar(old->avatar);
    }
}

void PreviewNewTowerUiHandlerType2::RaiseClosed() {
    EventManager::OnNewTurretToShopBtn().Raise();
}

nlohmann::json PreviewNewTowerUiHandlerType2::Describe() {
    auto out = PreviewPanel::Describe();
    out["tower"] = newTower_;
    out["level"] = levelTxt ? levelTxt->text : "";
    return out;
}

// ---- new monster ----

Engine::Routine PreviewNewMonsterUIHandler::OnTurnOn(std::string value) {
    monsterName = std::move(value);
    ResetForOpening();
    std::string type;
    // A name that does not parse or has no visual entry leaves the picture unchanged and the kind
    // blank; the name is still shown.
    if (auto look = ParseEnemyVisualName(monsterName))
        if (const EnemyVisualSO* so = EnemyDictionary::GetVisualSOByName(*look)) {
            if (auto* a = avatar.Get()) a->sprite = so->avatar;
            type = EnemyTypeName(so->enemyType);
        }
    if (auto* t = nameTxt.Get()) t->text = monsterName;
    if (auto* t = monsterTypeTxt.Get()) t->text = type;
    co_await Engine::NextFrame();
    Engine::Ref<PreviewNewMonsterUIHandler> self = SelfRef<PreviewNewMonsterUIHandler>();
    StartRoutine(ShowPopup([self] {
        if (auto* p = self.Get()) p->CountGift();
    }));
}

// Reports the plain gift, not the five-fold one, before the ad is requested.
void PreviewNewMonsterUIHandler::OnClaimx5Click() {
    ServiceCalls::SendNormalEvent(monsterName + "_reward_click", {{monsterName, reward}});
}

void PreviewNewMonsterUIHandler::OnRewardAdsSuccess() {
    // The base class makes the same check, but too late for the event: without this one, "done"
    // would be reported for a gift that is not paid.
    if (wasRewarded) return;
    ServiceCalls::SendNormalEvent(monsterName + "_reward_done",
                                  {{monsterName, std::string("Done")}});
    PreviewPanel::OnRewardAdsSuccess();
}

void PreviewNewMonsterUIHandler::RaiseClosed() {
    EventManager::OnNewMonsterToBookBtn().Raise();
}

nlohmann::json PreviewNewMonsterUIHandler::Describe() {
    auto out = PreviewPanel::Describe();
    out["monster"] = monsterName;
    out["type"] = monsterTypeTxt ? monsterTypeTxt->text : "";
    return out;
}

}  // namespace Ostmere
