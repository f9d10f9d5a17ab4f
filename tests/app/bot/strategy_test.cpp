// The bot's choices on small hand-made screens: one case per rule, and the orders between rules
// that make it play sensibly (crates before merges, merges only once the grid is full, a discard
// that keeps the twin of the next purchase).
#include <gtest/gtest.h>

#include "app/bot/bot_strategy.h"

namespace BotTest {
namespace {

using Ostmere::Bot::BotView;
using Ostmere::Bot::Decide;

// A 3 × 3 board written row by row from x = −1 to 1 (each row y = −1, 0, 1) and an 8-slot bench;
// a negative bench level is a boxed turret.
BotView Screen(std::initializer_list<int> board, std::initializer_list<int> bench, double money,
               double price = 10, int buyLevel = 1) {
    BotView v;
    // Nothing checks the list's end, so a board must be given nine levels. The k-th, counted from
    // 0, lands at x = k / 3 - 1 and y = k % 3 - 1: the fifth (k = 4) at 0,0, the second at -1,0.
    auto b = board.begin();
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            v.board.push_back({x, y, *b++});
    // An entry's place in the list is the N of the BenchSlotN that a case expects. 2 is an open
    // level 2 turret, -1 a boxed level 1 and 0 an empty slot.
    for (int level : bench)
        v.bench.push_back({level < 0 ? -level : level, level < 0});
    v.money = money;
    v.price = price;
    v.buyLevel = buyLevel;
    return v;
}

struct Case {
    const char* what;
    BotView view;
    const char* expected;
};

class BotStrategy : public testing::TestWithParam<Case> {};

TEST_P(BotStrategy, Chooses) {
    // The script text is compared whole, so a case pins the action, its source and its target
    // together.
    EXPECT_EQ(Decide(GetParam().view).ScriptLine(), GetParam().expected) << GetParam().what;
}

BotView Claimable() {
    // Free cells, an empty bench and ten times the price in money: a purchase is possible, so the
    // expected claim shows that it goes first and that inputBlocked does not hold it back.
    auto v = Screen({0, 1, 0, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0}, 100);
    v.claimShown = true;
    v.inputBlocked = true;
    return v;
}

BotView Blocked() {
    // The bench turret could be placed and a new one bought; with inputBlocked set and no claim
    // shown, both must wait.
    auto v = Screen({0, 1, 0, 0, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, 100);
    v.inputBlocked = true;
    return v;
}

// A wave in progress on a full board with nothing to buy; the skills as given.
BotView InBattle(double baseShare, bool boss, int charges, bool ads = false) {
    // Nine different levels leave no pair to merge, and no money leaves nothing to buy, so the
    // choice is between a skill and waiting.
    auto v = Screen({1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 0, 0, 0, 0, 0, 0}, 0);
    v.waveRunning = true;
    v.baseHealthShare = baseShare;
    v.bossAlive = boss;
    v.adsOn = ads;
    // Boom comes first but must be passed over. Freeze and Boost have equal charges, so a case
    // that expects Freeze also pins the list's order.
    v.skills = {{"SkillButton_Boom", 0, false},
                {"SkillButton_Freeze", charges, true},
                {"SkillButton_Boost", charges, true}};
    return v;
}

BotView Doubled() {
    auto v = Claimable();
    v.doubleShown = true;
    return v;
}

BotView QuestDone() {
    // A base at 0.2 and a living boss would each call for Freeze on their own, so the expected
    // claim proves the order of the two rules.
    auto v = InBattle(0.2, true, 1);
    v.questClaimable = true;
    return v;
}

BotView Upgradable(double money) {
    auto v = Screen({1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 0, 0, 0, 0, 0, 0}, money, 10);
    // Three times 200 is 600, so the cases with 600 and 599 stand on either side of the bound, and
    // 600 itself still upgrades.
    v.upgradePrice = 200;
    return v;
}

// Two cases are worth tracing. The merge has ten turrets for nine cells and pairs of level 1 and
// level 2: level 2 wins, and its two board copies are joined before the bench one is used. The
// discard has no pair among levels 1 to 8 and 13 to 21; level 1 is the weakest but matches the buy
// level, so level 2 in slot 1 is sold.
INSTANTIATE_TEST_SUITE_P(
    Rules, BotStrategy,
    testing::Values(
        Case{"a shown reward is claimed plainly, even though the wave is over", Claimable(),
             "click ClaimBtn"},
        Case{"nothing is touched while the wave is over or a monster is shown", Blocked(),
             "frames 1"},
        Case{"a bench turret fills the empty cell nearest the base",
             Screen({1, 1, 1, 1, 0, 1, 1, 1, 1}, {0, 2, 0, 0, 0, 0, 0, 0}, 0),
             "drag BenchSlot1 @0,0"},
        Case{"with room on the grid, equal kinds are placed, not merged",
             Screen({0, 1, 0, 0, 1, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0, 0, 0}, 0),
             "drag BenchSlot0 @0,-1"},
        Case{"a crate is opened before anything else",
             Screen({1, 2, 3, 4, 5, 6, 7, 8, 9}, {3, -1, 3, 0, 0, 0, 0, 0}, 100),
             "click BenchSlot1"},
        Case{"once the turrets outnumber the cells, the strongest pair merges, on the board",
             Screen({2, 2, 1, 1, 3, 4, 5, 6, 7}, {2, 0, 0, 0, 0, 0, 0, 0}, 0), "drag @-1,0 @-1,-1"},
        Case{"a bench turret merges onto its board twin",
             Screen({1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 9, 0, 0, 0, 0, 0}, 0),
             "drag BenchSlot2 @1,1"},
        Case{"two bench turrets merge on the bench",
             Screen({1, 2, 3, 4, 5, 6, 7, 8, 9}, {11, 0, 11, 0, 0, 0, 0, 0}, 0),
             "drag BenchSlot2 BenchSlot0"},
        Case{"the highest kind never merges; it replaces the weakest board turret",
             Screen({1, 2, 3, 4, 5, 6, 7, 8, 9}, {30, 30, 0, 0, 0, 0, 0, 0}, 0),
             "drag BenchSlot0 @-1,-1"},
        Case{"money equal to the price buys into a free slot",
             Screen({1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 0, 0, 0, 0, 0, 0}, 10, 10), "click BuyBtn"},
        Case{"short money waits",
             Screen({1, 2, 3, 4, 5, 6, 7, 8, 9}, {0, 0, 0, 0, 0, 0, 0, 0}, 9, 10), "frames 1"},
        Case{"a full bench that cannot merge discards its weakest, keeping the buy level's twin",
             Screen({13, 14, 15, 16, 17, 18, 19, 20, 21}, {1, 2, 3, 4, 5, 6, 7, 8}, 100, 10, 1),
             "drag BenchSlot1 SellBtn"},
        Case{"with ads the doubled claim is tried first", Doubled(), "click Claimx2Btn"},
        Case{"a finished quest is claimed before a skill is spent", QuestDone(),
             "click QuestClaimBtn"},
        Case{"a boss gets the first ready skill with charges (the bomb cools down)",
             InBattle(1, true, 1), "click SkillButton_Freeze"},
        Case{"no skill on an ordinary wave while the base holds", InBattle(0.8, false, 1),
             "frames 1"},
        Case{"a base below half gets a skill on an ordinary wave too", InBattle(0.4, false, 1),
             "click SkillButton_Freeze"},
        Case{"without charges and without ads a falling base gets nothing", InBattle(0.1, true, 0),
             "frames 1"},
        Case{"without charges a falling base buys a skill with an ad", InBattle(0.1, true, 0, true),
             "click SkillButton_Freeze"},
        Case{"the base is upgraded when its price is a third of the money or less", Upgradable(600),
             "click UpgradeBtn"},
        Case{"a dearer upgrade waits and the money buys turrets", Upgradable(599),
             "click BuyBtn"}));

}  // namespace
}  // namespace BotTest
