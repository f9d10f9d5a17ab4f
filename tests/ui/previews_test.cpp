// The new-turret and new-monster previews: the gift, when they open, the order in which their
// buttons appear, what each answer pays and the notice they give when they close.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/merge_ui_handler.h"
#include "core/event_manager.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "offer_fixture.h"
#include "ui/game_play_ui_controller.h"
#include "ui/previews.h"

namespace MatchTest {
namespace {

using Ostmere::PreviewNewMonsterUIHandler;
using Ostmere::PreviewNewTowerUiHandlerType2;
using Ostmere::PreviewPanel;

TEST(PreviewGift, HalfTheUnroundedPriceRoundedHalfToEven) {
    struct Case {
        double price, gift;
    };
    for (const Case& c : {Case{10, 5}, Case{11, 6}, Case{13, 6}, Case{10.7, 5}, Case{0, 0}})
        EXPECT_EQ(PreviewPanel::Gift(c.price), c.gift) << c.price;
}

class PreviewTest : public OfferFixture {
  protected:
    PreviewTest() {
        toShop = Ostmere::EventManager::OnNewTurretToShopBtn().Connect([this] { ++shopNotices; });
        toBook = Ostmere::EventManager::OnNewMonsterToBookBtn().Connect([this] { ++bookNotices; });
    }
    void BenchTower(const std::string& name) {
        auto& bench = *Ostmere::MergeUiHandler::Instance();
        bench.CreateTowerUiByName(name, bench.BaseEmptyIndex(), false);
        Frames(1);
    }
    int shopNotices = 0, bookNotices = 0;
    Engine::Connection toShop, toBook;
};

TEST_F(PreviewTest, AFreshRecordFirstPreviewsTheFourthKindWithTheThirdAsItsPredecessor) {
    Record().playerMoney = 0;
    Build();
    BenchTower("Tower_Lv3");  // the first three kinds come with a new record
    EXPECT_EQ(Open<PreviewNewTowerUiHandlerType2>(), nullptr);
    BenchTower("Tower_Lv4");
    auto* p = Open<PreviewNewTowerUiHandlerType2>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(rt->time().timeScale(), 0);
    Seconds(3);
    EXPECT_EQ(p->levelTxt->text, "4");
    EXPECT_EQ(p->damegeTxt->text, "160");     // Tower_Lv3
    EXPECT_EQ(p->newDamegeTxt->text, "640");  // Tower_Lv4
    EXPECT_EQ(p->left->avatar->sprite, "Tower_Lv3");
    EXPECT_EQ(p->avatar->sprite, "Tower_Lv4");
    EXPECT_EQ(p->reward, 5);  // nothing bought yet: half of 10
    EXPECT_EQ(p->rewardTxt->text, "5");
}

TEST_F(PreviewTest, TheCloseButtonAppearsOnlyWithTheClaimAfterTheGiftHasCountedUp) {
    Build();
    BenchTower("Tower_Lv4");
    auto* p = Open<PreviewNewTowerUiHandlerType2>();
    ASSERT_NE(p, nullptr);
    double closeAt = -1;
    const double opened = rt->time().unscaledTime();
    while (rt->time().unscaledTime() < opened + 4) {
        rt->Step();
        const bool close = State(p->closeBtn.Get()) != "hidden";
        const bool claim = State(p->claimBtn.Get()) != "hidden";
        EXPECT_EQ(close, claim) << rt->time().unscaledTime() - opened;
        if (close && closeAt < 0) closeAt = rt->time().unscaledTime() - opened;
    }
    // The merge (1.3 s), the pause and the pop-in (0.3 s each) and the count (0.5 s) come first.
    EXPECT_GT(closeAt, 2.3);
    EXPECT_EQ(State(p->closeBtn.Get()), "shown");
}

TEST_F(PreviewTest, EachAnswerPaysItsShareOnceAndTheTurretPreviewFliesToTheShop) {
    struct Case {
        const char* answer;
        bool watched;
        double paid;
    };
    // "x5" presses the ad claim, then the plain one: a watched ad pays five-fold and answers the
    // panel; an ad closed early pays nothing, so the plain claim after it pays the gift.
    const Case cases[] = {
        {"claim", true, 5}, {"x5", true, 25}, {"x5", false, 5}, {"close", true, 0}};
    int kind = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << (c.watched ? "" : ", closed early"));
        Record().playerMoney = 0;
        watchToEnd = c.watched;
        placements.clear();
        shopNotices = 0;
        Build();
        BenchTower("Tower_Lv" + std::to_string(kind++));
        auto* p = Open<PreviewNewTowerUiHandlerType2>();
        ASSERT_NE(p, nullptr);
        Seconds(3);
        const std::string answer = c.answer;
        if (answer == "claim") {
            p->ClaimBtn();
            p->Claimx5Btn();  // answered already
        } else if (answer == "x5") {
            p->Claimx5Btn();
            p->ClaimBtn();
        } else {
            p->CloseBtn();
        }
        Seconds(4);
        EXPECT_EQ(Record().playerMoney, c.paid);
        EXPECT_EQ(placements.size(), answer == "x5" ? 1u : 0u);
        if (!placements.empty()) {
            EXPECT_EQ(placements[0], "OnGiveRewardNewTower");
        }
        EXPECT_EQ(Open<PreviewNewTowerUiHandlerType2>(), nullptr);
        EXPECT_EQ(shopNotices, 1);
        EXPECT_EQ(rt->time().timeScale(), 1);
        // Closed, the card is home again for the next opening.
        EXPECT_EQ(p->popup->transform().localScale().x, 1);
    }
}

TEST_F(PreviewTest, TheMonsterPreviewNamesTheMonsterAndReportsTheFiveFoldGift) {
    Record().playerMoney = 0;
    Build();
    auto* hud = Ostmere::GamePlayUIController::Instance();
    hud->eventObserver.NewMonsterUiOpen("Choon");
    auto* p = Open<PreviewNewMonsterUIHandler>();
    ASSERT_NE(p, nullptr);
    Seconds(2);
    EXPECT_EQ(p->nameTxt->text, "Choon");
    EXPECT_EQ(p->monsterTypeTxt->text, "Normal");
    EXPECT_EQ(State(p->closeBtn.Get()), "shown");
    events.clear();
    p->Claimx5Btn();
    Seconds(4);
    EXPECT_EQ(Record().playerMoney, 25);
    EXPECT_EQ(placements, std::vector<std::string>{"OnGiveRewardNewMonster"});
    std::vector<std::string> choon;  // the wave starts once the preview has closed: leave it out
    for (const auto& e : events)
        if (e.rfind("Choon", 0) == 0) choon.push_back(e);
    EXPECT_EQ(choon, (std::vector<std::string>{"Choon_reward_click:Choon=5",
                                               "Choon_reward_done:Choon=Done"}));
    EXPECT_EQ(bookNotices, 1);
    EXPECT_EQ(shopNotices, 0);
}

}  // namespace
}  // namespace MatchTest
