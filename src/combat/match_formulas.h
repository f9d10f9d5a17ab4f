// The board's money and wave formulas (MatchManager inherits them, so they are also called by that
// name). They sit here, below the board, because the battle pays kill rewards and scales waves with
// them and must not reach up into the board to do it.
#pragma once

namespace Ostmere {

struct MatchFormulas {
    // Single precision where the game computes so, widened afterwards.
    static double MathPriceTower(int _wasBought);
    // The kill reward: the level's constant earn for this wave × the current price factor.
    static double MathCoinEarnWhenEnemyDie(float constEarn, int wasBought);
    // The same for the running level and wave and the current purchase count; 0 without a game
    // manager or a wave spawner. Needs no board, so a bare battle still pays its kills.
    static double MathCoinEarnWhenEnemyDie();
    static int GetViritalWave(int waveIndex, int gameIndex);
    static int MathLevel(int gameId, int waveId);
};

}  // namespace Ostmere
