#include "core/game_manager/game_manager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game_manager/splash_canvas_controller.h"
#include "core/quest_messages.h"
#include "core/service_links.h"
#include "core/user_data/save_file.h"
#include "core/utility/saturating.h"
#include "engine/core/json_data.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/state_report.h"

namespace Ostmere {

namespace {

// What the game keeps "static" on GameManager, per runtime: a fresh runtime is a fresh game.
struct GameManagerStatics {
    GameManager::MoneyEvent onMoneyChange;
    GameManager::SkillEvent onNumBoomSkillChange;
    GameManager::SkillEvent onNumFreezeSkillChange;
    GameManager::SkillEvent onNumBoostSkillChange;
    std::vector<Engine::Connection> empties;
    GameManagerStatics() {
        // Each event starts with one handler that does nothing, so raising needs no test.
        empties.push_back(onMoneyChange.Connect([](double) {}));
        empties.push_back(onNumBoomSkillChange.Connect([](int) {}));
        empties.push_back(onNumFreezeSkillChange.Connect([](int) {}));
        empties.push_back(onNumBoostSkillChange.Connect([](int) {}));
    }
};

GameManagerStatics& Statics() {
    return Engine::Runtime::Current().Get<GameManagerStatics>();
}

}  // namespace

GameManager::MoneyEvent& GameManager::OnMoneyChange() {
    return Statics().onMoneyChange;
}
GameManager::SkillEvent& GameManager::OnNumBoomSkillChange() {
    return Statics().onNumBoomSkillChange;
}
GameManager::SkillEvent& GameManager::OnNumFreezeSkillChange() {
    return Statics().onNumFreezeSkillChange;
}
GameManager::SkillEvent& GameManager::OnNumBoostSkillChange() {
    return Statics().onNumBoostSkillChange;
}

// ---- properties ----

void GameManager::SetIsPlayerDataLoaded(bool value) {
    m_IsDataLoaded = value;
    LoadData();
}

void GameManager::SetGameIndex(int value) {
    m_PlayerData.gameIndex = value;
    if (value > m_PlayerData.maxGameIndex) {
        m_PlayerData.maxGameIndex = value;
        // The frontier wave counts waves won in the frontier level only.
        m_PlayerData.maxWaveIndex = 0;
    }
    SavePlayerData();
}

void GameManager::SetWaveIndex(int value) {
    m_PlayerData.waveIndex = value;
    if (m_PlayerData.maxGameIndex == m_PlayerData.gameIndex && value > m_PlayerData.maxWaveIndex)
        m_PlayerData.maxWaveIndex = value;
}

int GameManager::WasBought() const {
    // A record always holds at least one counter; a damaged one read from JSON might not.
    return m_PlayerData.wasBoughts.empty() ? 0 : m_PlayerData.wasBoughts.back();
}

void GameManager::SetWasBought(int value) {
    m_PlayerData.wasBought = value;
    if (m_PlayerData.wasBoughts.empty())
        m_PlayerData.wasBoughts.push_back(value);
    else
        m_PlayerData.wasBoughts.back() = value;
}

void GameManager::SetHighestLevel(int value) {
    m_PlayerData.highestLevel = value;
    // A new buy level starts at the counter of the level below it, so the price does not drop.
    while (static_cast<std::int64_t>(m_PlayerData.wasBoughts.size()) < std::int64_t{value} - 5)
        m_PlayerData.wasBoughts.push_back(WasBought());
}

void GameManager::SetPlayerMoney(double value) {
    if (!std::isfinite(value)) {
        // Money that is no number would be written into the save and never recover.
        Engine::LogError("money {} refused; kept {}", value, m_PlayerData.playerMoney);
        value = m_PlayerData.playerMoney;
    }
    double gain = value - m_PlayerData.playerMoney;
    if (gain > 0) {
        QuestMessages::SendMessageToCurrentQuest("GiveCoin", gain,
                                                 QuestValueUpdateType::ModifyByMessageValue);
    }
    m_PlayerData.playerMoney = value;
    OnMoneyChange().Raise(value);
}

void GameManager::SetNumBoomSkill(int value) {
    m_PlayerData.numBoomSkill = value;
    OnNumBoomSkillChange().Raise(value);
}
void GameManager::SetNumFreezeSkill(int value) {
    m_PlayerData.numFreezeSkill = value;
    OnNumFreezeSkillChange().Raise(value);
}
void GameManager::SetNumBoostSkill(int value) {
    m_PlayerData.numBoostSkill = value;
    OnNumBoostSkillChange().Raise(value);
}

// ---- lifecycle ----

void GameManager::BeforeSingletonTest() {
    m_IsDataLoaded = false;
    LoadData();
    runtime().time().SetTargetFrameRate(60);
}

void GameManager::OnSingletonAwake() {
    stateToken_ = runtime().Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
        out["gameState"] = currentGameState == GameStates::Tutorial ? "Tutorial" : "Normal";
        out["money"] = m_PlayerData.playerMoney;
        out["gameIndex"] = m_PlayerData.gameIndex;
        out["waveIndex"] = m_PlayerData.waveIndex;
    });
}

void GameManager::Start() {
    StartRoutine(InitializeGame());
    lastShowInter = 30 - adsInterTimer;
    FireBaseCheck();
}

void GameManager::Update() {
    timerCounter += runtime().time().unscaledDeltaTime();
}

void GameManager::OnDestroy() {
    if (stateToken_) runtime().Get<Engine::StateReport>().Remove(stateToken_);
}

void GameManager::OnApplicationPause(bool paused) {
    SavePlayerData();
    if (!paused) ShowOAA(false);
}

void GameManager::OnApplicationQuit() {
    SavePlayerData();
}

// ---- record ----

void GameManager::LoadData() {
    if (!m_IsDataLoaded)
        StartRoutine(LoadUserData());
    else
        OnPlayerDataLoaded.Raise();
}

Engine::Routine GameManager::LoadUserData() {
    if (!m_IsDataLoaded) {
        // A missing or unreadable file yields a fresh record (the unreadable one is kept aside),
        // so start-up never waits for a record that cannot come. A run without a data folder
        // keeps nothing on disk and reads nothing either.
        if (runtime().dataFolder().empty()) {
            m_PlayerData = {};
        } else {
            Pellum::GameUtility::SaveHold hold;
            m_PlayerData = Pellum::GameUtility::LoadPlayerData(runtime().dataFolder(),
                                                               PlayerDataRules(), &hold);
            runtime().Get<Pellum::GameUtility::SaveHold>() = std::move(hold);
        }
    }
    m_IsDataLoaded = true;
    OnPlayerDataLoaded.Raise();
    co_return;
}

GameManagerLinks& GameManagerLinks::Current() {
    return Engine::Runtime::Current().Get<GameManagerLinks>();
}

RecordRules GameManager::PlayerDataRules() {
    auto& link = GameManagerLinks::Current().playerDataRules;
    return link ? link(runtime()) : RecordRules{};
}

bool GameManager::SavePlayerData() {
    lastSaveProblem_ = Pellum::GameUtility::SaveRunPlayerData(m_PlayerData, runtime());
    return lastSaveProblem_.empty();
}

void GameManager::FireBaseCheck() {
    auto& prefs = runtime().prefs();
    if (prefs.GetInt("IsFirstGame", 1) != 1) return;
    // The analytics service drops events until it is initialised, and start-up initialises it
    // later than this runs; hold the first-launch event until it can really be recorded, and only
    // then mark it as sent, so it is neither lost nor sent twice.
    StartAsync(SendFirstGameWhenReady());
}

Engine::Routine GameManager::SendFirstGameWhenReady() {
    while (!ServiceCalls::AnalyticsInitialized())
        co_await Engine::NextFrame();
    ServiceCalls::SendNormalEvent("Total_user", {{"FirstGame", std::string("Start")}});
    runtime().prefs().SetInt("IsFirstGame", 0);
}

// ---- scenes ----

SplashCanvasController* GameManager::Splash() const {
    return SplashCanvasController::Instance();
}

void GameManager::LoadScene(int sceneId) {
    // Build indices: 0 is the start-up scene, 1 the battle scene.
    static constexpr const char* kScenes[] = {"Startup", "MainScene"};
    if (sceneId < 0 || sceneId >= 2) {
        Engine::LogError("no scene with build index {}", sceneId);
        return;
    }
    runtime().LoadSceneAsync(kScenes[sceneId], true);
}

void GameManager::LoadScene(const std::string& sceneName) {
    StartRoutine(Loading(sceneName));
}

Engine::Routine GameManager::WaitForSceneActivation(std::shared_ptr<Engine::SceneLoad> load) {
    for (;;) {
        if (load->isDone) co_return;
        if (load->progress >= 0.9f) {
            SplashCanvasController* splash = Splash();
            if (splash) {
                splash->maxProgress = 1;
                co_await Engine::WaitUntil([] {
                    auto* s = SplashCanvasController::Instance();
                    return !s || s->isCanvasLoadDone;
                });
            }
            load->allowSceneActivation = true;
            co_await Engine::NextFrame();
        } else {
            co_await Engine::NextFrame();
        }
    }
}

Engine::Routine GameManager::InitializeGame() {
    if (auto* splash = Splash()) splash->StartLoading();
    co_await Engine::Wait(0.5f);
    co_await Engine::WaitUntil([this] { return IsPlayerDataLoaded(); });

    auto load = runtime().LoadSceneAsync("MainScene", false);
    if (const auto& init = AnalyticsLinks::Current().initialize) init();
    if (auto* splash = Splash()) splash->maxProgress = 0.6f;
    float adsWait = 0;
    auto adsReady = [] {
        const auto& is = AdLinks::Current().isInitialized;
        return is && is();
    };
    // Within a wait the bar moves by the share of its longest time that has passed, so it
    // follows the start-up instead of standing still and then leaping.
    auto within = [this](float from, float to, float share) {
        if (auto* splash = Splash())
            splash->maxProgress =
                std::max(splash->maxProgress, from + (to - from) * std::clamp(share, 0.0f, 1.0f));
    };
    while (!adsReady() && adsWait < 2.0f) {
        adsWait += runtime().time().deltaTime();
        within(0.6f, 0.8f, adsWait / 2.0f);
        co_await Engine::EndOfFrame();
    }

    if (auto* splash = Splash()) splash->maxProgress = 0.8f;
    float waiter = 0;
    if (!IsOAAReady()) {
        waiter += 0.5f;
        co_await Engine::Wait(0.5f);
        within(0.8f, 0.95f, waiter / 3.5f);
        while (waiter <= 3.0f && !IsOAAReady()) {
            waiter += 0.5f;
            co_await Engine::Wait(0.5f);
            within(0.8f, 0.95f, waiter / 3.5f);
        }
    }

    auto& prefs = runtime().prefs();
    if (prefs.GetInt("FirstOpenApp", 1) == 1) {
        prefs.SetInt("FirstOpenApp", 0);  // the very first launch never shows an app-open ad
    } else {
        ShowOAA(true);
    }
    co_await Engine::Wait(0.5f);
    co_await WaitForSceneActivation(load);
}

Engine::Routine GameManager::Loading(std::string loadScene) {
    runtime().time().SetTimeScale(1);
    if (auto* splash = Splash()) {
        // The last load left the bar's limit at 1: a new load starts from nothing, or the bar
        // would be full before anything had loaded.
        splash->maxProgress = 0;
        splash->StartLoading();
    }
    co_await Engine::Wait(0.5f);
    auto load = runtime().LoadSceneAsync(loadScene, false);
    if (auto* splash = Splash()) {
        splash->maxProgress = 0.6f;
        splash->maxProgress = 0.8f;
    }
    co_await Engine::Wait(0.5f);
    co_await WaitForSceneActivation(load);
}

// ---- advertisements ----

int GameManager::Progress() const {
    return Pellum::SaturateToInt(10 * std::int64_t{m_PlayerData.gameIndex} +
                                 m_PlayerData.waveIndex - 10);
}

namespace {

bool Ask(const std::function<bool()>& f) {
    return f && f();
}

}  // namespace

void GameManager::ShowInterAds(const std::string& placement) {
    auto& ads = AdLinks::Current();
    if (!isShowInternAdsInGamePlay) return;
    if (Progress() <= 0) return;
    if (!Ask(ads.isInterAdsReady) || Ask(ads.isShowingNormalAd)) return;
    if (timerCounter - lastShowInter < adsInterTimer) return;
    lastShowInter = timerCounter;
    if (ads.showInterstitial) ads.showInterstitial(placement);
    lastShowNormalAds = timerCounter;
}

void GameManager::ShowInterAdsNoCaping(const std::string& placement) {
    auto& ads = AdLinks::Current();
    if (Progress() < 3) return;
    if (!Ask(ads.isInterAdsReady) || Ask(ads.isShowingNormalAd)) return;
    lastShowInter = timerCounter;
    if (ads.showInterstitial) ads.showInterstitial(placement);
    lastShowNormalAds = timerCounter;
}

void GameManager::ShowRewardAds(std::function<void()> success, std::function<void()> failure,
                                const std::string& placement) {
    auto& ads = AdLinks::Current();
    // No ad ready: no callback runs and the offer stays as it is, but the player is told, so a
    // tap on a watch-an-ad button never looks like a button that does nothing.
    if (!Ask(ads.isRewardAdsReady) || !ads.showRewardedAd) {
        if (ads.rewardNotReady) ads.rewardNotReady();
        return;
    }
    ads.showRewardedAd(std::move(success), std::move(failure), placement);
    lastShowNormalAds = timerCounter;
}

bool GameManager::IsOAAReady() const {
    return Ask(AdLinks::Current().isAppOpenAdAvailable);
}

void GameManager::ShowOAA(bool isFirstShow) {
    auto& ads = AdLinks::Current();
    if (!isFirstShow && timerCounter - lastShowNormalAds <= 5) return;
    if (Ask(ads.isShowingNormalAd)) return;
    if (ads.showAppOpenAdIfAvailable) ads.showAppOpenAdIfAvailable();
}

}  // namespace Ostmere
