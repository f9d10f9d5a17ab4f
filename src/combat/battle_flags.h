// The board's battle flags as the battle sees them. The board owns startedMatch and matchEnd and
// connects these links when it wakes (board/match_manager.cpp). Unconnected (no board: a lone
// turret or enemy under test) the match counts as not started and not ended, and the spawner's
// start and stop change nothing.
#pragma once

#include <functional>

namespace Ostmere {

struct BattleFlagLinks {
    std::function<bool()> matchStarted;
    std::function<bool()> matchEnded;
    std::function<void(bool)> setMatchStarted;

    static BattleFlagLinks& Current();  // of the current runtime
};

namespace BattleFlags {

bool MatchStarted();
bool MatchEnded();
void SetMatchStarted(bool started);
int ViritalWave();  // the record's virtual wave number; 0 without a game manager

}  // namespace BattleFlags

}  // namespace Ostmere
