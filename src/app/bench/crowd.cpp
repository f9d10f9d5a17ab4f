/*
 * Places a benchmark's enemies by index alone, with no randomness, so equal counts give the same
 * layout.
 */
#include "app/bench/crowd.h"

#include <cmath>

#include "combat/enemy_creater.h"

namespace Ostmere::Bench {

void SpawnCrowd(EnemyCreater& spawner, const std::string& enemyName, int count) {
    const EnemyVisualName looks[] = {EnemyVisualName::Bob,   EnemyVisualName::Chip,
                                     EnemyVisualName::Choon, EnemyVisualName::Wuppy,
                                     EnemyVisualName::Jim,   EnemyVisualName::Trashey};
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) * 2.39996f;
        // Twenty radii, 2.4 to 8.1, then over again: enemy 25 stands at 2.4 + 5 * 0.3 = 3.9.
        const float r = 2.4f + static_cast<float>(i % 20) * 0.3f;
        spawner.CreaterEnemyByName(enemyName, looks[i % 6], {r * std::cos(a), r * std::sin(a), 0});
    }
}

}  // namespace Ostmere::Bench
