// The quest strip over a small list: grey and deaf until complete, then pulsing with the one-time
// hand; the claim plays its sound, gives the next quest and reports the first claim only once.
#include <gtest/gtest.h>

#include "combat/combat_links.h"
#include "core/quest_messages.h"
#include "core/service_links.h"
#include "engine/core/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "quest_fixture.h"
#include "quests/quest_strip_scene.h"
#include "quests/quest_ui.h"

namespace QuestTest {
namespace {

using Ostmere::QuestValueUpdateType;

// A strip on a bare canvas, with sound and analytics replaced by lists the tests can read. The
// hooks are set before the strip exists, so nothing it sends is missed, and the manager comes
// before the strip, which shows the manager's current quest.
class QuestStrip : public QuestFixture {
  protected:
    QuestStrip() {
        Ostmere::CombatLinks::Current().playSfx = [this](const std::string& key, float, bool) {
            sounds.push_back(key);
        };
        Ostmere::AnalyticsLinks::Current().sendNormalEvent =
            [this](const std::string& name, const Ostmere::Platform::AnalyticsParameters&) {
                events.push_back(name);
            };
        Ostmere::QuestList list;
        list.push_back(
            MakeQuest<Ostmere::SimpleQuestSO_Restart>("Defeat monsters", {{"KillEnemy", 3}}));
        list.push_back(
            MakeQuest<Ostmere::SimpleQuestSO_Restart>("Merge turrets", {{"MergeTurret", 1}}));
        Manager(std::move(list));
        auto& canvas = rt->CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        Ostmere::BuildQuestStrip(*rt, canvas);
        // One frame lets the new strip start and fill its texts before a test reads them.
        Frames(1);
        strip = rt->Find("QuestStrip")->GetComponent<Ostmere::QuestUi>();
    }
    // Sends the message a kill would send, so no enemy or combat is needed.
    void Kill() {
        Ostmere::QuestMessages::SendMessageToCurrentQuest(
            "KillEnemy", 1, QuestValueUpdateType::ModifyByMessageValue);
    }

    Ostmere::QuestUi* strip = nullptr;
    std::vector<std::string> sounds, events;
};

TEST_F(QuestStrip, GreyUntilCompleteThenClaimedOnce) {
    EXPECT_EQ(strip->questName->text, "Defeat monsters");
    EXPECT_EQ(strip->giveQuest_per->text, "0/3");
    EXPECT_EQ(strip->questSuccess_Reward->text, "+1");
    EXPECT_EQ(strip->rewardIcon->sprite, "ui/IconBomb") << "a new record's first reward";
    EXPECT_TRUE(strip->grayScale->activeSelf());

    // One kill of three, so the claim that follows is refused and quest 0 stays current.
    Kill();
    strip->GiveReward();  // not complete: nothing, not even the sound
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(Record().currentQuestId, 0);

    Kill();
    Kill();
    EXPECT_EQ(strip->giveQuest_per->text, "3/3");
    EXPECT_TRUE(strip->canGive);
    EXPECT_FALSE(strip->grayScale->activeSelf());
    EXPECT_TRUE(strip->isScaling);
    EXPECT_TRUE(strip->handClick->activeSelf());
    Kill();  // complete again: the pulse goes on, the count shows past the target
    EXPECT_EQ(strip->giveQuest_per->text, "4/3");

    // A successful claim changes the whole strip within the call, with no frame stepped in
    // between: the next quest's name and count are shown, and the pulse and the hand are gone.
    strip->GiveReward();
    EXPECT_EQ(sounds, (std::vector<std::string>{"Quest_claim"}));
    EXPECT_EQ(Record().currentQuestId, 1);
    EXPECT_EQ(strip->questName->text, "Merge turrets");
    EXPECT_EQ(strip->giveQuest_per->text, "0/1");
    EXPECT_FALSE(strip->canGive);
    EXPECT_FALSE(strip->isScaling);
    EXPECT_TRUE(strip->grayScale->activeSelf());
    EXPECT_FALSE(strip->handClick->activeSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"First_Quest_Completed_click"}));

    // One merge meets the target of 1, so the second quest is complete and could show the hand
    // again if it were not limited to the first.
    Ostmere::QuestMessages::SendMessageToCurrentQuest("MergeTurret", 1,
                                                      QuestValueUpdateType::ModifyByMessageValue);
    EXPECT_FALSE(strip->handClick->activeSelf()) << "the hand shows for the first quest only";
    strip->GiveReward();
    EXPECT_EQ(events.size(), 1u) << "the first claim is reported once";
    // The list has two quests, so claiming the second wraps round to the first and raises the turn
    // from 0 to 1.
    EXPECT_EQ(Record().questTurn, 1);
    EXPECT_EQ(rt->prefs().GetInt("FirstQuestReward"), 1);
}

}  // namespace
}  // namespace QuestTest
