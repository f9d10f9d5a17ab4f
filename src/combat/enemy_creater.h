// EnemyCreater: runs the level of the player's game index. It announces each wave, releases its
// armies on their schedule, warns mid-wave, waits until as many enemies have died as the wave
// holds, then advances the wave index, celebrates and, 3 s of game time later, starts the next.
// A lost wave leaves it waiting: the lose card reloads the scene, which brings a new spawner.
#pragma once

#include <string>
#include <vector>

#include "combat/enemy_data.h"
#include "combat/level_data.h"
#include "core/game_manager/singleton.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace Engine {
class GameObject;
class Random;
}  // namespace Engine

namespace Ostmere {

class EnemyController;

// A spawn point on one of the two parabolic arcs through (±1, 0) and (0, ±1), scaled by range;
// `upperOnly` (the boss, or a spawner without the lower arc) keeps it on the upper arc. x0 is
// drawn in [−1, 1], the sign draw in [0, 1].
Engine::Vec3 SpawnPointFor(float x0, float signDraw, float range, bool upperOnly);
// x0 is drawn in [−arcWidth, arcWidth]: a width below 1 leaves out the arcs' flat ends, from which
// monsters would walk in along the ground line from beyond the screen's sides.
Engine::Vec3 RandomSpawnPoint(Engine::Random& rng, float range, bool upperOnly,
                              float arcWidth = 1.0f);

class EnemyCreater : public Singleton<EnemyCreater> {
  public:
    std::vector<EnemySO> enemySOs;
    std::string enemyPrefabs = "Enemy";
    Engine::Ref<Engine::GameObject> enemyHolder;
    float range = 10;
    // Designer data: whether armies other than bosses may come from the lower arc as well. The
    // battle scene leaves it off: below the base lies the bench, and a monster coming from there
    // would fight under it, out of the player's sight.
    bool lowerArc = true;
    // Designer data: the share of each arc's width monsters come from (1: the whole arc).
    float arcWidth = 1.0f;
    static constexpr float spawnRate = 3;
    std::vector<LevelSO> levelSOs;
    int enemyKilled = 0;

    void Init();
    void AmountEnemyKill(const std::string& enemyName);
    static int TotalEnemyInWave(const Wave& wave);
    bool SuccessWave(int _totalEnemy) const { return enemyKilled >= _totalEnemy; }
    // The level record for a game index: entry min(g, count) − 1 (clamped at the first too).
    const LevelSO* LevelFor(int gameIndex) const;
    float GetConstEarn(int _gameId, int _waveId) const;
    float GetWinReward(int _gameId, int _waveId) const;
    float GetLoseReward(int _gameId, int _waveId) const;
    // Into a list the caller keeps (the skills call it per use).
    void GetAllEnemyAlive(std::vector<EnemyController*>& out) const;
    std::vector<EnemyController*> GetAllEnemyAlive() const;
    void ContinueBtn();

    EnemyController* SpawnEnemy(Engine::Vec3 pos, EnemyVisualName look, const std::string& name);
    EnemyController* CreaterEnemyByName(const std::string& name, EnemyVisualName look,
                                        Engine::Vec3 pos);

    Engine::Routine SpawnLevel(const LevelSO& levelSO);
    void StartSpawnWave(const Wave& wave);
    Engine::Routine SpawnEnemy_IE(EnemyArmy enemyArmy);
    void StartShowLog(const Wave& wave);
    Engine::Routine ShowLog_IE(float time, std::string text);
    void FireBaseCheck();
    void QuestMessageHandler();

    // Index of the running wave while one runs, −1 between waves (for the state report).
    int runningWave = -1;

    void OnSingletonAwake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

  private:
    const Wave* WaveAt(int gameId, int waveId) const;
    void ReleaseOne(const EnemyArmy& army);
    Engine::EventToken report_ = 0;
    bool initialised_ = false;
};

// The scene spawner for trying enemies out without a level.
class SpawnEnemy : public Engine::Component {
  public:
    std::string enemy = "Enemy";
    float attackRate = 5;
    float range = 10;
    int count = 0;
    EnemyVisualName look = EnemyVisualName::Bob;
    std::string enemyName = "Normal";

    void StartBtn();
    void ContinueBtn();

  private:
    Engine::Routine Spawning();
};

}  // namespace Ostmere
