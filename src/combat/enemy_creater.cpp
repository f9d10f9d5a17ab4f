/*
 * Drives a level's waves with several routines and builds the enemies they release. Start leads
 * through Init to SpawnLevel, the main loop, which launches one SpawnEnemy_IE routine per army and
 * a ShowLog_IE for the mid-wave warning, then polls enemyKilled frame by frame. That counter is
 * the link back: AmountEnemyKill raises it on the enemy-die event, and SpawnLevel clears it once
 * the wave is won. ReleaseOne hands enemies to SpawnEnemy, which tries a pool first, except for
 * bosses, and falls back to CreaterEnemyByName.
 */
#include "combat/enemy_creater.h"

#include <fmt/format.h>

#include <algorithm>

#include "combat/army_base_manager.h"
#include "combat/battle_flags.h"
#include "combat/combat_links.h"
#include "combat/enemy_controller.h"
#include "combat/match_formulas.h"
#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/pool/object_pooler_manager.h"
#include "core/quest_messages.h"
#include "core/utility/game_utility.h"
#include "core/utility/log_utils.h"
#include "core/utility/saturating.h"
#include "engine/core/prefs.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "engine/render/camera.h"
#include "core/service_links.h"
#include "core/quest_messages.h"

namespace Ostmere {

namespace {

const char* StateName(const EnemyController& e) {
    if (e.isdeath) return "Dead";
    return e.currentState ? e.currentState->Name() : "None";
}

}  // namespace

// The height is 1 − x0², so x0 = 0.6 with range 10 gives (6, 6.4), or (6, −6.4) when the sign draw
// is 0.5 or less. upperOnly is applied last and so overrides the sign draw.
Engine::Vec3 SpawnPointFor(float x0, float signDraw, float range, bool upperOnly) {
    float y0 = 1.0f - x0 * x0;
    if (!(signDraw > 0.5f)) y0 = -y0;
    if (upperOnly) y0 = std::fabs(y0);
    return {x0 * range, y0 * range, 0};
}

Engine::Vec3 RandomSpawnPoint(Engine::Random& rng, float range, bool upperOnly, float arcWidth) {
    const float x0 = rng.Range(-arcWidth, arcWidth);
    const float s = rng.Range(0.0f, 1.0f);
    return SpawnPointFor(x0, s, range, upperOnly);
}

void EnemyCreater::OnSingletonAwake() {
    // The callback holds `this`, so OnDestroy has to remove it. GetAllEnemyAlive does the
    // filtering, which keeps dead and inactive enemies out of the list.
    report_ = runtime().Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
        auto* gm = GameManager::Instance();
        out["waveIndex"] = gm ? gm->WaveIndex() : 0;
        out["waveRunning"] = runningWave >= 0;
        out["enemyKilled"] = enemyKilled;
        nlohmann::json list = nlohmann::json::array();
        std::vector<EnemyController*> alive;
        GetAllEnemyAlive(alive);
        for (EnemyController* e : alive) {
            auto p = e->transform().position();
            list.push_back({{"name", e->enemyName},
                            {"look", EnemyVisualNameText(e->enemyVisualName)},
                            {"health", e->health},
                            {"state", StateName(*e)},
                            {"x", p.x},
                            {"y", p.y}});
        }
        out["liveEnemies"] = std::move(list);
    });
}

void EnemyCreater::OnDestroy() {
    if (report_) runtime().Get<Engine::StateReport>().Remove(report_);
}

void EnemyCreater::OnEnable() {
    ListenWhileEnabled(
        EventManager::OnEnemyDie().Connect([this](const std::string& n) { AmountEnemyKill(n); }));
}

void EnemyCreater::Start() {
    // A second Start must not launch another SpawnLevel, which would share enemyKilled and
    // runningWave with the first. Init itself has no such guard.
    if (initialised_) return;
    initialised_ = true;
    Init();
}

const LevelSO* EnemyCreater::LevelFor(int gameIndex) const {
    // std::clamp needs a low bound no greater than the high one, so an empty list is turned away
    // first. With three levels, index 7 gives the third record and index 0 the first.
    if (levelSOs.empty()) return nullptr;
    const int n = static_cast<int>(levelSOs.size());
    const int i = std::clamp(gameIndex, 1, n) - 1;
    return &levelSOs[static_cast<std::size_t>(i)];
}

void EnemyCreater::Init() {
    auto* gm = GameManager::Instance();
    const LevelSO* level = LevelFor(gm ? gm->GameIndex() : 1);
    if (!level) {
        LogUtils::Log("Not find level");
        return;
    }
    // SpawnLevel takes the level by reference and keeps reading it across waits, so levelSOs must
    // not be changed or reallocated while the level runs.
    StartRoutine(SpawnLevel(*level));
    BattleFlags::SetMatchStarted(true);
}

void EnemyCreater::AmountEnemyKill(const std::string&) {
    ++enemyKilled;
}

// Negative amounts count as 0, matching SpawnEnemy_IE, which releases nothing for them: amounts 5,
// −2 and 3 give 8, where a plain sum would end the wave after 6 kills. With a total of 0,
// SpawnLevel's wait ends at once.
int EnemyCreater::TotalEnemyInWave(const Wave& wave) {
    int total = 0;
    for (const auto& a : wave.enemyArmies)
        total += std::max(a.amount, 0);
    if (total == 0) LogUtils::Log("Wave null");
    return total;
}

Engine::Routine EnemyCreater::SpawnLevel(const LevelSO& levelSO) {
    co_await Engine::Wait(0.3f);
    while (true) {
        auto* gm = GameManager::Instance();
        const int waveIndex = gm ? gm->WaveIndex() : 0;
        if (waveIndex < 0 || waveIndex >= static_cast<int>(levelSO.waves.size())) {
            EventManager::OnLevelComplete().Raise();
            co_return;
        }
        FireBaseCheck();
        CombatCalls::PlaySfx(GameConfig::START_WAVE_SOUND, 0.7f, false);
        const Wave& wave = levelSO.waves[static_cast<std::size_t>(waveIndex)];
        const int total = TotalEnemyInWave(wave);
        runningWave = waveIndex;
        EventManager::OnStartNewWave().Raise(waveIndex, total);
        CombatCalls::ShowLog2(GameConfig::ENEMY_IS_COMING_TEXT, Engine::Color::Red(), 70);
        StartSpawnWave(wave);
        StartShowLog(wave);
        if (gm && !gm->m_PlayerData.successAutoSpawnTutorial && gm->GameIndex() == 1 &&
            gm->WaveIndex() == 1)
            if (auto& t = CombatLinks::Current().startAutoSpawnTutorial) t();

        // Kills are counted rather than living enemies, because the field is also empty before an
        // army's startDelay has passed and between releases.
        while (enemyKilled < total)
            co_await Engine::NextFrame();

        QuestMessageHandler();
        // The index advances after the quest message is built but before OnWaveComplete is raised,
        // so listeners that ask GetWinReward pass the advanced index it expects.
        if (gm) gm->SetWaveIndex(Pellum::SaturatingAdd(gm->WaveIndex(), 1));
        // Left standing, the count would shorten the next wave: after 8 kills, a wave of 10 would
        // end on its second death.
        enemyKilled = 0;
        runningWave = -1;
        if (auto* base = ArmyBaseManager::Instance()) base->ShowConfettiVfx();
        EventManager::OnWaveComplete().Raise();
        co_await Engine::Wait(3.0f);
    }
}

void EnemyCreater::QuestMessageHandler() {
    auto* gm = GameManager::Instance();
    if (!gm) return;
    const auto& d = gm->m_PlayerData;
    // Level and wave are compared as a pair, level first. With a record of level 3, wave 4,
    // playing (3, 4) or (4, 0) sends the message and (3, 3) does not.
    if (d.gameIndex > d.maxGameIndex ||
        (d.gameIndex == d.maxGameIndex && d.waveIndex >= d.maxWaveIndex))
        QuestMessages::SendMessageToSystem("CompleteLevel",
                                           MatchFormulas::MathLevel(d.gameIndex, d.waveIndex),
                                           QuestValueUpdateType::SetToMessageValue);
}

void EnemyCreater::StartSpawnWave(const Wave& wave) {
    for (const auto& army : wave.enemyArmies)
        StartRoutine(SpawnEnemy_IE(army));
}

// The army is taken by value, so the routine keeps its own copy across waits. With startDelay 2,
// delayTime 1.5 and amount 3, releases come at about 2, 3.5 and 5 seconds.
Engine::Routine EnemyCreater::SpawnEnemy_IE(EnemyArmy enemyArmy) {
    co_await Engine::Wait(enemyArmy.startDelay);
    for (int i = 0; i < enemyArmy.amount; ++i) {
        ReleaseOne(enemyArmy);
        co_await Engine::Wait(enemyArmy.delayTime);
    }
}

void EnemyCreater::ReleaseOne(const EnemyArmy& army) {
    // The boss is told by its kind's name, not its look, and keeps to the upper arc even where
    // lowerArc is on.
    const std::string& name = EnemyTypeName(army.enemyType);
    const bool boss = name == GameConfig::ENEMY_BOSS_NAME;
    SpawnEnemy(RandomSpawnPoint(runtime().random(), range, boss || !lowerArc, arcWidth),
               army.enemyVisualName, name);
}

EnemyController* EnemyCreater::SpawnEnemy(Engine::Vec3 pos, EnemyVisualName look,
                                          const std::string& name) {
    // Pools are keyed by the look's name, and an enemy taken from one is only moved here. Without
    // a pooler, or when it returns null, a new enemy is built. The result can be null, so callers
    // must check it.
    if (name != GameConfig::ENEMY_BOSS_NAME)
        if (auto* pools = ObjectPoolerManager::Instance())
            if (Engine::GameObject* obj = pools->GetFromPool(EnemyVisualNameText(look))) {
                obj->transform().SetPosition(pos);
                return obj->GetComponent<EnemyController>();
            }
    return CreaterEnemyByName(name, look, pos);
}

EnemyController* EnemyCreater::CreaterEnemyByName(const std::string& name, EnemyVisualName look,
                                                  Engine::Vec3 pos) {
    const EnemySO* so = nullptr;
    for (const auto& s : enemySOs)
        if (s.enemyName == name) {
            so = &s;
            break;
        }
    Engine::GameObject* obj = runtime().Instantiate(enemyPrefabs, enemyHolder.Get());
    if (!obj) return nullptr;
    obj->transform().SetPosition(pos);
    obj->transform().SetLocalEulerAngles({0, 0, 0});
    auto* enemy = obj->GetComponent<EnemyController>();
    if (!so) LogUtils::Log("Not find" + name);
    if (!enemy || !so) {
        // Without its kind the enemy cannot be built; leaving it half made would hang the wave.
        runtime().Destroy(obj);
        return nullptr;
    }
    enemy->SetStat(so->enemyName, so->health, so->damege, so->speedMovement, so->attackRate,
                   so->moneyEarn);
    enemy->enemyVisualName = look;
    // GetPrefabByVisualName dereferences the record unchecked, so the look is searched for first.
    // Without a record the enemy keeps its stats but no visual is spawned here.
    if (EnemyDictionary::GetVisualSOByName(look))
        enemy->SpawnVisual(EnemyDictionary::GetPrefabByVisualName(look));
    return enemy;
}

void EnemyCreater::StartShowLog(const Wave& wave) {
    std::string text =
        wave.HaveBoss() ? GameConfig::MIDDLE_WAVE_BOSS_TEXT : GameConfig::MIDDLE_WAVE_WARNING_TEXT;
    StartRoutine(ShowLog_IE(wave.timeMiddleWave, std::move(text)));
}

Engine::Routine EnemyCreater::ShowLog_IE(float time, std::string text) {
    co_await Engine::Wait(time);
    CombatCalls::ShowWarningType2(text, 70);
    CombatCalls::PlaySfx(GameConfig::WARNING_WAVE_SOUND, 0.7f, false);
    if (BattleFlags::ViritalWave() == 3) EventManager::OnShowTutorialUseSkill().Raise();
}

void EnemyCreater::FireBaseCheck() {
    // A ViritalWave of 4 uses the key WasStartedWave5 and sends Start_Level_5. Once the key is
    // non-zero, playing that wave again sends nothing.
    const int n = Pellum::SaturatingAdd(BattleFlags::ViritalWave(), 1);
    const std::string key = fmt::format("WasStartedWave{}", n);
    auto& prefs = runtime().prefs();
    if (prefs.GetInt(key, 0) != 0) return;
    const std::string num = fmt::format("{}", n);
    ServiceCalls::SendNormalEvent("Start_Level_" + num, {{"StartLevel", num}});
    prefs.SetInt(key, 1);
}

// LevelFor clamps the level, but the wave index is not clamped: with three levels, game 9 reads
// the third level, while a wave index outside that level gives null.
const Wave* EnemyCreater::WaveAt(int gameId, int waveId) const {
    const LevelSO* level = LevelFor(gameId);
    if (!level || waveId < 0 || waveId >= static_cast<int>(level->waves.size())) {
        LogUtils::Log(fmt::format("Not find wave {} of level {}", waveId, gameId));
        return nullptr;
    }
    return &level->waves[static_cast<std::size_t>(waveId)];
}

float EnemyCreater::GetConstEarn(int _gameId, int _waveId) const {
    const Wave* w = WaveAt(_gameId, _waveId);
    return w ? w->constEarn : 0.0f;
}

// (2, 3) reads wave index 2 of level 2, and (2, 0) reads index 8 of level 1. For (1, 0) the level
// asked for is 0, which LevelFor clamps back to 1. A level with fewer than nine waves yields 0
// there.
float EnemyCreater::GetWinReward(int _gameId, int _waveId) const {
    // Called after the index advanced: wave w − 1 was just won. Index 0 means the previous level
    // ended; its ninth wave is read, as the end card has always done.
    const Wave* w = _waveId == 0 ? WaveAt(Pellum::SaturatingAdd(_gameId, -1), 8)
                                 : WaveAt(_gameId, Pellum::SaturatingAdd(_waveId, -1));
    return w ? w->rewardWin : 0.0f;
}

float EnemyCreater::GetLoseReward(int _gameId, int _waveId) const {
    // No shift here: a lost wave does not reach the step in SpawnLevel that advances the index, so
    // the index still names the wave being played.
    const Wave* w = WaveAt(_gameId, _waveId);
    return w ? w->rewardLose : 0.0f;
}

// Clearing first means a missing holder gives an empty list, not stale entries. The caller does
// not own the enemies and should not keep the pointers beyond their lifetime.
void EnemyCreater::GetAllEnemyAlive(std::vector<EnemyController*>& out) const {
    out.clear();
    Engine::GameObject* holder = enemyHolder.Get();
    if (!holder) return;
    for (Engine::GameObject* child : holder->children()) {
        if (!child->activeInHierarchy()) continue;
        auto* e = child->GetComponent<EnemyController>();
        if (e && e->isActiveAndEnabled() && !e->isdeath) out.push_back(e);
    }
}

std::vector<EnemyController*> EnemyCreater::GetAllEnemyAlive() const {
    std::vector<EnemyController*> out;
    GetAllEnemyAlive(out);
    return out;
}

void EnemyCreater::ContinueBtn() {
    BattleFlags::SetMatchStarted(false);
}

// ---- scene test spawner ----

void SpawnEnemy::StartBtn() {
    count = 30;
    StartRoutine(Spawning());
    if (auto* cam = Pellum::GameUtility::Camera()) cam->orthographicSize = 7;
    BattleFlags::SetMatchStarted(true);
}

void SpawnEnemy::ContinueBtn() {
    if (auto* cam = Pellum::GameUtility::Camera()) cam->orthographicSize = 5;
    BattleFlags::SetMatchStarted(false);
}

Engine::Routine SpawnEnemy::Spawning() {
    auto* creater = EnemyCreater::Instance();
    for (; count > 0; --count) {
        Engine::Vec3 p = RandomSpawnPoint(runtime().random(), range, false);
        // Naming the battle spawner's own template sends the enemy through its builder, which sets
        // stats and look; another template is only placed.
        if (creater && enemy == creater->enemyPrefabs) {
            creater->CreaterEnemyByName(enemyName, look, p);
        } else if (Engine::GameObject* obj = runtime().Instantiate(enemy)) {
            obj->transform().SetPosition(p);
        }
        // attackRate is releases per second and must not be 0: at 5 the gap is 0.2 s, so 30
        // enemies take about 6 s.
        co_await Engine::Wait(1.0f / attackRate);
    }
}

}  // namespace Ostmere
