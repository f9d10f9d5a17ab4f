// The benchmarks' crowd: enemies in rings around the fort, spread by the golden angle so no two
// stand on the same spot, the six everyday looks in turn.
#pragma once

#include <string>

namespace Ostmere {
class EnemyCreater;
}

namespace Ostmere::Bench {

void SpawnCrowd(EnemyCreater& spawner, const std::string& enemyName, int count);

}  // namespace Ostmere::Bench
