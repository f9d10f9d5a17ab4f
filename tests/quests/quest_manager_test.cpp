// The quest chain: the two message routes, claiming and the next quest with its turn, the reward
// drawn for each quest, and what the manager makes of a record that does not fit the list.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/quest_messages.h"
#include "quest_fixture.h"

namespace QuestTest {
namespace {

using Ostmere::QuestValueUpdateType;
using Ostmere::RewardType;
using Ostmere::SimpleQuestSO_Cumulative;
using Ostmere::SimpleQuestSO_Restart;
constexpr auto Modify = QuestValueUpdateType::ModifyByMessageValue;
constexpr auto Set = QuestValueUpdateType::SetToMessageValue;

Ostmere::QuestList KillsThenLevels() {
    Ostmere::QuestList list;
    list.push_back(MakeQuest<SimpleQuestSO_Restart>("kills", {{"KillEnemy", 3}}));
    list.push_back(MakeQuest<SimpleQuestSO_Cumulative>(
        "levels", {{"CompleteLevel", 10}}, Ostmere::UpdateMaxValueType::CompleteLevel, 10));
    return list;
}

// What the four events said, in order.
struct Heard {
    std::vector<std::string> log;
    std::vector<Engine::Connection> connections;
    void Attach() {
        using QM = Ostmere::QuestManager;
        connections.push_back(QM::OnGiveCurrentQuest().Connect(
            [this](Ostmere::SimpleQuestSO& q) { log.push_back("give " + q.questName); }));
        connections.push_back(QM::OnUpdateCurrentQuest().Connect(
            [this](Ostmere::SimpleQuestSO& q) { log.push_back("update " + q.questName); }));
        connections.push_back(QM::OnCurrentQuestSuccess().Connect(
            [this](Ostmere::SimpleQuestSO& q) { log.push_back("success " + q.questName); }));
        connections.push_back(QM::OnGiveQuestReward().Connect([this](RewardType t) {
            log.push_back(std::string("reward ") + QM::RewardTypeName(t));
        }));
    }
};

using QuestRouting = QuestFixture;

TEST_F(QuestRouting, TheCurrentQuestRouteDropsWhatTheSystemRouteKeeps) {
    Manager(KillsThenLevels());
    Heard heard;
    heard.Attach();
    // The current quest counts kills only.
    Ostmere::QuestMessages::SendMessageToCurrentQuest("CompleteLevel", 4, Set);
    EXPECT_EQ(Stored("CompleteLevel"), nullptr);
    EXPECT_TRUE(heard.log.empty());
    Ostmere::QuestMessages::SendMessageToSystem("CompleteLevel", 4, Set);
    ASSERT_NE(Stored("CompleteLevel"), nullptr);
    EXPECT_EQ(*Stored("CompleteLevel"), 4);
    EXPECT_TRUE(heard.log.empty()) << "a key stored for later quests raises nothing";

    // A system message for the current quest's key reaches the quest.
    Ostmere::QuestMessages::SendMessageToSystem("KillEnemy", 2, Modify);
    Ostmere::QuestMessages::SendMessageToCurrentQuest("KillEnemy", 1, Modify);
    EXPECT_EQ(*Stored("KillEnemy"), 3);
    EXPECT_EQ(heard.log,
              (std::vector<std::string>{"update kills", "update kills", "success kills"}));

    // Every later message, even one the quest lacks, says again that it is complete.
    heard.log.clear();
    Ostmere::QuestMessages::SendMessageToCurrentQuest("GiveCoin", 5, Modify);
    EXPECT_EQ(heard.log, (std::vector<std::string>{"success kills"}));
}

TEST_F(QuestRouting, ClaimingTheLastQuestStartsTheListAgainOneTurnHigher) {
    Record().questValue.Add("CompleteLevel", 4);  // the player has won four waves
    auto& m = Manager(KillsThenLevels());
    EXPECT_EQ(m.rewardType, RewardType::BoomSkill) << "a new record's first reward";
    Heard heard;
    heard.Attach();

    m.GetReward();  // to "levels": target 3 in the first pass, 4 stored: complete at once
    EXPECT_EQ(Record().currentQuestId, 1);
    EXPECT_EQ(heard.log,
              (std::vector<std::string>{"reward BoomSkill", "give levels", "success levels"}));
    EXPECT_EQ(Record().currentRewardType, Ostmere::QuestManager::RewardTypeName(m.rewardType));

    heard.log.clear();
    m.GetReward();  // past the end: the first quest again, one turn up
    EXPECT_EQ(Record().currentQuestId, 0);
    EXPECT_EQ(Record().questTurn, 1);
    EXPECT_EQ(m.currentQuest->questName, "kills");
    EXPECT_EQ(*Stored("KillEnemy"), 0) << "the restart quest starts from nothing";
    ASSERT_EQ(heard.log.size(), 2u);
    EXPECT_EQ(heard.log[1], "give kills");

    m.NextQuest();  // "levels" in the second pass asks for wave 5: not yet
    EXPECT_EQ(m.currentQuest->GetMaxValue("CompleteLevel", Record()), 5);
    EXPECT_EQ(heard.log.back(), "give levels");
    m.NextQuest();
    m.NextQuest();  // third pass: base 10 + 10 × 1
    EXPECT_EQ(Record().questTurn, 2);
    EXPECT_EQ(m.currentQuest->GetMaxValue("CompleteLevel", Record()), 20);
}

TEST_F(QuestRouting, RewardsAreSkillsOnlyAndTheGemPaysTwo) {
    auto& m = Manager(KillsThenLevels());
    std::set<RewardType> drawn;
    for (int i = 0; i < 300; ++i)
        drawn.insert(m.GetRandomRewardType());
    EXPECT_EQ(drawn, (std::set<RewardType>{RewardType::BoomSkill, RewardType::FreezeSkill,
                                           RewardType::BoostSkill}));
    EXPECT_EQ(Ostmere::QuestManager::GetRewardByType(RewardType::Gem), 2);
    EXPECT_EQ(Ostmere::QuestManager::GetRewardByType(RewardType::FreezeSkill), 1);
}

TEST_F(QuestRouting, ARecordThatDoesNotFitTheListStartsAtItsFirstQuest) {
    struct Case {
        int questId;
        const char* reward;
        int expectedId;
        RewardType expectedReward;
    };
    const Case cases[] = {
        {1, "FreezeSkill", 1, RewardType::FreezeSkill},
        {7, "BoostSkill", 0, RewardType::BoostSkill},  // a longer list's index
        {-2, "Null", 0, RewardType::BoomSkill},
        {0, "Dynamite", 0, RewardType::BoomSkill},  // no such reward kind
    };
    for (const auto& c : cases) {
        Record().currentQuestId = c.questId;
        Record().currentRewardType = c.reward;
        auto& m = Manager(KillsThenLevels());
        EXPECT_EQ(Record().currentQuestId, c.expectedId) << c.questId;
        EXPECT_EQ(m.currentQuest, m.simpleQuestSOs[static_cast<std::size_t>(c.expectedId)].get());
        EXPECT_EQ(m.rewardType, c.expectedReward) << c.reward;
        rt->Destroy(m.gameObject());
        rt->Step();
    }
}

}  // namespace
}  // namespace QuestTest
