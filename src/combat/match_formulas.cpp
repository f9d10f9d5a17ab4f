#include "combat/match_formulas.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "combat/enemy_creater.h"
#include "core/game_manager/game_manager.h"
#include "core/utility/saturating.h"

namespace Ostmere {

namespace {

// 1.07 and 10 as the game writes them: single-precision constants, power and product in float.
// After about 1,300 purchases the float overflows; the largest float stands in for infinity so
// that prices, rewards and the money built on them stay numbers (an infinite price made money
// infinite or not a number, and the save with it).
float PriceFactor(int wasBought) {
    float f = std::pow(1.07f, static_cast<float>(wasBought)) * 10.0f;
    return std::isfinite(f) ? f : std::numeric_limits<float>::max();
}

}  // namespace

double MatchFormulas::MathPriceTower(int _wasBought) {
    return static_cast<double>(PriceFactor(_wasBought));
}

double MatchFormulas::MathCoinEarnWhenEnemyDie(float constEarn, int wasBought) {
    return static_cast<double>(constEarn) * static_cast<double>(PriceFactor(wasBought));
}

double MatchFormulas::MathCoinEarnWhenEnemyDie() {
    auto* gm = GameManager::Instance();
    auto* waves = EnemyCreater::Instance();
    if (!gm || !waves) return 0;
    return MathCoinEarnWhenEnemyDie(waves->GetConstEarn(gm->GameIndex(), gm->WaveIndex()),
                                    gm->WasBought());
}

int MatchFormulas::GetViritalWave(int waveIndex, int gameIndex) {
    return Pellum::SaturateToInt(std::int64_t{waveIndex} + 10 * std::int64_t{gameIndex} - 10);
}

int MatchFormulas::MathLevel(int gameId, int waveId) {
    return Pellum::SaturateToInt(std::int64_t{waveId} + 10 * std::int64_t{gameId} - 9);
}

}  // namespace Ostmere
