/*
 * Runs the auto-spawn box on two routines that share inCooldown. Timer_IE counts a cooldown down
 * and clears the flag at the end; AutoSpawn_IE polls the flag every half second and calls Spawn,
 * which makes the turret and restarts Timer_IE. Super mode is a third routine that flips
 * currentTimerType for a while, which changes what TimeCoolDown returns. A fourth shows the
 * countdown text, arrow and fire.
 */
#include "board/box_btn.h"

#include <algorithm>

#include "board/board_links.h"
#include "board/match_manager.h"
#include "board/merge_ui_handler.h"
#include "board/tower_creater.h"
#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/utility/saturating.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/particles.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"

namespace Ostmere {

// If this routine is stopped halfway the type stays Super, so SuperTimer can stop and restart it
// to extend the mode without a gap.
Engine::Routine AutoSpawnCoroutine::ChangeToSuperTimerType_IE() {
    currentTimerType = TimerType::Super;
    co_await Engine::Wait(kSuperSeconds);
    currentTimerType = TimerType::Normal;
}

float BoxBtn::TimeCoolDown() const {
    return autoSpawnCoroutine.currentTimerType == TimerType::Super ? kSuperCooldown
                                                                   : kNormalCooldown;
}

void BoxBtn::SetCurrentTime(float value) {
    currentTime = value;
    // The bar is a share of the current mode's cooldown: 7.5 left of 15 fills half of it.
    if (fill) fill->SetFillAmount(currentTime / TimeCoolDown());
}

void BoxBtn::OnEnable() {
    ListenWhileEnabled(
        EventManager::OnNewHighestTowerLevel().Connect([this] { UpdateUiOfButton(); }));
}

void BoxBtn::Start() {
    UpdateUiOfButton();
    timer_ = StartRoutine(Timer_IE());
    StartRoutine(AutoSpawn_IE());
    particles.clear();
    if (fireVfx) fireVfx->GetComponentsInChildren(particles, true);
}

void BoxBtn::UpdateUiOfButton() {
    auto* gm = GameManager::Instance();
    // Highest level 10 gives boxes of level 4; level 3 would give -3 and is raised to 1.
    lvSpawn = std::max(Pellum::SaturatingAdd(gm ? gm->HighestLevel() : 1, -6), 1);
}

Engine::Routine BoxBtn::Timer_IE() {
    // The length is read once here, so a change of mode reaches the countdown only when the
    // routine is restarted.
    SetCurrentTime(TimeCoolDown());
    inCooldown = true;
    while (currentTime > 0) {
        // The step is taken before the wait, so 15 s makes 30 waits of 0.5 s and 1.5 s makes 3.
        SetCurrentTime(currentTime - kStep);
        co_await Engine::Wait(kStep);
    }
    inCooldown = false;
}

Engine::Routine BoxBtn::AutoSpawn_IE() {
    for (;;) {
        co_await Engine::Wait(kStep);
        auto* board = MatchManager::Instance();
        auto* bench = MergeUiHandler::Instance();
        if (board && !board->matchEnd && !inCooldown && bench && bench->HaveBaseEmpty()) Spawn();
    }
}

// Does not hold back for a running cooldown when a slot is free; AutoSpawn_IE makes that check
// before calling.
void BoxBtn::Spawn() {
    auto* bench = MergeUiHandler::Instance();
    const bool free = bench && bench->HaveBaseEmpty();
    if (inCooldown && !free) return;
    // With no free slot nothing can be made, whatever the cooldown says.
    if (!free) return;
    auto* creater = TowerCreater::Instance();
    auto name = creater ? creater->GetNameOfLevel(lvSpawn) : std::nullopt;
    if (!name) return;
    bench->CreateTowerUiByName(*name, bench->BaseEmptyIndex(), true);
    BoardCalls::PlaySfx(GameConfig::APPEAR_SOUND, 0.7f);
    StopRoutine(timer_);
    timer_ = StartRoutine(Timer_IE());
}

void BoxBtn::OnClick() {
    auto* gm = GameManager::Instance();
    if (!gm) return;
    // The first wave of the first level is the merge lesson's: the box offer waits for later.
    if (gm->GameIndex() == 1 && gm->WaveIndex() == 0) return;
    if (gm->currentGameState == GameStates::Tutorial)
        BoardCalls::Tutorial(TutorialSignal::Tutorial_ClickBtnSuccess);
    BoardCalls::OpenSuperAutoSpawn(*this);
    BoardCalls::PlaySfx(GameConfig::TAP_SOUND, 0.7f);
}

void BoxBtn::ChangToSuperTimer() {
    // The mode switch is started before the timer, because Timer_IE reads the cooldown length as
    // it begins.
    SuperTimer();
    StopRoutine(countdown_);
    countdown_ = StartRoutine(ShowTimeCoolDown_IE());
    StopRoutine(timer_);
    timer_ = StartRoutine(Timer_IE());
}

void BoxBtn::SuperTimer() {
    StopRoutine(superSwitch_);
    superSwitch_ = StartRoutine(autoSpawnCoroutine.ChangeToSuperTimerType_IE());
}

void BoxBtn::ShowFire() {
    if (!fireVfx) return;
    fireVfx->SetActive(true);
    for (auto* p : particles)
        p->Play();
}

Engine::Routine BoxBtn::ShowTimeCoolDown_IE() {
    int t = kCountdownFrom;
    if (currentTimeTxt) currentTimeTxt->gameObject().SetActive(true);
    if (arrowUp) arrowUp->SetActive(true);
    ShowFire();
    // Zero is shown as well, so 15 down to 0 makes sixteen one-second waits.
    while (t >= 0) {
        if (currentTimeTxt) currentTimeTxt->text = std::to_string(t) + "s";
        co_await Engine::Wait(1.0f);
        t -= 1;
    }
    if (currentTimeTxt) currentTimeTxt->gameObject().SetActive(false);
    if (arrowUp) arrowUp->SetActive(false);
    if (fireVfx) fireVfx->SetActive(false);
}

}  // namespace Ostmere
