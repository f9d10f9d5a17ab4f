// The game's events and the panel registry: listeners must hear events in the order they were
// added, never after removing themselves, and only in their own runtime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/event_test_access.h"

#include "board/tower_so.h"
#include "core/event_manager.h"
#include "core/game_config.h"
#include "engine/core/runtime.h"
#include "ui/event_observer.h"

namespace {

using Ostmere::EventManager;
using Ostmere::EventObserver;
using Ostmere::EventObserverLinks;
using Ostmere::UiHandler;

Engine::RuntimeOptions Quiet() {
    Engine::RuntimeOptions o;
    o.referenceCanvas = Ostmere::GameConfig::kReferenceCanvas;
    o.quietLog = true;
    return o;
}

TEST(EventManagerTest, HandlersRunInOrderAndARemovedOneIsNeverCalledAgain) {
    Engine::Runtime rt(Quiet());
    std::vector<std::string> heard;
    auto& ev = EventManager::OnEnemyDie();
    auto board = ev.Connect([&](const std::string& n) { heard.push_back("board:" + n); });
    auto slider = ev.Connect([&](const std::string& n) { heard.push_back("slider:" + n); });
    auto wave = ev.Connect([&](const std::string& n) { heard.push_back("wave:" + n); });
    Engine::EventTestAccess::Raise(ev, "Normal");
    // Taking out the middle one must leave the other two in their order: Boss is then heard by
    // board and after it by wave.
    slider.Disconnect();
    Engine::EventTestAccess::Raise(ev, "Boss");
    EXPECT_EQ(heard, (std::vector<std::string>{"board:Normal", "slider:Normal", "wave:Normal",
                                               "board:Boss", "wave:Boss"}));
}

TEST(EventManagerTest, EventsWorkWithoutAManagerAndStartWithOneEmptyHandler) {
    Engine::Runtime rt(Quiet());
    EXPECT_EQ(EventManager::Instance(), nullptr);
    // Count includes the empty handler an event starts with, so a fresh event reads 1 and not 0.
    EXPECT_EQ(EventManager::OnWaveComplete().Count(), 1u);
    EXPECT_EQ(EventManager::OnStartNewWave().Count(), 1u);
    Ostmere::TowerSO tower;
    tower.towerName = "Tower_Lv2";
    Engine::EventTestAccess::Raise(EventManager::OnSpawnNewTower(),
                                   tower);  // harmless with no listener
    std::string seen;
    auto onPurchasedNewTower1 = EventManager::OnPurchasedNewTower().Connect(
        [&](const Ostmere::TowerSO& t) { seen = t.towerName; });
    Engine::EventTestAccess::Raise(EventManager::OnPurchasedNewTower(), tower);
    EXPECT_EQ(seen, "Tower_Lv2");
}

TEST(EventManagerTest, ListenersOfOneRuntimeNeverHearTheNext) {
    int calls = 0;
    {
        Engine::Runtime first(Quiet());
        auto onWaveFaile2 = EventManager::OnWaveFaile().Connect([&] { ++calls; });
        Engine::EventTestAccess::Raise(EventManager::OnWaveFaile());
    }
    // Created after the block above has destroyed the first runtime. The same static call now
    // reaches an event without the old handler, so calls stays at the 1 from the first raise.
    Engine::Runtime second(Quiet());
    Engine::EventTestAccess::Raise(EventManager::OnWaveFaile());
    EXPECT_EQ(calls, 1);
}

TEST(EventManagerTest, FirstManagerWinsAndALaterOneDestroysItsObject) {
    Engine::Runtime rt(Quiet());
    auto& a = rt.CreateObject("EventManager");
    auto& first = a.AddComponent<EventManager>();
    auto& b = rt.CreateObject("EventManager (2)");
    b.AddComponent<EventManager>().isDontDestroyOnLoad = true;
    rt.Step();
    EXPECT_EQ(EventManager::Instance(), &first);
    EXPECT_EQ(rt.Find("EventManager (2)"), nullptr);
    // Once the first is gone, the next one to be created takes its place.
    rt.Destroy(a);
    // Destruction takes effect by the end of the step, and Instance() then reads null until
    // another manager is added.
    rt.Step();
    EXPECT_EQ(EventManager::Instance(), nullptr);
    auto& c = rt.CreateObject("EventManager (3)");
    // Registers while being added: Instance() is right with no step in between.
    auto& third = c.AddComponent<EventManager>();
    EXPECT_EQ(EventManager::Instance(), &third);
}

// A panel that records what it was given and shows itself.
class RecordingPanel : public UiHandler, public Ostmere::IRewardReadyPanel {
  public:
    // Must be set before the panel is readied or opened, as both write through it unchecked.
    std::vector<std::string>* log = nullptr;
    void Ready(double reward) override { log->push_back("ready " + std::to_string(int(reward))); }
    void TurnOn(std::string value) override {
        log->push_back(name() + " on" + (value.empty() ? "" : " " + value));
        // Calling the base keeps the real opening behaviour, so a test can check the object's
        // active state as well as the log.
        UiHandler::TurnOn(value);
    }
    // Finishes at once, so opening runs no further steps.
    Engine::Routine OnTurnOn(std::string) override { co_return; }
};

class EventObserverTest : public ::testing::Test {
  protected:
    // Declared first, so it is built before the observer and destroyed after it.
    Engine::Runtime rt{Quiet()};
    std::vector<std::string> log;
    EventObserver observer;

    Engine::Ref<UiHandler> Panel(const std::string& name) {
        auto& go = rt.CreateObject(name);
        auto& p = go.AddComponent<RecordingPanel>();
        p.log = &log;
        // Switched off after the component is added, so a panel found active later was opened
        // through the observer.
        go.SetActive(false);
        return p.SelfRef<UiHandler>();
    }
};

TEST_F(EventObserverTest, BonusPackGetsItsRewardBeforeItOpens) {
    observer.bonusPackUIHandler = Panel("BonusPack");
    // The observer is given a UiHandler reference, yet the reward goes through IRewardReadyPanel,
    // which the panel must also provide.
    observer.BonusPackUiOpen(1250);
    EXPECT_EQ(log, (std::vector<std::string>{"ready 1250", "BonusPack on"}));
    EXPECT_TRUE(observer.bonusPackUIHandler->gameObject().activeSelf());
}

TEST_F(EventObserverTest, NewMonsterPreviewIsOpenedWithTheMonsterName) {
    observer.previewNewMonsterUIHandler = Panel("Preview");
    observer.NewMonsterUiOpen("Goblin");
    EXPECT_EQ(log, (std::vector<std::string>{"Preview on Goblin"}));
}

TEST_F(EventObserverTest, PrivacyPanelOpensOnlyUntilThePlayerAgrees) {
    observer.privacyPolicyUIHandler = Panel("Privacy");
    observer.PrivacyUiOpen();  // nothing connected: consent counts as not given
    bool agreed = true;
    // Reads agreed by reference, so changing the variable changes the answer: true keeps the panel
    // shut, false opens it. With the call made before the link was set, that makes two openings.
    EventObserverLinks::Current().isAgree = [&] { return agreed; };
    observer.PrivacyUiOpen();
    agreed = false;
    observer.PrivacyUiOpen();
    EXPECT_EQ(log, (std::vector<std::string>{"Privacy on", "Privacy on"}));
}

TEST_F(EventObserverTest, RatingIsAskedForAtTheFourthWaveOfEveryLevelOnly) {
    int asked = 0;
    observer.ShowRatePopup(3, 20);  // no maker services: nothing happens
    EventObserverLinks::Current().showRatePopup = [&] { ++asked; };
    // Wave indices count from 0, so 3 is the fourth wave. It stands in the list twice and the
    // rating is asked for both times; an earlier request is not remembered.
    for (int wave : {0, 1, 2, 3, 4, 9, 3})
        observer.ShowRatePopup(wave, 20);
    EXPECT_EQ(asked, 2);
}

TEST_F(EventObserverTest, MissingOrDestroyedPanelOpensNothing) {
    observer.vipRewardUIHandler = Panel("Vip");
    rt.Destroy(observer.vipRewardUIHandler->gameObject());
    // After this step the stored reference points to a destroyed object and must act like one that
    // was not set.
    rt.Step();
    observer.MonsterBookUiOpen();  // never wired
    observer.VipRewardUiOpen();
    EXPECT_TRUE(log.empty());
}

}  // namespace
