// The board's arithmetic and timers: cells, prices, buy and box levels, super mode, boxes that open
// by themselves, the record one frame after a change, and which turrets the merge hint lights.
#include <cmath>
#include <limits>

#include "board/board_links.h"
#include "board/box_btn.h"
#include "board/buy_btn.h"
#include "board/game_dictionary.h"
#include "board_fixture.h"
#include "combat/tower_controller.h"
#include "core/event_manager.h"
#include "core/game_config.h"
#include "engine/core/json_data.h"
#include "engine/ui/text.h"

namespace BoardTest {
namespace {

// The comparisons are exact, so they pin the rounding as well as the formula. 10 × 1.07 worked in
// floats gives 10.70000076, one float step above the float nearest to 10.7; doing the sum in
// doubles would fail here.
TEST(BoardFormulas, PricesAndWavesInSinglePrecision) {
    EXPECT_EQ(Ostmere::MatchManager::MathPriceTower(0), 10.0);
    EXPECT_EQ(Ostmere::MatchManager::MathPriceTower(1), 10.700000762939453);
    // 1.25 is exact in binary, so the float argument adds no rounding of its own and the product
    // can be compared with ==.
    EXPECT_EQ(Ostmere::MatchManager::MathCoinEarnWhenEnemyDie(1.25f, 1), 1.25 * 10.700000762939453);
    // The expected values fit wave + 10 × (game − 1): 3 + 10 = 13. MathLevel adds one to the same
    // sum, 4 + 10 + 1 = 15, and takes its arguments the other way round, game first.
    EXPECT_EQ(Ostmere::MatchManager::GetViritalWave(3, 2), 13);
    EXPECT_EQ(Ostmere::MatchManager::MathLevel(1, 0), 1);
    EXPECT_EQ(Ostmere::MatchManager::MathLevel(2, 4), 15);
}

TEST(BoardFormulas, WaveCountsOfAnyIntegerRecordSaturate) {
    // A damaged or edited save may hold any 32-bit level and wave index.
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // The last two fields are the expected results for the wave and game in the first two.
    struct Case {
        int wave, game, viritalWave, mathLevel;
    };
    // Game 1 adds nothing, so {kMin, 1} leaves the wave at kMin and MathLevel, one higher, at kMin
    // + 1. With game at kMin the true sum lies so far below the int range that the extra one must
    // not show: both results are kMin. Clamping first and adding one afterwards would give kMin +
    // 1 there and overflow at kMax.
    for (const Case& c :
         {Case{kMax, kMax, kMax, kMax}, Case{0, kMax, kMax, kMax}, Case{kMax, 1, kMax, kMax},
          Case{kMin, kMin, kMin, kMin}, Case{0, kMin, kMin, kMin}, Case{kMin, 1, kMin, kMin + 1}}) {
        EXPECT_EQ(Ostmere::MatchManager::GetViritalWave(c.wave, c.game), c.viritalWave)
            << c.wave << " " << c.game;
        EXPECT_EQ(Ostmere::MatchManager::MathLevel(c.game, c.wave), c.mathLevel)
            << c.wave << " " << c.game;
    }
}

TEST(BoardFormulas, PricesStayNumbersPastTheFloatRange) {
    // 10 × 1.07^n leaves the float range after about 1,300 purchases.
    for (int n : {1300, 2000, 1 << 20}) {
        EXPECT_TRUE(std::isfinite(Ostmere::MatchManager::MathPriceTower(n))) << n;
        // Once the price sits at the largest float, about 3.4e38, 2.5 times that no longer fits a
        // float, so the reward stays finite only if the product is taken in double.
        EXPECT_TRUE(std::isfinite(Ostmere::MatchManager::MathCoinEarnWhenEnemyDie(2.5f, n))) << n;
    }
}

TEST_F(BoardFixture, PositionInCellRoundsHalvesUpAndKnowsTheEdge) {
    Build({}, {});
    // -1.5 is the telling value: halves go towards positive infinity, giving -1, where std::round
    // or rounding half to even would give -2.
    EXPECT_EQ(Board().PositionInCell({1.49f, -1.5f, 0}), (Ostmere::BoardCell{1, -1}));
    Ostmere::BoardCell out = Board().PositionInCell({1.5f, 0, 0});
    EXPECT_EQ(out, (Ostmere::BoardCell{2, 0}));
    // Rounding does not clamp to the board. A point on the outer edge yields a cell outside it, so
    // a caller has to ask IsInGird before using the result.
    EXPECT_FALSE(Board().IsInGird(out.x, out.y));
}

TEST_F(BoardFixture, PriceClimbsWithEachPurchaseAndFollowsTheLabel) {
    Build({}, {});
    gm->SetPlayerMoney(1000);
    auto* buy = rt->Find("BuyBtn")->GetComponent<Ostmere::BuyBtn>();
    std::vector<double> announced;
    auto onUpdatePriceTower1 = Ostmere::EventManager::OnUpdatePriceTower().Connect(
        [&](double p) { announced.push_back(p); });
    std::vector<double> paid;
    for (int i = 0; i < 5; ++i) {
        // The price paid is read from the drop in money, not from the label, so charge and label
        // are checked independently.
        double before = gm->PlayerMoney();
        buy->SpawnBtn();
        paid.push_back(before - gm->PlayerMoney());
    }
    // 10 × 1.07^k: 10, 10.7, 11.449, 12.25, 13.108, rounded half to even.
    EXPECT_EQ(paid, (std::vector<double>{10, 11, 11, 12, 13}));
    // After five purchases the label shows the price of the sixth: 10 × 1.07^5 is about 14.03,
    // shown as 14. The event announces the same rounded figure.
    EXPECT_EQ(buy->priceTxt->text, "14");
    EXPECT_EQ(announced.back(), 14);
    Frames(1);
    // RecordBench is keyed by slot, so a size of five also proves that the five turrets went to
    // five different slots.
    EXPECT_EQ(RecordBench().size(), 5u);
}

TEST_F(BoardFixture, ExactMoneyBuysAndShortMoneySaysSo) {
    Build({}, {});
    auto* buy = rt->Find("BuyBtn")->GetComponent<Ostmere::BuyBtn>();
    // Exactly the first price: the comparison with the money has to be inclusive, and the grey
    // state has to follow a money change without a frame passing.
    gm->SetPlayerMoney(10);
    EXPECT_FALSE(buy->grayScale->activeSelf());
    buy->SpawnBtn();
    EXPECT_EQ(gm->PlayerMoney(), 0);
    EXPECT_TRUE(buy->grayScale->activeSelf());
    // The second press finds no money left. One turret on the bench afterwards shows that it
    // bought nothing.
    buy->SpawnBtn();
    Frames(1);
    EXPECT_EQ(RecordBench().size(), 1u);
    auto* banner = Engine::FindUiElement(*rt, "BannerTxt");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->GetComponent<Engine::Text>()->text, "Not enough money");
}

// The record's highest turret level, then the buy and box levels expected from it.
struct LevelCase {
    int highest, buy, box;
};
class LevelTest : public BoardFixture, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelTest, BuyAndBoxLevelsFollowTheHighestTurret) {
    // Set before Build, so the buttons find this level when the scene starts.
    gm->SetHighestLevel(GetParam().highest);
    Build({}, {});
    auto* buy = rt->Find("BuyBtn")->GetComponent<Ostmere::BuyBtn>();
    auto* box = rt->Find("BoxBtn")->GetComponent<Ostmere::BoxBtn>();
    EXPECT_EQ(buy->lv, GetParam().buy);
    EXPECT_EQ(buy->levelTxt->text, "Lv." + std::to_string(GetParam().buy));
    EXPECT_EQ(box->lvSpawn, GetParam().box);
}
// The rows fit buy = highest − 5 and box = highest − 6, neither below 1: 10 gives 5 and 4, while 7
// gives 2 and 1. The smallest int checks that the subtraction does not wrap round to a huge level.
INSTANTIATE_TEST_SUITE_P(Levels, LevelTest,
                         ::testing::Values(LevelCase{1, 1, 1}, LevelCase{7, 2, 1},
                                           LevelCase{10, 5, 4},
                                           LevelCase{std::numeric_limits<int>::min(), 1, 1}));

TEST_F(BoardFixture, APurchaseCounterAtTheIntLimitStaysThere) {
    gm->SetWasBought(std::numeric_limits<int>::max());
    Build({}, {});
    auto* buy = rt->Find("BuyBtn")->GetComponent<Ostmere::BuyBtn>();
    gm->SetPlayerMoney(1e39);  // the price is the largest float
    buy->SpawnBtn();
    // One more purchase would overflow a signed int, which is undefined behaviour, so the counter
    // has to stop at the limit.
    EXPECT_EQ(gm->WasBought(), std::numeric_limits<int>::max());
    // Doubles near 1e39 lie about 1e23 apart, so taking off a price of about 3.4e38 is plainly
    // visible.
    EXPECT_LT(gm->PlayerMoney(), 1e39);  // it was a real purchase
}

TEST_F(BoardFixture, BoxDeliversAfterItsCooldownAndTheCrateOpensBy5Point2Seconds) {
    Build({}, {});
    const double start = rt->time().time();
    Ostmere::TowerUi* boxed = nullptr;
    // Single steps catch the frame of arrival, and the 20 s bound turns a missing delivery into a
    // failed assertion instead of an endless loop.
    while (!boxed && rt->time().time() - start < 20) {
        rt->Step();
        boxed = Bench().Slot(0)->Tower();
    }
    ASSERT_NE(boxed, nullptr);
    const double arrived = rt->time().time();
    // A 15 s cooldown in 0.5 s steps, checked every 0.5 s.
    EXPECT_NEAR(arrived - start, 15.0, 0.55);
    EXPECT_TRUE(boxed->isInBox);
    while (boxed->isInBox && rt->time().time() - arrived < 10)
        rt->Step();
    // The tolerance is one and a half frames at 60 per second, 0.025 s, so the opening may be at
    // most one frame off.
    EXPECT_NEAR(rt->time().time() - arrived, 5.2, 1.5 / 60);
    Frames(1);
    EXPECT_EQ(RecordBench(), (Slots{{0, "Tower_Lv1"}}));
}

TEST_F(BoardFixture, TapOnACrateOpensItInPlace) {
    Build({}, {});
    Bench().CreateTowerUiByName("Tower_Lv2", 3, true);
    // Twenty frames are a third of a second, far short of the 5.2 s after which a crate opens by
    // itself, so the opening below must come from the tap.
    Frames(20);
    auto& input = rt->Get<Engine::Input>();
    input.SetPointerPosition(ElementPoint("BenchSlot3"));
    // Pressing and releasing at one point makes this a tap; moving in between, as Drag does, would
    // make it a drag.
    input.SetPointerDown(true);
    rt->Step();
    input.SetPointerDown(false);
    Frames(2);
    Ostmere::TowerUi* t = Bench().Slot(3)->Tower();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->isInBox);
    EXPECT_EQ(RecordBench(), (Slots{{3, "Tower_Lv2"}}));
}

TEST_F(BoardFixture, ShortMoneyInTheLessonNeverOffersTheAd) {
    Build({}, {});
    int offers = 0;
    Ostmere::BoardLinks::Current().openVipReward = [&] { ++offers; };
    auto* buy = rt->Find("BuyBtn")->GetComponent<Ostmere::BuyBtn>();
    gm->SetPlayerMoney(0);
    buy->OnRewardAdsLoaded();
    EXPECT_TRUE(buy->byAds->activeSelf());
    // The money stays at 0 and the ad stays loaded, so the game state is the one thing that
    // differs between the two presses.
    gm->currentGameState = Ostmere::GameStates::Tutorial;
    buy->SpawnBtn();
    EXPECT_EQ(offers, 0);
    gm->currentGameState = Ostmere::GameStates::Normal;
    buy->SpawnBtn();
    EXPECT_EQ(offers, 1);
}

TEST_F(BoardFixture, SuperModeEnds15SecondsAfterTheLastActivation) {
    Build({}, {});
    auto* box = rt->Find("BoxBtn")->GetComponent<Ostmere::BoxBtn>();
    box->ChangToSuperTimer();
    // A tenth of the normal 15 s cooldown.
    EXPECT_EQ(box->TimeCoolDown(), 1.5f);
    Seconds(10);
    // Activating again restarts the 15 s instead of adding to them or being ignored. At 10 + 14.9
    // s super mode still runs, though the first activation alone would have ended at 15 s; 0.2 s
    // later it is over.
    box->ChangToSuperTimer();
    Seconds(14.9f);
    EXPECT_EQ(box->autoSpawnCoroutine.currentTimerType, Ostmere::TimerType::Super);
    Seconds(0.2f);
    EXPECT_EQ(box->autoSpawnCoroutine.currentTimerType, Ostmere::TimerType::Normal);
    // The fast cooldown filled the bench meanwhile; the countdown text outlives super mode by 1 s.
    EXPECT_FALSE(Bench().HaveBaseEmpty());
    EXPECT_EQ(Bench().BaseEmptyIndex(), -1);
    EXPECT_TRUE(box->currentTimeTxt->gameObject().activeSelf());
    // This brings the clock to 14.9 + 0.2 + 1.0 = 16.1 s after the second activation, just past
    // the extra second of the text.
    Seconds(1.0f);
    EXPECT_FALSE(box->currentTimeTxt->gameObject().activeSelf());
}

TEST_F(BoardFixture, BoxPressInTheFirstWaveOfLevelOneDoesNothing) {
    Build({}, {});
    auto* box = rt->Find("BoxBtn")->GetComponent<Ostmere::BoxBtn>();
    std::vector<Ostmere::TutorialSignal> signals;
    Ostmere::BoardLinks::Current().tutorial = [&](Ostmere::TutorialSignal s) {
        signals.push_back(s);
    };
    gm->currentGameState = Ostmere::GameStates::Tutorial;
    box->OnClick();
    EXPECT_TRUE(signals.empty());
    // The same press in the same lesson state now sends its signal, so the wave index alone was
    // holding it back.
    gm->SetWaveIndex(1);
    box->OnClick();
    EXPECT_EQ(signals, (std::vector{Ostmere::TutorialSignal::Tutorial_ClickBtnSuccess}));
}

TEST_F(BoardFixture, RecordFollowsTheBoardAndBenchOneFrameAfterAChange) {
    Build({{{-1, 0}, "Tower_Lv1"}}, {{0, "Tower_Lv1"}});
    Board().CreateTower("Tower_Lv3", 1, 1);
    Bench().CreateTowerUiByName("Tower_Lv2", 4, false);
    rt->Step();
    EXPECT_EQ(RecordBoard(), (Cells{{{-1, 0}, "Tower_Lv1"}, {{1, 1}, "Tower_Lv3"}}));
    EXPECT_EQ(RecordBench(), (Slots{{0, "Tower_Lv1"}, {4, "Tower_Lv2"}}));
    // RecordBoard returns a sorted map, which hides the order of the lists. This looks at the raw
    // list: the turret already there keeps its place and the new one is appended.
    EXPECT_EQ(gm->m_PlayerData.towerNames, (std::vector<std::string>{"Tower_Lv1", "Tower_Lv3"}));
}

TEST_F(BoardFixture, NewHigherKindRaisesTheHighestLevelOnceAndIsOwned) {
    Build({}, {});
    int raised = 0, owned = 0;
    auto onNewHighestTowerLevel2 =
        Ostmere::EventManager::OnNewHighestTowerLevel().Connect([&] { ++raised; });
    auto onPurchasedNewTower3 = Ostmere::EventManager::OnPurchasedNewTower().Connect(
        [&](const Ostmere::TowerSO&) { ++owned; });
    // A jump straight to level 4 counts as one raise, not one for each level passed. The second
    // Tower_Lv4 is neither higher nor new, and the Tower_Lv2 after it must not lower the level.
    Board().CreateTower("Tower_Lv4", 1, 1);
    Board().CreateTower("Tower_Lv4", 1, 0);
    Board().CreateTower("Tower_Lv2", 0, 1);
    EXPECT_EQ(gm->HighestLevel(), 4);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(owned, 1);  // Tower_Lv2 was owned from the start
    EXPECT_EQ(gm->m_PlayerData.purchasedTower.back(), "Tower_Lv4");
}

// One starting position and the exact cells and slots that should glow; empty lists mean that no
// hint is shown.
struct HintCase {
    const char* what;
    Cells board;
    Slots bench;
    int boxedSlot;  // a boxed Tower_Lv1 there, -1 for none
    std::vector<std::pair<int, int>> litCells;
    std::vector<int> litSlots;
};
class HintTest : public BoardFixture, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintTest, LightsExactlyTheChosenPair) {
    const HintCase& c = GetParam();
    Build(c.board, c.bench);
    // Added after Build because the record's bench, as Build fills it, has no mark for a boxed
    // turret.
    if (c.boxedSlot >= 0) Bench().CreateTowerUiByName("Tower_Lv1", c.boxedSlot, true);
    Frames(2);
    // Left unsorted, unlike the slots: Build fills the record from a map, so the turrets are
    // expected in ascending order of x, then y.
    std::vector<std::pair<int, int>> cells;
    for (auto& ref : Board().currentTowers)
        if (ref && ref->IsShowCadGlow()) cells.push_back({ref->x_Board, ref->y_Board});
    std::vector<int> slots;
    for (auto& ref : Bench().currentTowerUis)
        if (ref && ref->isShowCadGlow) slots.push_back(ref->index);
    std::sort(slots.begin(), slots.end());
    EXPECT_EQ(cells, c.litCells);
    EXPECT_EQ(slots, c.litSlots);
}
// The second row has three equal turrets and lights one cell and one slot, so a mixed pair wins
// over two on the board. In the last row both kinds have a pair, and Tower_Lv1 wins although its
// pair is on the bench.
const HintCase kHints[] = {
    {"no pair lights nothing", {{{-1, 0}, "Tower_Lv1"}}, {{0, "Tower_Lv2"}}, -1, {}, {}},
    {"board first then bench",
     {{{-1, 0}, "Tower_Lv1"}, {{0, 0}, "Tower_Lv1"}},
     {{2, "Tower_Lv1"}},
     -1,
     {{-1, 0}},
     {2}},
    {"two on the board",
     {{{1, 1}, "Tower_Lv2"}, {{0, 0}, "Tower_Lv2"}},
     {},
     -1,
     {{0, 0}, {1, 1}},
     {}},
    {"two on the bench",
     {},
     {{1, "Tower_Lv3"}, {5, "Tower_Lv3"}, {6, "Tower_Lv3"}},
     -1,
     {},
     {1, 5}},
    {"a boxed turret is not counted", {}, {{1, "Tower_Lv1"}}, 3, {}, {}},
    {"owned order decides the kind",
     {{{1, 1}, "Tower_Lv2"}, {{0, 0}, "Tower_Lv2"}},
     {{0, "Tower_Lv1"}, {1, "Tower_Lv1"}},
     -1,
     {},
     {0, 1}},
};
INSTANTIATE_TEST_SUITE_P(Hints, HintTest, ::testing::ValuesIn(kHints),
                         [](const ::testing::TestParamInfo<HintCase>& info) {
                             std::string n = info.param.what;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "two on the board" becomes "two_on_the_board". The cast
                             // is needed because isalnum is undefined for negative char values.
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(BoardCatalog, LookUpsTakeTheFirstMatchAndMissesAnswerNothing) {
    Engine::RuntimeOptions o;
    o.referenceCanvas = Ostmere::GameConfig::kReferenceCanvas;
    o.quietLog = true;
    Engine::Runtime rt(o);
    auto& c = rt.CreateObject("TowerCreater").AddComponent<Ostmere::TowerCreater>();
    // Two kinds share level 2 on purpose: a lookup by level has to return B, the earlier entry,
    // and never B2.
    c.towerSOs = {{"A", 1, "", "a", "", 1, 1, 1},
                  {"B", 2, "", "b", "", 2, 1, 1},
                  {"B2", 2, "", "b2", "", 3, 1, 1}};
    EXPECT_EQ(c.GetNameLevelUp("A"), "B");
    EXPECT_EQ(c.GetNameLevelUp("B2"), std::nullopt);  // the highest level: no merge
    EXPECT_EQ(c.GetNameOfLevel(2), "B");
    EXPECT_EQ(c.GetNameOfLevel(0), std::nullopt);
    EXPECT_EQ(c.GetAvatarByLevel(2), "b");
    // An unknown name answers 0, which is no kind's level: looking up level 0 above gives nothing
    // either.
    EXPECT_EQ(c.GetLevel("nope"), 0);
    EXPECT_EQ(c.LevelToTowerSO(3), nullptr);
    EXPECT_EQ(c.CreateTowerByName("nope", 0, 0), nullptr);
}

// Damage may stop growing (at a cap, the attack rate carries on), fire power never does.
TEST(BoardCatalog, ShippedDataHoldsThirtyKindsOrMoreGrowingStronger) {
    auto kinds = Ostmere::LoadTowerCatalog(std::string(OSTMERE_SOURCE_ROOT) + "/data/towers.json");
    ASSERT_GE(kinds.size(), 30u);
    for (std::size_t k = 1; k < kinds.size(); ++k) {
        SCOPED_TRACE(kinds[k].towerName);
        EXPECT_GE(kinds[k].damege, kinds[k - 1].damege);
        // Neighbouring kinds are compared strictly, so two with equal damage pass only if the
        // later one fires faster.
        EXPECT_GT(kinds[k].attackRate * static_cast<double>(kinds[k].damege),
                  kinds[k - 1].attackRate * static_cast<double>(kinds[k - 1].damege));
    }
}

TEST(BoardCatalog, BrokenCatalogNamesThePlace) {
    // The second entry jumps from level 1 to level 3 and is otherwise complete, so the gap is the
    // one thing to object to.
    const char* gap = R"({"towers":[{"towerName":"Tower_Lv1","level":1,"visual":"v","avatar":"a",
        "bullet":"b","damege":1,"attackRange":1,"attackRate":1},{"towerName":"Tower_Lv3",
        "level":3,"visual":"v","avatar":"a","bullet":"b","damege":1,"attackRange":1,
        "attackRate":1}]})";
    // A try block instead of EXPECT_THROW, because the error's pointer has to be examined too. It
    // is a JSON Pointer with indexes from zero, so /towers/1 is the second entry.
    try {
        Ostmere::ParseTowerCatalog(gap, "towers.json");
        FAIL() << "a gap in the levels was accepted";
    } catch (const Engine::DataError& e) {
        EXPECT_EQ(e.pointer(), "/towers/1/level");
    }
}

TEST(BoardDictionary, EveryRewardKindNeedsABook) {
    // The single Coin book is well formed; what makes Parse throw is that the other reward kinds
    // have none.
    const char* missing = R"({"rewardBooks":[{"rewardType":"Coin","rewardIcon":"i",
        "nameReward":"n","description":"d"}]})";
    EXPECT_THROW(Ostmere::RewardDictionarySO::Parse(missing, "reward_dictionary.json"),
                 Engine::DataError);
    // Load has to accept the real data file, which shows that the rule tested above holds for it
    // as well.
    auto shipped = Ostmere::RewardDictionarySO::Load(std::string(OSTMERE_SOURCE_ROOT) +
                                                     "/data/reward_dictionary.json");
    EXPECT_EQ(shipped.rewardBooks.size(), 5u);
}

}  // namespace
}  // namespace BoardTest
