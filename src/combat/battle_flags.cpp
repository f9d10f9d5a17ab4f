/*
 * Forwards reads and writes of the match flags to the current runtime's links, testing each
 * std::function first because calling an empty one throws std::bad_function_call.
 */
#include "combat/battle_flags.h"

#include "combat/match_formulas.h"
#include "core/game_manager/game_manager.h"
#include "engine/core/runtime.h"

namespace Ostmere {

BattleFlagLinks& BattleFlagLinks::Current() {
    return Engine::Runtime::Current().Get<BattleFlagLinks>();
}

namespace BattleFlags {

bool MatchStarted() {
    auto& link = BattleFlagLinks::Current().matchStarted;
    return link && link();
}

bool MatchEnded() {
    auto& link = BattleFlagLinks::Current().matchEnded;
    return link && link();
}

void SetMatchStarted(bool started) {
    auto& link = BattleFlagLinks::Current().setMatchStarted;
    if (link) link(started);
}

// Worked out afresh on each call from the wave and game indexes; nothing is cached here.
int ViritalWave() {
    auto* gm = GameManager::Instance();
    return gm ? MatchFormulas::GetViritalWave(gm->WaveIndex(), gm->GameIndex()) : 0;
}

}  // namespace BattleFlags

}  // namespace Ostmere
