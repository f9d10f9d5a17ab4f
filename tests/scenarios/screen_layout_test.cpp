// Where the screens' pieces land in the whole game with ads that fill at once: no ad covers a
// button or a card, no end card runs into the quest strip, and the claims stay inside their card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/user_data/save_file.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "support/game_fixture.h"
#include "ui/end_card.h"
#include "ui/game_play_ui_controller.h"

namespace GameTest {
namespace {

class ScreenLayoutTest : public GameFixture {
  protected:
    void SetUp() override {
        ServicesFile(R"({"ads": {"initDelay": 0, "loadDelay": 0, "appOpen": {"fillRate": 0}}})");
        Ostmere::UserData d;
        d.isAgree = true;
        d.successTutorial = d.successUpgradeBaseTutorial = d.successAutoSpawnTutorial = true;
        d.tutorialStep = 4;
        ASSERT_TRUE(Pellum::GameUtility::SavePlayerData(d, dir));
        Launch();
        ASSERT_GE(RunUntilBattle(), 0);
        RealSeconds(2);
    }
    // The screen rectangle of the active element of that name; fails the test when there is none.
    Engine::Rect At(const std::string& name) {
        for (const auto& o : rt->objects())
            if (o->name() == name && o->activeInHierarchy() && !o->pendingDestroy())
                if (auto* r = o->GetComponent<Engine::RectTransform>()) return r->ScreenRect();
        ADD_FAILURE() << "no active " << name;
        return {};
    }
    static bool Overlap(const Engine::Rect& a, const Engine::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }
    static bool Inside(const Engine::Rect& in, const Engine::Rect& out) {
        return in.x >= out.x && in.y >= out.y && in.x + in.w <= out.x + out.w &&
               in.y + in.h <= out.y + out.h;
    }
    void ExpectApart(const std::vector<std::string>& names, const std::string& other) {
        const Engine::Rect o = At(other);
        for (const std::string& n : names)
            EXPECT_FALSE(Overlap(At(n), o)) << n << " under " << other;
    }
};

TEST_F(ScreenLayoutTest, TheBannerCoversNoButtonUnderTheBench) {
    ExpectApart({"SellBtn", "BuyBtn", "BoxBtn", "BenchSlot4", "BenchSlot7"}, "BannerAd");
    // The lower row of slots stays clear of the buttons beneath it.
    ExpectApart({"SellBtn", "BoxBtn"}, "BenchSlot4");
    ExpectApart({"SellBtn", "BoxBtn"}, "BenchSlot7");
}

TEST_F(ScreenLayoutTest, TheMediumRectangleCoversNoShopCard) {
    Ostmere::GamePlayUIController::Instance()->ShopUiOpen();
    RealSeconds(1);
    ExpectApart({"ShopList"}, "MrecAd");
}

TEST_F(ScreenLayoutTest, EndCardsStandBetweenTheQuestStripAndTheAd) {
    for (const char* name : {"GameWinUIHandler", "GameLoseUIHandler"}) {
        SCOPED_TRACE(name);
        Ostmere::EndCadUIHandler* card = nullptr;
        for (const auto& o : rt->objects())
            if (o->name() == name) card = o->GetComponent<Ostmere::EndCadUIHandler>();
        ASSERT_NE(card, nullptr);
        card->TurnOn();
        // Popped in, counted up and both claims shown.
        RealSeconds(5);
        ExpectApart({"Popup", "Flag"}, "QuestStrip");
        ExpectApart({"Popup"}, "MrecAd");
        for (const char* button : {"ClaimBtn", "Claimx2Btn"})
            EXPECT_TRUE(Inside(At(button), At("Popup"))) << button;
        card->TurnOff();
        RealSeconds(1);
    }
}

}  // namespace
}  // namespace GameTest
