// GameManager: the one long-lived object of a game run. It owns the player record in memory,
// exposes the record values that have side effects as properties, keeps the game state, counts
// real time for ad pacing, writes the save file when the app is paused, resumed or closed, and runs
// the start-up sequence and the scene change behind the splash bar.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/game_manager/singleton.h"
#include "core/user_data/record_rules.h"
#include "core/user_data/user_data.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/runtime.h"

namespace Ostmere {

enum class GameStates : int { Normal = 0, Tutorial = 1 };

class SplashCanvasController;

// What the game manager needs from the layers above it, connected by them (the scene registry
// connects the record rules from the board: scenes/scene_registry.cpp). Per runtime.
struct GameManagerLinks {
    // The rules a loaded record is held to. Unconnected: the default shape, names unchecked.
    std::function<RecordRules(Engine::Runtime&)> playerDataRules;

    static GameManagerLinks& Current();
};

class GameManager : public Singleton<GameManager> {
  public:
    // ---- statics (kept in the runtime context) ----
    // Raised by the game manager alone, from the setters.
    using MoneyEvent = Engine::OwnedEvent<void(double), GameManager>;
    using SkillEvent = Engine::OwnedEvent<void(int), GameManager>;
    static MoneyEvent& OnMoneyChange();
    static SkillEvent& OnNumBoomSkillChange();
    static SkillEvent& OnNumFreezeSkillChange();
    static SkillEvent& OnNumBoostSkillChange();

    // Lives for the whole run unless the scene says otherwise (designer data).
    GameManager() { isDontDestroyOnLoad = true; }

    // ---- fields ----
    GameStates currentGameState = GameStates::Normal;
    UserData m_PlayerData;
    bool m_IsDataLoaded = false;
    Engine::OwnedEvent<void(), GameManager> OnPlayerDataLoaded;
    float timerCounter = 0;
    float adsInterTimer = 25;
    float lastShowInter = 0;
    float lastShowNormalAds = 0;
    bool isShowInternAdsInGamePlay = false;  // designer data

    // ---- properties ----
    UserData& userData() { return m_PlayerData; }
    void SetUserData(UserData data) { m_PlayerData = std::move(data); }
    bool IsPlayerDataLoaded() const { return m_IsDataLoaded; }
    void SetIsPlayerDataLoaded(bool value);
    int GameIndex() const { return m_PlayerData.gameIndex; }
    void SetGameIndex(int value);
    int WaveIndex() const { return m_PlayerData.waveIndex; }
    void SetWaveIndex(int value);
    int WasBought() const;
    void SetWasBought(int value);
    int HighestLevel() const { return m_PlayerData.highestLevel; }
    void SetHighestLevel(int value);
    const std::string& ArmyBaseName() const { return m_PlayerData.armyBaseName; }
    void SetArmyBaseName(std::string value) { m_PlayerData.armyBaseName = std::move(value); }
    double PlayerMoney() const { return m_PlayerData.playerMoney; }
    void SetPlayerMoney(double value);
    int NumBoomSkill() const { return m_PlayerData.numBoomSkill; }
    void SetNumBoomSkill(int value);
    int NumFreezeSkill() const { return m_PlayerData.numFreezeSkill; }
    void SetNumFreezeSkill(int value);
    int NumBoostSkill() const { return m_PlayerData.numBoostSkill; }
    void SetNumBoostSkill(int value);

    // ---- methods ----
    void LoadScene(int sceneId);
    void LoadScene(const std::string& sceneName);
    Engine::Routine Loading(std::string loadScene);
    Engine::Routine InitializeGame();
    void LoadData();
    Engine::Routine LoadUserData();
    void FireBaseCheck();
    // Writes the record to the save file in the data folder; false when it could not (the log
    // and LastSaveProblem say why).
    bool SavePlayerData();
    // Why the latest save did not reach the disk, empty when it did.
    const std::string& LastSaveProblem() const { return lastSaveProblem_; }
    // What a loaded record is held to: the board's grid and bench and the turret catalog.
    RecordRules PlayerDataRules();

    // Advertisement entry points (pacing rules of the ad layer).
    void ShowInterAds(const std::string& placement);
    void ShowInterAdsNoCaping(const std::string& placement);
    void ShowRewardAds(std::function<void()> success, std::function<void()> failure,
                       const std::string& placement);
    bool IsOAAReady() const;
    void ShowOAA(bool isFirstShow);
    // Overall progress used by the pacing gates: waves won over all levels.
    int Progress() const;

    // ---- component ----
    // Every manager created loads the record and sets the frame rate, before the duplicate test.
    void BeforeSingletonTest() override;
    void OnSingletonAwake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

  private:
    Engine::Routine SendFirstGameWhenReady();
    SplashCanvasController* Splash() const;
    Engine::Routine WaitForSceneActivation(std::shared_ptr<Engine::SceneLoad> load);
    Engine::EventToken stateToken_ = 0;
    std::string lastSaveProblem_;
};

}  // namespace Ostmere
