// The three skills: what each does to the battle and which count of the record it spends.
#include "board/match_manager.h"
#include "combat/army_base_manager.h"
#include "combat/combat_links.h"
#include "combat/effect_manager.h"
#include "combat/enemy_controller.h"
#include "combat/enemy_creater.h"
#include "combat/tower_controller.h"
#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "skills/skill_button.h"

namespace Ostmere {

namespace {

// Null when no game manager exists. The `Amount` methods below then answer 0 and the `WriteAmount`
// methods drop the value.
UserData* Record() {
    auto* gm = GameManager::Instance();
    return gm ? &gm->m_PlayerData : nullptr;
}

// Returns a vector of its own, empty without a spawner, so a hit or state change that alters the
// spawner's list cannot disturb a caller's loop.
std::vector<EnemyController*> LiveEnemies() {
    auto* spawner = EnemyCreater::Instance();
    return spawner ? spawner->GetAllEnemyAlive() : std::vector<EnemyController*>{};
}

}  // namespace

// ---- bomb strike ----

int SkillButton_Boom::Amount() const {
    auto* r = Record();
    return r ? r->numBoomSkill : 0;
}
void SkillButton_Boom::WriteAmount(int value) {
    if (auto* r = Record()) r->numBoomSkill = value;
}
GameManager::SkillEvent& SkillButton_Boom::CountChanged() {
    return GameManager::OnNumBoomSkillChange();
}

void SkillButton_Boom::OnEnable() {
    SkillButton::OnEnable();
    ListenWhileEnabled(
        EventManager::OnShowTutorialUseSkill().Connect([this] { OnShowHandClick(); }));
}

void SkillButton_Boom::OnClick() {
    // Without this return, a tap during the cooldown would still set the used flag and hide the
    // hand below.
    if (inCoolDown) return;
    SkillButton::OnClick();
    runtime().prefs().SetInt(kUsedSkillKey, 1);
    HideHand();
}

void SkillButton_Boom::SkillAttack() {
    StartAsync(Strike(false));
}

void SkillButton_Boom::OnRewardAdsSuccess() {
    StartAsync(Strike(true));
}

// The cooldown starts before the first bomb, so the lock runs alongside the turns: three turns of
// 1 s end about 3 s in, against a default cooldown of 5 s.
Engine::Routine SkillButton_Boom::Strike(bool rewarded) {
    CoolDown();
    for (int i = 0; i < kTurns; ++i)
        co_await BoomTurn();
    // Sent after the last turn, and only for a use paid by an advertisement.
    if (rewarded) SendSkillEvent("_reward_done");
}

Engine::Routine SkillButton_Boom::BoomTurn() {
    if (auto* fx = EffectManager::Instance()) fx->ShowBoomVfxNew();
    co_await Engine::WaitRealtime(kTurnSeconds);
    // Whoever is alive when the bombs land, wherever they stand.
    for (EnemyController* enemy : LiveEnemies())
        if (!enemy->isdeath) enemy->TakeDamege(enemy->GetBoomDamage());
}

void SkillButton_Boom::OnShowHandClick() {
    // The hint needs a charge to spend and a player who has not used the skill: at 0 charges a tap
    // would lead to the advertisement instead.
    if (Amount() <= 0 || runtime().prefs().GetInt(kUsedSkillKey, 0) != 0) return;
    StartAsync(ShowHandLater());
}

Engine::Routine SkillButton_Boom::ShowHandLater() {
    co_await Engine::WaitRealtime(kHintDelaySeconds);
    // A tap during the wait has taught the skill already.
    if (runtime().prefs().GetInt(kUsedSkillKey, 0) != 0) co_return;
    // Looked up after the wait, since the hand may have been destroyed during those 3 seconds.
    Engine::GameObject* hand = handClick.Get();
    if (!hand) co_return;
    hand->SetActive(true);
    // -1 repeats the pulse without end; it runs until `HideHand` kills it.
    Engine::DOScale(hand->transform(), 1.25f, 1.0f).SetLoops(-1, Engine::LoopType::Yoyo);
}

void SkillButton_Boom::HideHand() {
    Engine::GameObject* hand = handClick.Get();
    if (!hand) return;
    // The pulse must die before the scale is reset, or its next step would overwrite the 1.
    Engine::DOKill(hand->transform());
    hand->transform().SetLocalScale({1, 1, 1});
    hand->SetActive(false);
}

// ---- freeze ----

int SkillButton_Freeze::Amount() const {
    auto* r = Record();
    return r ? r->numFreezeSkill : 0;
}
void SkillButton_Freeze::WriteAmount(int value) {
    if (auto* r = Record()) r->numFreezeSkill = value;
}
GameManager::SkillEvent& SkillButton_Freeze::CountChanged() {
    return GameManager::OnNumFreezeSkillChange();
}

// The list is read once, so an enemy that spawns later is not put into its idle state.
void SkillButton_Freeze::SkillAttack() {
    if (auto* fx = EffectManager::Instance()) fx->ShowSnowStorm();
    for (EnemyController* enemy : LiveEnemies())
        enemy->SwitchState(*enemy->idleState);
    CoolDown();
}

// ---- frenzy fire ----

int SkillButton_Boost::Amount() const {
    auto* r = Record();
    return r ? r->numBoostSkill : 0;
}
void SkillButton_Boost::WriteAmount(int value) {
    if (auto* r = Record()) r->numBoostSkill = value;
}
GameManager::SkillEvent& SkillButton_Boost::CountChanged() {
    return GameManager::OnNumBoostSkillChange();
}

// The flame and the turret boost do not depend on each other: if the base or the board is missing,
// its part is skipped and the cooldown still starts.
void SkillButton_Boost::SkillAttack() {
    CombatCalls::PlaySfx(GameConfig::FRENZY_FIRE_SOUND, 0.7f, false);
    if (auto* base = ArmyBaseManager::Instance()) base->ShowFlameVfx();
    // Only the turrets standing now: later ones are not boosted.
    if (auto* board = MatchManager::Instance())
        for (const auto& ref : board->currentTowers)
            if (auto* tower = ref.Get()) tower->BoostStat();
    CoolDown();
}

}  // namespace Ostmere
