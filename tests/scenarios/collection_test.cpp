// The shop, the monster book and the privacy consent in the whole game, and a fresh player's way
// from the consent through a won wave to the home screen and back into the battle.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/merge_ui_handler.h"
#include "board/tower_ui.h"
#include "combat/enemy_data.h"
#include "core/user_data/save_file.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "platform/local/local_browser.h"
#include "platform/services.h"
#include "support/game_fixture.h"
#include "ui/end_card.h"
#include "ui/game_play_ui_controller.h"
#include "ui/home_scene_ui.h"
#include "ui/monsters_book_ui.h"
#include "ui/privacy_policy_ui.h"
#include "ui/setting_ui.h"
#include "ui/shop_ui.h"

namespace GameTest {
namespace {

using Ostmere::UserData;

class CollectionTest : public GameFixture {
  protected:
    // A player who has consented and is through the lessons, so neither the consent panel nor a
    // lesson stands over the battle. It is returned by value, so a test can change single fields
    // without touching another test's record.
    static UserData Agreed() {
        UserData d;
        d.isAgree = true;
        d.successTutorial = d.successUpgradeBaseTutorial = d.successAutoSpawnTutorial = true;
        d.tutorialStep = 4;
        return d;
    }
    // The record must be on disk before the launch, which reads it. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void StartBattle(const UserData& record) {
        ASSERT_TRUE(Pellum::GameUtility::SavePlayerData(record, dir));
        Launch();
        ASSERT_GE(RunUntilBattle(), 0);
        Frames(2);
    }
    template <class Panel>
    Panel* Open() {
        // Null when no panel of that type is open, which the tests use to check that a panel has
        // closed.
        return Ostmere::UiHandler::FirstOpen<Panel>(*rt);
    }
    Ostmere::GamePlayUIController& Hud() { return *Ostmere::GamePlayUIController::Instance(); }
    Ostmere::ShopUIHandler& OpenShop() {
        Hud().ShopUiOpen();
        Frames(2);
        auto* shop = Open<Ostmere::ShopUIHandler>();
        EXPECT_NE(shop, nullptr);
        return *shop;
    }
    Ostmere::TowerCad& Card(Ostmere::ShopUIHandler& shop, std::size_t i) {
        // `at` throws for an index beyond the cards that were built, so a short list ends the test
        // instead of reading past the end.
        return *shop.towerCads.at(i).Get();
    }
    std::size_t BenchCount() { return Ostmere::MergeUiHandler::Instance()->currentTowerUis.size(); }
    std::string Banner() { return Hud().showLogUI.VisibleText(); }
    const std::vector<std::string>& OpenedPages() {
        // With a browser of another type the cast gives null and the list counts as empty. That
        // list is static because the function returns a reference, which must outlive the call.
        auto* b = dynamic_cast<Ostmere::Platform::LocalBrowser*>(
            Ostmere::Platform::Services().browser.get());
        static const std::vector<std::string> kNone;
        return b ? b->Opened() : kNone;
    }
    // A tap of `fingers` fingers at a screen point: down one frame, up the next.
    void Tap(Engine::Vec2 screen, int fingers) {
        auto& in = rt->Get<Engine::Input>();
        // Finger count and position are set before the pointer goes down, so the frame that sees
        // the press sees them too. The step between down and up is needed: without it the release
        // would overwrite the press before a frame could read it. The count goes back to 0 so that
        // no finger is left over for the next tap.
        in.SetTouchCount(fingers);
        in.SetPointerPosition(screen);
        in.SetPointerDown(true);
        rt->Step();
        in.SetPointerDown(false);
        rt->Step();
        in.SetTouchCount(0);
    }
    // The screen point in the middle of the consent sentence's first link.
    static Engine::Vec2 FirstLinkPoint(Engine::Text& text) {
        const auto& layout = text.Layout();
        // Runs of text outside a link have a negative link index. Link runs 20 or less wide are
        // passed over, so the tap aims at the middle of a piece with room on both sides.
        auto run = std::find_if(layout.runs.begin(), layout.runs.end(),
                                [](const auto& r) { return r.link >= 0 && r.width > 20; });
        EXPECT_NE(run, layout.runs.end());
        Engine::RectTransform& r = Engine::RectOf(text.gameObject());
        const Engine::Rect box = r.rect();
        const Engine::Vec3 c = r.transform().position();
        const float x = c.x + box.x + run->x + run->width / 2;
        // A run's y is measured down from the top of the text box, while the canvas counts
        // upwards, hence the subtraction from the top edge. With the centre at 0, box.y -50 and
        // box.h 100, the top is at 50; a run at y 10 with height 20 then has its middle at 50 - 20
        // = 30.
        const float y = c.y + box.y + box.h - (run->y + run->height / 2);
        return text.runtime().canvas().CanvasToScreen({x, y});
    }
};

TEST_F(CollectionTest, ShopCardsFollowTheHighestLevel) {
    struct Case {
        int highest;
        std::vector<std::string> sale;  // per card from the first
        std::vector<bool> stats;
    };
    // With highest level 9 the first 9 - 5 = 4 cards sell for coins, the fifth for an ad and the
    // rest are locked. At level 1 the first card still sells for coins and the second for an ad.
    // Stats show up to the highest level, and also on the ad card: at level 1, card 2 shows them
    // although its level has not been reached.
    const Case cases[] = {
        {1, {"coin", "ads", "locked", "locked"}, {true, true, false, false}},
        {9,
         {"coin", "coin", "coin", "coin", "ads", "locked", "locked", "locked", "locked", "locked"},
         {true, true, true, true, true, true, true, true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highest);
        UserData d = Agreed();
        d.highestLevel = c.highest;
        // One purchase counter per card sold for coins: max(1, 1 - 5) = 1 for level 1 and 9 - 5 =
        // 4 for level 9, matching the "coin" entries in the table.
        d.wasBoughts.assign(static_cast<std::size_t>(std::max(1, c.highest - 5)), 0);
        StartBattle(d);
        auto& shop = OpenShop();
        for (std::size_t i = 0; i < c.sale.size(); ++i) {
            SCOPED_TRACE(i);
            auto& card = Card(shop, i);
            EXPECT_EQ(card.SaleState(), c.sale[i]);
            EXPECT_EQ(card.statShown, c.stats[i]);
            EXPECT_EQ(card.damegeTxt->text == "???", !c.stats[i]);
            EXPECT_EQ(card.avatar->color.r, c.stats[i] ? 1.0f : 0.0f);
            EXPECT_EQ(card.levelTxt->text, std::to_string(i + 1));
        }
    }
}

TEST_F(CollectionTest, BuyingForMoneyRaisesThatLevelsPrice) {
    UserData d = Agreed();
    // Exactly the first card's price, so this also checks that having just enough is enough and
    // that the balance ends at 0.
    d.playerMoney = 10;
    StartBattle(d);
    auto& shop = OpenShop();
    auto& card = Card(shop, 0);
    EXPECT_EQ(card.priceTxt->text, "10");
    EXPECT_FALSE(card.grayScale->activeSelf());
    // The bench is compared with its own earlier size, so the test does not depend on what a
    // battle starts with.
    const std::size_t before = BenchCount();
    card.BuyBtn();
    EXPECT_EQ(Manager().PlayerMoney(), 0);
    EXPECT_EQ(Manager().m_PlayerData.wasBoughts[0], 1);
    EXPECT_EQ(card.priceTxt->text, "11");  // 10.7 rounded
    EXPECT_EQ(BenchCount(), before + 1);
    EXPECT_EQ(Ostmere::MergeUiHandler::Instance()->currentTowerUis.back()->towerName, "Tower_Lv1");
    EXPECT_EQ(Banner(), "-10");
    Frames(1);
    EXPECT_TRUE(card.grayScale->activeSelf());  // 0 money now
}

TEST_F(CollectionTest, TooLittleMoneyGreysTheCardAndSaysSo) {
    UserData d = Agreed();
    // One below the price of 10, the closest balance that must be refused.
    d.playerMoney = 9;
    StartBattle(d);
    auto& card = Card(OpenShop(), 0);
    EXPECT_TRUE(card.grayScale->activeSelf());
    const std::size_t before = BenchCount();
    // Called directly although the card is grey, so the refusal has to come from the purchase
    // itself and not from a blocked button.
    card.BuyBtn();
    EXPECT_EQ(Banner(), "Not enough money");
    EXPECT_EQ(Manager().PlayerMoney(), 9);
    EXPECT_EQ(Manager().m_PlayerData.wasBoughts[0], 0);
    EXPECT_EQ(BenchCount(), before);
}

TEST_F(CollectionTest, AFullBenchRefusesEveryPurchaseSilently) {
    UserData d = Agreed();
    // Far above the price of 10, so a refusal cannot be for lack of money.
    d.playerMoney = 1000;
    d.towerUiNames.assign(8, "Tower_Lv1");
    // One slot index for each of the eight names, filling slots 0 to 7.
    d.towerUi_Indexs = {0, 1, 2, 3, 4, 5, 6, 7};
    StartBattle(d);
    auto& shop = OpenShop();
    for (std::size_t i : {0u, 1u}) {  // for money, for an ad
        Card(shop, i).BuyBtn();
        Frames(2);
    }
    EXPECT_EQ(Manager().PlayerMoney(), 1000);
    EXPECT_EQ(Manager().m_PlayerData.wasBoughts[0], 0);
    EXPECT_EQ(BenchCount(), 8u);
    // The empty banner tells this refusal from the one for too little money, which does show a
    // text.
    EXPECT_EQ(Banner(), "");
    EXPECT_EQ(Manager().m_PlayerData.towerUiNames.size(), 8u);
}

TEST_F(CollectionTest, TheShopAndBookButtonsDoNothingDuringALesson) {
    StartBattle(Agreed());
    // The record is past the lessons and the state is set by hand, so the game state alone has to
    // stop the two buttons.
    Manager().currentGameState = Ostmere::GameStates::Tutorial;
    rt->Find("ShopBtn")->GetComponent<Ostmere::ShopBtn>()->OnClickShopBtn();
    rt->Find("MonsterDictionaryBtn")
        ->GetComponent<Ostmere::MonsterDictionaryBtn>()
        ->OnClickBookBtn();
    Frames(2);
    EXPECT_TRUE(Ostmere::UiHandler::OpenPanels(*rt).empty());
}

TEST_F(CollectionTest, BookCardsShowOnlyTheMonstersMet) {
    for (bool metBob : {false, true}) {
        SCOPED_TRACE(metBob);
        UserData d = Agreed();
        if (metBob) d.unlockedMonsters = {"Bob", "bob"};  // the match is exact
        StartBattle(d);
        rt->Find("MonsterDictionaryBtn")
            ->GetComponent<Ostmere::MonsterDictionaryBtn>()
            ->OnClickBookBtn();
        Frames(2);
        auto* book = Open<Ostmere::MonstersBookUIHandler>();
        ASSERT_NE(book, nullptr);
        const auto& looks = Ostmere::EnemyDictionary::Records();
        // Cards and records are paired by index below, so a difference in size has to end the test
        // first.
        ASSERT_EQ(book->monsterBooks.size(), looks.size());
        for (std::size_t i = 0; i < looks.size(); ++i) {
            auto* card = book->monsterBooks[i].Get();
            const bool isBob = looks[i].enemyVisualName == Ostmere::EnemyVisualName::Bob;
            const bool open = metBob && isBob;
            EXPECT_EQ(card->monsterName->text, open ? "Bob" : "???");
            EXPECT_EQ(card->monsterType->text,
                      open ? Ostmere::EnemyTypeName(looks[i].enemyType) : "???");
            // The picture is set for unmet monsters too; only its tint, checked next, keeps it
            // dark.
            EXPECT_EQ(card->avatar->sprite, looks[i].avatar);
            EXPECT_EQ(card->avatar->color.r, open ? 1.0f : 0.0f);
        }
    }
}

TEST_F(CollectionTest, OnlyAOneFingerTapOnALinkOpensThePage) {
    Launch();
    ASSERT_GE(RunUntilBattle(), 0);
    Frames(3);
    auto* panel = Open<Ostmere::PrivacyPolicyUIHandler>();
    ASSERT_NE(panel, nullptr) << "a fresh install asks for consent";
    EXPECT_EQ(rt->time().timeScale(), 0);
    Engine::Text& text = *panel->title;
    const Engine::Vec2 link = FirstLinkPoint(text);
    const Engine::Vec2 outside = link + Engine::Vec2{0, -400};  // the panel, below the sentence

    struct Case {
        const char* what;
        Engine::Vec2 at;
        int fingers;
        std::size_t opened;
    };
    // The browser's list is not cleared between taps, so `opened` is a running total. The tap that
    // opens a page comes last; placed earlier, it would raise the count for the taps that must
    // open nothing.
    for (Case c : {Case{"two fingers", link, 2, 0}, Case{"off the links", outside, 1, 0},
                   Case{"one finger on a link", link, 1, 1}}) {
        SCOPED_TRACE(c.what);
        Tap(c.at, c.fingers);
        ASSERT_EQ(OpenedPages().size(), c.opened);
    }
    EXPECT_EQ(OpenedPages()[0], Ostmere::Platform::Services().PrivacyPolicyUrl());
    EXPECT_FALSE(Manager().m_PlayerData.isAgree);  // reading is not agreeing
}

// The merge lesson of a first play holds the battle once consent is given; a player past it gets
// the battle back.
TEST_F(CollectionTest, ContinuingUntickedAgreesAndSavesAtOnce) {
    for (bool lessonWaits : {true, false}) {
        SCOPED_TRACE(lessonWaits);
        rt.reset();  // the last game saves as it closes
        UserData record;
        // This settles the lessons but not the consent, as the panel must still open in both
        // rounds.
        if (!lessonWaits) TestSupport::PastTheLessons(record);
        ASSERT_TRUE(Pellum::GameUtility::SavePlayerData(record, dir));
        Launch();
        ASSERT_GE(RunUntilBattle(), 0);
        Frames(3);
        auto* panel = Open<Ostmere::PrivacyPolicyUIHandler>();
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->toggle->isOn());
        panel->ContinueBtn();
        // On disk before another frame runs: a kill now keeps the consent.
        EXPECT_TRUE(Pellum::GameUtility::LoadPlayerData(dir).isAgree);
        Frames(30);
        EXPECT_EQ(Open<Ostmere::PrivacyPolicyUIHandler>(), nullptr);
        EXPECT_EQ(rt->time().timeScale(), lessonWaits ? 0.0f : 1.0f);
    }
    // Nothing is saved by the test before this launch, so the consent can only come from what the
    // game itself stored.
    Launch();
    ASSERT_GE(RunUntilBattle(), 0);
    Frames(3);
    EXPECT_EQ(Open<Ostmere::PrivacyPolicyUIHandler>(), nullptr) << "asked once per install";
}

// A player past the lessons consents, wins the first wave, goes home from the settings, picks the
// level in the selector and is back in the battle where they left it.
TEST_F(CollectionTest, FromConsentToHomeAndBackKeepsTheRecord) {
    UserData fresh;
    TestSupport::PastTheLessons(fresh);
    // Strong enough to win the wave; no card for a new turret or monster stops the way.
    fresh.towerNames = {"Tower_Lv12", "Tower_Lv12"};
    fresh.purchasedTower.push_back("Tower_Lv12");
    fresh.unlockedMonsters = {"Ben",  "Bob",  "Bobo", "Chip",    "Choon", "Gru",     "Holk", "Jim",
                              "Neil", "Pewe", "Piky", "Pranker", "Rambo", "Trashey", "Wuppy"};
    ASSERT_TRUE(Pellum::GameUtility::SavePlayerData(fresh, dir));
    Launch();
    ASSERT_GE(RunUntilBattle(), 0);
    Frames(3);
    ASSERT_NE(Open<Ostmere::PrivacyPolicyUIHandler>(), nullptr);
    // Pressed through the button component, so the wiring from the button to the panel is covered
    // as well.
    rt->Find("PrivacyContinueBtn")->GetComponent<Engine::Button>()->Press();

    // Unscaled time keeps running while a panel holds the game at time scale 0. The limit turns a
    // wave that is never won into a failed check below instead of an endless loop.
    while (!Open<Ostmere::GameWinUIHandler>() && rt->time().unscaledTime() < 120)
        rt->Step();
    auto* card = Open<Ostmere::GameWinUIHandler>();
    ASSERT_NE(card, nullptr) << "the first wave was not won";
    card->Claim();
    // The 140 is a point on the same clock, not a further wait: a win at second 119 leaves 21
    // seconds for the wave index to move.
    while (Manager().WaveIndex() != 1 && rt->time().unscaledTime() < 140)
        rt->Step();
    Frames(240);  // the coin shower pays out and the next wave gets going
    ASSERT_EQ(Manager().WaveIndex(), 1);

    Hud().SettingUiOpen();
    Frames(30);
    rt->Find("HomeBtn")->GetComponent<Engine::Button>()->Press();
    // The trip home is timed from the press, because the length of the battle before it varies.
    const double leftAt = rt->time().unscaledTime();
    while (rt->activeSceneName() != "HomeScene" && rt->time().unscaledTime() - leftAt < 10)
        rt->Step();
    ASSERT_EQ(rt->activeSceneName(), "HomeScene");
    Frames(3);
    // A copy, not a reference: the live record may change on the way back and is compared with
    // this one at the end.
    const UserData atHome = Manager().m_PlayerData;
    EXPECT_EQ(atHome.maxWaveIndex, 1);

    auto* home = Ostmere::HomeSceneUiController::Instance();
    ASSERT_NE(home, nullptr);
    home->LevelSelectBtnClick();
    Frames(30);
    auto* selector = Open<Ostmere::LevelSelectorUIHandler>();
    ASSERT_NE(selector, nullptr);
    // The selector already stands on the level and wave the player left, so Start is pressed
    // without choosing anything.
    EXPECT_EQ(selector->choosedGameId, 1);
    EXPECT_EQ(selector->choosedWaveId, 1);
    rt->Find("SelectorStartBtn")->GetComponent<Engine::Button>()->Press();
    ASSERT_GE(RunUntilBattle(10), 0);
    Frames(3);
    // Compares the whole record, so a change to money, turrets or progress on the way back would
    // show up here.
    EXPECT_EQ(Manager().m_PlayerData, atHome);
    EXPECT_EQ(Manager().WaveIndex(), 1);
    EXPECT_EQ(Open<Ostmere::PrivacyPolicyUIHandler>(), nullptr);
}

}  // namespace
}  // namespace GameTest
