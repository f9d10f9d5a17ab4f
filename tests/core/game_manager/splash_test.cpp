#include "core/game_manager/splash_canvas_controller.h"
#include "support/game_fixture.h"

#include <fmt/format.h>

using namespace Ostmere;

namespace {

using SplashTest = GameTest::GameFixture;

TEST_F(SplashTest, BarFillsInAFifthOfASecondWhenNothingHoldsItBack) {
    Launch();
    Frames(1);
    auto* splash = SplashCanvasController::Instance();
    ASSERT_NE(splash, nullptr);
    // Take over from start-up: a fresh run of the bar with nothing holding it back.
    Manager().StopAllRoutines();
    splash->maxProgress = 1;
    splash->StartLoading();
    int frames = 0;
    while (splash->imgLoadingFill->fillAmount < 0.9999f && frames < 100) {
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(frames, 12);  // 0.2 s at 60 frames a second
    Frames(2);
    EXPECT_TRUE(splash->isCanvasLoadDone);
    Frames(1);
    EXPECT_FALSE(splash->loadingHolder->activeSelf());
}

TEST_F(SplashTest, SplashSurvivesIntoTheBattleAndCoversTheNextLoad) {
    Launch();
    ASSERT_GT(RunUntilBattle(), 0);
    auto* splash = SplashCanvasController::Instance();
    ASSERT_NE(splash, nullptr);
    ASSERT_EQ(splash->maxProgress, 1);  // what the start-up left
    Manager().LoadScene("MainScene");
    Frames(1);
    EXPECT_TRUE(splash->loadingHolder->activeSelf());
    // The new load starts the bar from empty: it does not run full before the scene has loaded.
    Frames(2);
    EXPECT_LT(splash->imgLoadingFill->fillAmount, 0.1f);
    EXPECT_EQ(
        splash->loadingTxt->text,
        fmt::format("Loading {}%", static_cast<int>(splash->imgLoadingFill->fillAmount * 100)));
}

// Waiting for the ad services, the bar moves by the share of the longest wait that has passed.
TEST_F(SplashTest, BarMovesWhileTheStartUpWaitsForTheAds) {
    ServicesFile(R"({"ads": {"initDelay": 60, "appOpen": {"fillRate": 0}}})");
    Launch();
    Frames(1);
    auto* splash = SplashCanvasController::Instance();
    ASSERT_NE(splash, nullptr);
    RealSeconds(1.0);  // the first half second, then into the wait for the ad controller
    const float early = splash->maxProgress;
    RealSeconds(0.6);
    EXPECT_GT(splash->maxProgress, early);
    EXPECT_GE(early, 0.6f);
    EXPECT_LE(splash->maxProgress, 0.8f);
}

}  // namespace
