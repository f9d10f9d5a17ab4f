// The quest record: its three target formulas in their single-precision steps, how a message
// changes a stored value, completion over several values, and what giving a quest does.
#include <gtest/gtest.h>

#include <memory>

#include "quests/simple_quest_so.h"

namespace {

using Ostmere::QuestValueUpdateType;
using Ostmere::SimpleQuestSO;
using Ostmere::UpdateMaxValueType;
using Ostmere::UserData;
constexpr auto Modify = QuestValueUpdateType::ModifyByMessageValue;
constexpr auto Set = QuestValueUpdateType::SetToMessageValue;

// Builds a quest of the given kind without the designer's list, so a test sets just the formula,
// its parameter and the counted values. It returns the base type, and the tests then reach the
// restart or cumulative behaviour through the same SimpleQuestSO calls.
template <class Kind>
std::unique_ptr<SimpleQuestSO> Quest(UpdateMaxValueType formula, float para,
                                     std::vector<Ostmere::QuestValue> values) {
    auto q = std::make_unique<Kind>();
    q->questName = "test";
    q->updateMaxValueType = formula;
    q->para = para;
    q->questValues = std::move(values);
    return q;
}

// Worked from the table: Add gives base + para × turn, so 10 + 1.5 × 3 = 14.5. Multip gives base ×
// (1 + para × turn), so 20 × (1 + 1 × 2) = 60. CompleteLevel uses its fixed targets for turns 0
// and 1, then base + para × (turn − 1), so turn 4 gives 100 + 10 × 3 = 130.
TEST(QuestTargets, FormulasByTurn) {
    struct Case {
        UpdateMaxValueType formula;
        float para;
        double base;
        int turn;
        double expected;
    };
    const Case cases[] = {
        {UpdateMaxValueType::Add, 1.5f, 10, 0, 10},
        {UpdateMaxValueType::Add, 1.5f, 10, 3, 14.5},
        // The product is taken in single precision: 0.1f × 3 is not 0.3.
        {UpdateMaxValueType::Add, 0.1f, 1, 3, 1 + static_cast<double>(0.1f * 3.0f)},
        {UpdateMaxValueType::Multip, 1, 20, 0, 20},
        {UpdateMaxValueType::Multip, 1, 20, 2, 60},
        {UpdateMaxValueType::Multip, 0.5f, 10, 1, 15},
        // The first two passes ask for waves 3 and 5, whatever the record says.
        {UpdateMaxValueType::CompleteLevel, 10, 100, 0, 3},
        {UpdateMaxValueType::CompleteLevel, 10, 100, 1, 5},
        {UpdateMaxValueType::CompleteLevel, 10, 100, 2, 110},
        {UpdateMaxValueType::CompleteLevel, 10, 100, 4, 130},
        // A formula value the list does not name counts as Multip.
        {static_cast<UpdateMaxValueType>(7), 1, 20, 1, 40},
    };
    for (const auto& c : cases) {
        auto q =
            Quest<Ostmere::SimpleQuestSO_Cumulative>(c.formula, c.para, {{"KillEnemy", c.base}});
        UserData record;
        record.questTurn = c.turn;
        // The comparison is exact, with no tolerance, so moving a formula's steps from single to
        // double precision would fail the 0.1f case.
        EXPECT_EQ(q->GetMaxValue("KillEnemy", record), c.expected)
            << "formula " << static_cast<int>(c.formula) << " turn " << c.turn;
        EXPECT_EQ(q->GetMaxValue("killenemy", record), 0) << "keys are case-sensitive";
    }
}

// The record starts empty, so the first message stores its 4 whether it is a modify or a set. The
// second message, 3, then tells the types apart: modify gives 4 + 3 = 7 and set gives 3.
TEST(QuestMessages, FirstMessageInsertsThenTypesDiffer) {
    struct Case {
        const char* name;
        QuestValueUpdateType first, second;
        double expectedAfterSecond;
    };
    // First message 4, second 3.
    const Case cases[] = {
        {"modify then modify", Modify, Modify, 7},
        {"set then modify", Set, Modify, 7},
        {"modify then set", Modify, Set, 3},
        {"set then set", Set, Set, 3},
        {"unknown type leaves it", Modify, static_cast<QuestValueUpdateType>(5), 4},
    };
    for (const auto& c : cases) {
        auto q = Quest<Ostmere::SimpleQuestSO_Cumulative>(UpdateMaxValueType::Add, 0,
                                                          {{"MergeTurret", 100}});
        UserData record;
        // True means that the quest counts this key and took the message. It says nothing about
        // completion, since the target here is 100.
        EXPECT_TRUE(q->SendValue("MergeTurret", 4, record, c.first)) << c.name;
        ASSERT_NE(record.questValue.Find("MergeTurret"), nullptr) << c.name;
        EXPECT_EQ(*record.questValue.Find("MergeTurret"), 4) << c.name;
        q->SendValue("MergeTurret", 3, record, c.second);
        EXPECT_EQ(*record.questValue.Find("MergeTurret"), c.expectedAfterSecond) << c.name;
    }
}

// A refused message returns false and must not insert the key either, or the record would gather
// values the current quest never asked for.
TEST(QuestMessages, AKeyTheQuestLacksChangesNothing) {
    auto q = Quest<Ostmere::SimpleQuestSO_Restart>(UpdateMaxValueType::Add, 0, {{"KillEnemy", 1}});
    UserData record;
    EXPECT_FALSE(q->SendValue("GiveCoin", 50, record, Modify));
    EXPECT_TRUE(record.questValue.empty());
    EXPECT_FALSE(q->isSuccess);
}

TEST(QuestCompletion, TwoValuesBothMustReachTheirTargets) {
    auto q = Quest<Ostmere::SimpleQuestSO_Restart>(UpdateMaxValueType::Add, 0,
                                                   {{"KillEnemy", 5}, {"MergeTurret", 2}});
    UserData record;
    // Nine kills pass the target of 5, but MergeTurret has no entry in the record yet, and an
    // absent value counts as not reached.
    q->SendValue("KillEnemy", 9, record, Modify);
    EXPECT_FALSE(q->isSuccess) << "a value never messaged keeps the quest incomplete";
    q->SendValue("MergeTurret", 1, record, Modify);
    EXPECT_FALSE(q->isSuccess);
    q->SendValue("MergeTurret", 1, record, Modify);
    EXPECT_TRUE(q->isSuccess);
    // Exactly at the target counts; above it too.
    q->SendValue("KillEnemy", 5, record, Set);
    EXPECT_TRUE(q->isSuccess);
    // 4.5 would round to 5, so this also shows that the stored value is compared unrounded. A
    // quest that was complete can become incomplete again.
    q->SendValue("KillEnemy", 4.5, record, Set);
    EXPECT_FALSE(q->isSuccess) << "completion is recomputed by every message";
}

// The three quests share one record, so their order matters: the cumulative quest must leave the 6
// alone, and the restart quest then clears its own keys and must still leave that 6 alone.
TEST(QuestGiving, CumulativeCountsWhatIsStoredRestartStartsAtZero) {
    UserData record;
    record.questValue.Add("HighestTurretLevel", 6);
    record.questValue.Add("KillEnemy", 40);

    auto cumulative = Quest<Ostmere::SimpleQuestSO_Cumulative>(UpdateMaxValueType::Add, 0,
                                                               {{"HighestTurretLevel", 5}});
    // Set beforehand so that the check below can see giving clear it. A fresh quest would be false
    // already and prove nothing.
    cumulative->isSuccess = true;
    EXPECT_TRUE(cumulative->OnGiveThisQuest(record)) << "already at level 6, target 5";
    EXPECT_FALSE(cumulative->isSuccess) << "giving reports completion but does not set it";
    EXPECT_EQ(*record.questValue.Find("HighestTurretLevel"), 6);

    auto restart = Quest<Ostmere::SimpleQuestSO_Restart>(UpdateMaxValueType::Add, 0,
                                                         {{"KillEnemy", 10}, {"GiveCoin", 5}});
    // The 40 stored kills would pass the target of 10, so a false result here means that the reset
    // happens before completion is judged.
    EXPECT_FALSE(restart->OnGiveThisQuest(record));
    EXPECT_EQ(*record.questValue.Find("KillEnemy"), 0) << "earlier kills do not count";
    ASSERT_NE(record.questValue.Find("GiveCoin"), nullptr) << "an absent key is inserted at 0";
    EXPECT_EQ(*record.questValue.Find("GiveCoin"), 0);
    EXPECT_EQ(*record.questValue.Find("HighestTurretLevel"), 6) << "other keys are kept";

    // No message or earlier quest has stored MergeTurret, so this is the cumulative quest's path
    // for a missing key: it reports incomplete.
    auto empty =
        Quest<Ostmere::SimpleQuestSO_Cumulative>(UpdateMaxValueType::Add, 0, {{"MergeTurret", 1}});
    EXPECT_FALSE(empty->OnGiveThisQuest(record)) << "a value never stored is not reached";
}

}  // namespace
