/*
 * Runs the gameplay HUD by reacting to events. Enabling it connects the money, new turret, ad and
 * wave events to the counter, the panel registry and the banner; Start then clears the pools,
 * refreshes the money and begins the internet and consent checks. The monster fly-in spans many
 * frames: ShowAnim sets it going, and its completion callback opens the preview and releases the
 * caller.
 */
#include "ui/game_play_ui_controller.h"

#include "board/match_manager.h"
#include "combat/enemy_data.h"
#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/pool/pool_system.h"
#include "core/utility/game_utility.h"
#include "core/utility/log_utils.h"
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
#include "ui/sound_manager.h"
#include "ui/ui_space.h"

namespace Ostmere {

namespace {

Engine::Routine SimpleCheckRoutine() {
    // The link is read after this wait, so a dialog connected during the first frame is still
    // found.
    co_await Engine::NextFrame();
    if (Pellum::GameUtility::IsInternetAvailable()) co_return;
    const auto& dialog = HudLinks::Current().showConnectionDialog;
    if (dialog)
        dialog();
    else
        LogUtils::Log("No internet: the connection dialog is not available");
}

// Activates the object and walks down the tree until it meets a particle system. Children below a
// found system are not visited; an object without one only passes the call on to its children.
void PlayParticles(Engine::GameObject& obj) {
    obj.SetActive(true);
    if (auto* ps = obj.GetComponent<Engine::ParticleSystem>())
        ps->Play(true);
    else
        for (auto* child : obj.children())
            PlayParticles(*child);
}

}  // namespace

HudLinks& HudLinks::Current() {
    return Engine::Runtime::Current().Get<HudLinks>();
}

void CheckInternet::SimpleCheck(Engine::Component& owner) {
    owner.StartRoutine(SimpleCheckRoutine());
}

void GamePlayUIController::BeforeSingletonTest() {
    runtime().Get<Engine::TweenManager>().SetCapacity(500, 125);
    runtime().time().SetTimeScale(1);
}

void GamePlayUIController::OnEnable() {
    ListenWhileEnabled(
        GameManager::OnMoneyChange().Connect([this](double v) { OnMoneyChange(v); }));
    ListenWhileEnabled(EventManager::OnPurchasedNewTower().Connect(
        [this](const TowerSO& t) { eventObserver.PreviewNewTowerOpen(t); }));
    ListenWhileEnabled(
        HudLinks::Current().adsRewardNotReady.Connect([this] { OnAdsRewardNotReady(); }));
    ListenWhileEnabled(EventManager::OnStartNewWave().Connect(
        [this](int id, int total) { eventObserver.ShowRatePopup(id, total); }));
    if (const auto& hide = HudLinks::Current().hideMrec) hide();
}

void GamePlayUIController::Start() {
    // Nothing pooled may survive from a previous scene: its objects are gone.
    Pellum::PoolSystem::ClearPool();
    // Adding 0 leaves the balance as it is; the call is there for what setting the money triggers.
    // OnEnable has already connected the counter to the money event by now.
    if (auto* gm = GameManager::Instance()) gm->SetPlayerMoney(gm->PlayerMoney() + 0);
    checkInternet.SimpleCheck(*this);
    eventObserver.PrivacyUiOpen();
}

void GamePlayUIController::OnMoneyChange(double newMoneyValue) {
    Engine::Text* text = moneyTxt.Get();
    if (!text) return;
    text->text = Pellum::GameUtility::SimpleText(newMoneyValue, 1);
    // Ends the running pop before the next one starts, so two tweens never scale the counter at
    // once. Passing true completes it, which puts the scale back to 1, and the new pop grows from
    // there to 1.3.
    moneyPop_.Kill(true);
    Engine::Transform* t = &text->transform();
    // Game time: a change while the battle is paused shows at once and pops when it resumes.
    moneyPop_ = Engine::DOScale(*t, 1.3f, 0.1f).OnComplete([t] { t->SetLocalScale({1, 1, 1}); });
}

void GamePlayUIController::SettingUiOpen() {
    auto* gm = GameManager::Instance();
    // Without a game manager there is no tutorial state to respect, so the panel still opens, only
    // without the ad call.
    if (gm && gm->currentGameState == GameStates::Tutorial) return;
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    if (gm) gm->ShowInterAds("");
    if (auto* p = eventObserver.settingUIHandler.Get()) p->TurnOn();
}

void GamePlayUIController::ShopUiOpen() {
    auto* gm = GameManager::Instance();
    if (gm && gm->currentGameState == GameStates::Tutorial) return;
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    if (gm) gm->ShowInterAds("");
    if (auto* p = eventObserver.shopUIHandler.Get())
        p->TurnOn();
    else
        LogUtils::Log("GamePlayUIController: the shop panel is not in this scene");
}

void GamePlayUIController::ShowAnim(Engine::Transform& monsterTrans,
                                    const std::string& newMonsterName, std::function<void()> done) {
    auto unlock = [done = std::move(done)] {
        if (done) done();
    };
    Engine::Image* icon = newMonsterIcon.Get();
    if (!icon) {
        unlock();
        return;
    }
    // A name that does not parse, or has no visual, leaves the icon with the sprite it already
    // had.
    if (auto look = ParseEnemyVisualName(newMonsterName))
        if (const EnemyVisualSO* so = EnemyDictionary::GetVisualSOByName(*look))
            icon->sprite = so->avatar;
    Engine::Transform* t = &icon->transform();
    auto& tweens = runtime().Get<Engine::TweenManager>();
    // One icon serves every fly-in, so tweens still moving it are dropped before it is placed over
    // the new monster.
    tweens.KillTarget(t);
    Engine::DOKill(*t);
    t->SetPosition(UiSpace::WorldToCanvas(monsterTrans.position()));
    t->SetLocalScale({0, 0, 0});
    icon->gameObject().SetActive(true);
    // Without a target the icon's own position is the goal, read after SetPosition above, so it
    // grows and stays put. The timing is the same either way: 0.75 s of growing plus 1.25 s of
    // moving, 2 s in all.
    Engine::Vec3 to = target ? target->transform().position() : t->position();
    EventObserver* observer = &eventObserver;
    std::string name = newMonsterName;
    tweens.CreateSequence()
        .Append(Engine::DOScale(*t, 1.5f, 0.75f))
        .Append(Engine::DOMove(*t, to, 1.25f))
        .SetTarget(Engine::TweenTarget(t, icon->gameObject().Life()))
        .OnComplete([observer, t, unlock] {
            // Tested here first, so a HUD without the preview panel skips the log line that Panel
            // would write.
            if (observer->previewNewMonsterUIHandler) {
                auto* hud = GamePlayUIController::Instance();
                if (hud) observer->NewMonsterUiOpen(hud->pendingMonster_);
            }
            t->gameObject().SetActive(false);
            unlock();
        });
    // Stored after the sequence is built; the callback reads it when the fly-in ends.
    pendingMonster_ = std::move(name);
}

void GamePlayUIController::PlayConfetti(int amount) {
    // Stops at the shorter of the two counts: 5 asked with 3 entries plays 3. An empty reference
    // is skipped but still uses up one of the amount.
    for (int i = 0; i < amount && i < static_cast<int>(confettiUi.confetties.size()); ++i)
        if (auto* c = confettiUi.confetties[static_cast<std::size_t>(i)].Get()) PlayParticles(*c);
}

void GamePlayUIController::LoadBlack() {
    if (auto* b = blackLoad.Get()) Engine::DOFade(*b, 1, 0.5f);
}

void GamePlayUIController::OnAdsRewardNotReady() {
    showLogUI.ShowLog(GameConfig::REWARD_ADS_NOT_READY_TEXT, std::nullopt, 70);
}

}  // namespace Ostmere
