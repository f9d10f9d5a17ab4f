/*
 * Runs the win and lose cards from the end of a wave to the next battle. EndGameUIHandler hears
 * the wave events and opens a card after a short delay; the shared base class fills it through
 * overridden methods, plays the opening chain and takes the claim. Both claims lead to PayOut, and
 * the end of the coin shower calls OnCoinAnimEnd, where each card decides how play continues.
 * wasRewarded limits an opening to one payment, and the tweens started here ignore the time scale,
 * so the card moves while the game is paused.
 */
#include "ui/end_card.h"

#include <cmath>

#include <fmt/format.h>

#include "board/match_manager.h"
#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/service_links.h"
#include "core/utility/game_utility.h"
#include "core/utility/saturating.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/particles.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/back_ground_controller.h"
#include "ui/confetti_rain.h"
#include "ui/game_play_ui_controller.h"
#include "ui/progress_bar.h"
#include "ui/show_ui_coin_anim.h"
#include "ui/sound_manager.h"
#include "ui/ui_space.h"

namespace Ostmere {

namespace {

// Without a GameManager the cards fall back to game 1 and, below, wave 0, so they can still be
// filled.
int GameIndex() {
    auto* gm = GameManager::Instance();
    return gm ? gm->GameIndex() : 1;
}
int WaveIndex() {
    auto* gm = GameManager::Instance();
    return gm ? gm->WaveIndex() : 0;
}

// The ad hooks are optional: an unset one is skipped and the card opens as usual.
void Mrec(bool show) {
    auto& links = HudLinks::Current();
    const auto& fn = show ? links.showMrec : links.hideMrec;
    if (fn) fn();
}

void SendEvent(const std::string& name, const std::string& param, int value) {
    ServiceCalls::SendNormalEvent(name, {{param, std::to_string(value)}});
}

// Searches depth first and stops in each branch at the first object that has an effect. Confetti
// wins over a particle system on the same object, and children are visited only when the object
// has neither.
void PlayEffects(Engine::GameObject& obj) {
    if (auto* rain = obj.GetComponent<ConfettiRain>())
        rain->Play();
    else if (auto* ps = obj.GetComponent<Engine::ParticleSystem>())
        ps->Play(true);
    else
        for (auto* child : obj.children())
            PlayEffects(*child);
}

}  // namespace

EndCardLinks& EndCardLinks::Current() {
    return Engine::Runtime::Current().Get<EndCardLinks>();
}

// ---- the shared card ----

double EndCadUIHandler::RewardFor(int wasBought, float factor) {
    // Rounds to a whole amount; in the default rounding mode halves go to the even neighbour, so
    // 2.5 becomes 2 and 3.5 becomes 4.
    return std::nearbyint(MatchManager::MathPriceTower(wasBought) * static_cast<double>(factor));
}

void EndCadUIHandler::TurnOn(std::string /*value*/) {
    UiHandler::TurnOn(std::string{});
}

// Stops the two endless tweens, the pulsing button and the turning rays, which would not end by
// themselves. The rays go back to angle 0 so that the next opening turns from the same start, and
// the popup shrinks on unscaled time.
void EndCadUIHandler::TurnOff() {
    if (auto* x2 = claimx2Btn.Get()) Engine::DOKill(x2->transform());
    if (auto* r = rays.Get()) {
        Engine::DOKill(r->transform());
        r->transform().SetLocalEulerAngles({0, 0, 0});
    }
    if (auto* p = popup.Get()) Engine::DOScale(p->transform(), 0.0f, fadeOutDur).SetUpdate(true);
    UiHandler::TurnOff();
}

void EndCadUIHandler::ShowInterAds() {
    if (auto* gm = GameManager::Instance()) gm->ShowInterAdsNoCaping("");
}

// Takes down the ad that OnTurnOn put up before the scene is loaded again.
void EndCadUIHandler::ReloadLevel() {
    Mrec(false);
    runtime().LoadSceneAsync(runtime().activeSceneName(), true);
}

// Fills the card first and animates it afterwards. The reward has to be worked out before the
// chain starts, because the counting text runs up to it.
Engine::Routine EndCadUIHandler::OnTurnOn(std::string /*value*/) {
    // Cleared on each opening, since the win card stays in the scene between waves and must be
    // claimable again.
    wasRewarded = false;
    Mrec(true);
    CheckFireBase();
    MathReward();
    MathWadeId();
    SetProgressBar();
    for (auto* r : {popup.Get(), claimBtn.Get(), claimx2Btn.Get()})
        if (r) r->transform().SetLocalScale({0, 0, 0});
    // Only the height starts at 0, so the later scale to 1 unrolls the flag vertically instead of
    // growing it from a point.
    if (auto* f = flag.Get()) f->transform().SetLocalScale({1, 0, 1});
    if (auto* r = rays.Get()) {
        Engine::DOKill(r->transform());
        Engine::DOLocalRotate(r->transform(), {0, 0, -360}, kRaysTurnSeconds,
                              Engine::RotateMode::FastBeyond360)
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1, Engine::LoopType::Restart)
            .SetUpdate(true);
    }

    co_await Engine::NextFrame();

    // Fetched anew after the wait, as either object may have gone during that frame. The chain
    // needs both, so it is not started without them.
    Engine::RectTransform* p = popup.Get();
    Engine::RectTransform* f = flag.Get();
    if (!p || !f) co_return;
    EndCadUIHandler* self = this;
    // Each step starts from the end of the one before: popup, flag, then the reward count together
    // with the progress bar. The claim buttons appear when the count is done, or at once if there
    // is no reward text.
    Engine::DOScale(p->transform(), 1.0f, fadeInDur)
        .SetEase(Engine::Ease::OutBack)
        .SetUpdate(true)
        .OnComplete([self, f] {
            Engine::DOScale(f->transform(), 1.0f, self->fadeInDur)
                .SetEase(Engine::Ease::OutBack)
                .SetUpdate(true)
                .OnComplete([self] {
                    if (Engine::Text* t = self->rewardTxt.Get())
                        Pellum::GameUtility::RewardTxtAnim(
                            *t, 0, self->reward, kCountSeconds, [self] { self->ClaimBtnAnim(); },
                            Engine::Ease::InOutSine);
                    else
                        self->ClaimBtnAnim();
                    self->ProgressBarAction();
                });
        });
}

// The double button grows at once and then pulses between 1 and 1.1 until TurnOff kills the tween;
// the plain claim follows after kClaimDelay.
void EndCadUIHandler::ClaimBtnAnim() {
    if (Engine::RectTransform* c = claimBtn.Get())
        Engine::DOScale(c->transform(), 1.0f, fadeInDur)
            .SetEase(Engine::Ease::OutBack)
            .SetUpdate(true)
            .SetDelay(kClaimDelay);
    if (Engine::RectTransform* x2 = claimx2Btn.Get()) {
        Engine::Transform* t = &x2->transform();
        const float dur = fadeInDur;
        Engine::DOScale(*t, 1.0f, dur)
            .SetEase(Engine::Ease::OutBack)
            .SetUpdate(true)
            .OnComplete([t, dur] {
                Engine::DOScale(*t, 1.1f, dur).SetUpdate(true).SetLoops(-1, Engine::LoopType::Yoyo);
            });
    }
}

// Hands the amount to the coin shower when there is one and adds no money itself in that case, so
// the sum is not credited twice. Either way OnCoinAnimEnd is what moves the game on.
void EndCadUIHandler::PayOut(double amount) {
    auto* hud = GamePlayUIController::Instance();
    ShowUI_CoinAnim* coins = hud ? hud->showUI_CoinAnim.Get() : nullptr;
    if (!coins) {
        // No shower in this scene: pay at once, so the reward is never lost.
        if (auto* gm = GameManager::Instance()) gm->SetPlayerMoney(gm->PlayerMoney() + amount);
        OnCoinAnimEnd();
        return;
    }
    Engine::Vec3 from = rewardTxt ? rewardTxt->transform().position() : transform().position();
    EndCadUIHandler* self = this;
    // The shower may outlast the card, so its callback checks this token before touching the
    // captured pointer.
    Engine::LifeToken life = Life();
    coins->AddCoins(from, kCoins, amount, [self, life] {
        if (life && life->alive) self->OnCoinAnimEnd();
    });
}

void EndCadUIHandler::Claim() {
    if (wasRewarded) return;
    // Set before the ad and the payout, so a second tap or a rewarded ad that finishes later finds
    // the card already claimed.
    wasRewarded = true;
    ShowInterAds();
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    PayOut(reward);
}

// Leaves wasRewarded alone until the ad reports success. An ad that is not completed therefore
// leaves both buttons usable.
void EndCadUIHandler::Claimx2() {
    if (wasRewarded) return;
    Sounds::Play(GameConfig::COLLECT_MONEY_BTN_SOUND, 0.7f);
    auto* gm = GameManager::Instance();
    if (!gm) return;
    // A reference instead of a raw pointer, because the card can be gone by the time the ad ends.
    Engine::Ref<EndCadUIHandler> self = SelfRef<EndCadUIHandler>();
    gm->ShowRewardAds(
        [self] {
            if (auto* card = self.Get()) card->OnRewardAdsSuccess();
        },
        nullptr, "OnGivex2Endwave");
}

void EndCadUIHandler::OnRewardAdsSuccess() {
    // A second completion of the ad (or one after a plain claim) pays nothing more.
    if (wasRewarded) return;
    wasRewarded = true;
    PayOut(reward * 2);
}

// ---- win ----

Engine::Routine GameWinUIHandler::OnTurnOn(std::string value) {
    Sounds::Play(GameConfig::WIN_SOUND, 1);
    if (auto* t = titleTxt.Get()) t->text = WaveIndex() == 10 ? levelTitle : waveTitle;
    // Ends a loop left from an earlier opening, so that two never throw confetti side by side.
    StopRoutine(confetti_);
    confetti_ = StartRoutine(ConfettiSequence());
    co_await EndCadUIHandler::OnTurnOn(std::move(value));
}

void GameWinUIHandler::MathReward() {
    const auto& get = EndCardLinks::Current().getWinReward;
    // With no reward hook the factor is 1, which leaves the price from RewardFor unchanged.
    float factor = get ? get(GameIndex(), WaveIndex()) : 1.0f;
    auto* gm = GameManager::Instance();
    reward = RewardFor(gm ? gm->WasBought() : 0, factor);
    // Shows zero at first; the count in the opening chain writes the rising amount.
    if (auto* t = rewardTxt.Get()) t->text = Pellum::GameUtility::SimpleText(0, 1);
}

void GameWinUIHandler::MathWadeId() {
    if (auto* t = waveIdTxt.Get())
        t->text = fmt::format("Wave {}", MatchManager::GetViritalWave(WaveIndex(), GameIndex()));
}

void GameWinUIHandler::SetProgressBar() {
    ProgressBar* bar = progressBar.Get();
    if (!bar) return;
    if (auto* bg = BackGroundController::Instance()) {
        bar->SetIconMap(bg->currentIconMap, bg->nextIconMap);
        bar->SetMapName(bg->currentMapName, bg->nextMapName);
    }
    // Starts one step back so that ProgressBarAction has a step to show: after wave 3 the bar
    // stands at 2 and moves to 3.
    bar->SetinitState(Pellum::SaturatingAdd(WaveIndex(), -1));
}

void GameWinUIHandler::ProgressBarAction() {
    if (auto* bar = progressBar.Get()) bar->Progress(WaveIndex());
}

void GameWinUIHandler::CheckFireBase() {
    int n = MatchManager::GetViritalWave(WaveIndex(), GameIndex());
    SendEvent(fmt::format("Win_Level_{}", n), "WinLevel", n);
}

// Chooses between three ways on. Wave 10 ends the game index, so the counters move on and the
// scene reloads; wave 5 reloads with the counters unchanged; after any other wave the card closes
// and the same scene plays on.
void GameWinUIHandler::OnCoinAnimEnd() {
    runtime().time().SetTimeScale(1);
    if (auto* sm = SoundManager::Instance()) sm->PlayBackGroundMusic();
    auto* gm = GameManager::Instance();
    const int wave = WaveIndex();
    if (wave == 10 && gm) {
        // The wave goes back to 0 before the game index changes, because the second call saves and
        // the record must hold both values.
        gm->SetWaveIndex(0);
        gm->SetGameIndex(Pellum::SaturatingAdd(gm->GameIndex(), 1));  // also saves the record
        ReloadLevel();
        return;
    }
    if (wave == 5) {
        ReloadLevel();
        return;
    }
    Mrec(false);
    if (auto* mm = MatchManager::Instance()) mm->matchEnd = false;
    // The battle goes on at the scale just set: the closing must not put back a 0 that the card
    // found because a full-screen ad was pausing the game when it opened (the ad then gave the
    // game its clock back under the card, and the card's 0 froze the battle for good).
    currentTimeScale = 1;
    TurnOff();
    if (const auto& hide = EndCardLinks::Current().hideFlags) hide();
    StopConfetti();
}

void GameWinUIHandler::StopConfetti() {
    StopRoutine(confetti_);
}

// Throws one randomly picked effect every 2 real seconds until the routine is stopped. An empty
// list or a missing effect skips the throw but not the wait, so the loop still yields.
Engine::Routine GameWinUIHandler::ConfettiSequence() {
    auto& rng = runtime().random();
    for (;;) {
        if (!confetties.empty()) {
            int pick = rng.Range(0, static_cast<int>(confetties.size()));
            Engine::GameObject* c = confetties[static_cast<std::size_t>(pick)].Get();
            if (c) {
                const Engine::ReferenceCanvas& page = runtime().canvas();
                Engine::Vec2 size = canvasRect ? canvasRect->size() : page.size;
                // Picks a point in the middle half of the width and from the centre up to a
                // quarter of the height: on a 1080 by 1920 canvas, x from -270 to 270 and y from 0
                // to 480.
                Engine::Vec2 at{rng.Range(-size.x / 4, size.x / 4), rng.Range(0.0f, size.y / 4)};
                // An interface effect takes the anchored position; a world effect (particles
                // draw in the world) goes where that point of the screen shows the world.
                if (auto* r = c->GetComponent<Engine::RectTransform>())
                    r->SetAnchoredPosition(at);
                else
                    c->transform().SetPosition(UiSpace::CanvasToWorld(page.Center() + at));
                // Activated before playing, so an effect that was left switched off can run.
                c->SetActive(true);
                PlayEffects(*c);
            }
        }
        co_await Engine::WaitRealtime(2);
    }
}

// ---- lose ----

Engine::Routine GameLoseUIHandler::OnTurnOn(std::string value) {
    Sounds::Play(GameConfig::LOSE_SOUND, 0.7f);
    co_await EndCadUIHandler::OnTurnOn(std::move(value));
}

void GameLoseUIHandler::MathReward() {
    const auto& get = EndCardLinks::Current().getLoseReward;
    float factor = get ? get(GameIndex(), WaveIndex()) : 1.0f;
    auto* gm = GameManager::Instance();
    reward = RewardFor(gm ? gm->WasBought() : 0, factor);
    if (auto* t = rewardTxt.Get()) t->text = Pellum::GameUtility::SimpleText(0, 1);
}

void GameLoseUIHandler::MathWadeId() {
    // Adds 1 where the win card does not: on a loss WaveIndex still counts the waves behind the
    // player, and the label names the one that was lost.
    if (auto* t = waveIdTxt.Get())
        t->text = fmt::format(
            "Wave {}",
            Pellum::SaturatingAdd(MatchManager::GetViritalWave(WaveIndex(), GameIndex()), 1));
}

void GameLoseUIHandler::SetProgressBar() {
    ProgressBar* bar = progressBar.Get();
    if (!bar) return;
    if (auto* bg = BackGroundController::Instance()) {
        bar->SetIconMap(bg->currentIconMap, bg->nextIconMap);
        bar->SetMapName(bg->currentMapName, bg->nextMapName);
    }
    // Stands at WaveIndex itself, not one below it as on the win card, since a lost wave earns no
    // step.
    bar->SetinitState(WaveIndex());
}

void GameLoseUIHandler::CheckFireBase() {
    int n = Pellum::SaturatingAdd(MatchManager::GetViritalWave(WaveIndex(), GameIndex()), 1);
    SendEvent(fmt::format("Fail_Level_{}", n), "FailLevel", n);
}

// A loss always reloads the scene, and the counters are not touched here, so the same wave is up
// again.
void GameLoseUIHandler::OnCoinAnimEnd() {
    runtime().time().SetTimeScale(1);
    if (auto* sm = SoundManager::Instance()) sm->PlayBackGroundMusic();
    ReloadLevel();
}

// ---- opening ----

void EndGameUIHandler::Start() {
    // Both cards start inactive, whatever state the scene left them in.
    if (auto* w = gameWinUIHandler.Get()) w->gameObject().SetActive(false);
    if (auto* l = gameLoseUIHandler.Get()) l->gameObject().SetActive(false);
}

void EndGameUIHandler::OnEnable() {
    // The connections last while this component is enabled, so a disabled handler opens no card.
    ListenWhileEnabled(EventManager::OnWaveComplete().Connect([this] { ShowGameWinUi(); }));
    ListenWhileEnabled(EventManager::OnWaveFaile().Connect([this] { ShowGameLoseUi(); }));
}

void EndGameUIHandler::ShowGameWinUi() {
    Open(gameWinUIHandler.Get());
}
void EndGameUIHandler::ShowGameLoseUi() {
    Open(gameLoseUIHandler.Get());
}

// The internet check and the vibration happen even when no card is assigned; only the opening
// depends on it.
void EndGameUIHandler::Open(UiHandler* card) {
    if (auto* hud = GamePlayUIController::Instance()) hud->checkInternet.SimpleCheck(*this);
    Sounds::Haptic(1, 0.5f);
    if (!card) return;
    StartRoutine(OpenLater(card->SelfRef<UiHandler>()));
}

// Runs on this handler because the card is still inactive while it waits. The delay uses real
// time, so a paused game does not hold it up, and the reference is checked again in case the card
// went away meanwhile.
Engine::Routine EndGameUIHandler::OpenLater(Engine::Ref<UiHandler> card) {
    co_await Engine::WaitRealtime(kOpenDelay);
    if (auto* sm = SoundManager::Instance()) sm->StopBackGroundMusic();
    if (auto* c = card.Get()) c->TurnOn();
}

}  // namespace Ostmere
