// What the combat code asks of the board's battle flags. Without a board in the scene (unit
// tests of a lone turret or enemy) the match counts as not started and not ended.
#pragma once

namespace Ostmere::BattleFlags {

bool MatchStarted();
bool MatchEnded();
int ViritalWave();  // the board's virtual wave number; 0 without a game manager

}  // namespace Ostmere::BattleFlags
