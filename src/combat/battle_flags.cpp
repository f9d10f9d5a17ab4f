#include "combat/battle_flags.h"

#include "board/match_manager.h"

namespace Ostmere::BattleFlags {

bool MatchStarted() {
    auto* m = MatchManager::Instance();
    return m && m->startedMatch;
}

bool MatchEnded() {
    auto* m = MatchManager::Instance();
    return m && m->matchEnd;
}

int ViritalWave() {
    if (auto* m = MatchManager::Instance()) return m->GetViritalWave();
    return 0;
}

}  // namespace Ostmere::BattleFlags
