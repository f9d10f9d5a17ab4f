#include "core/game_manager/splash_canvas_controller.h"
#include "support/game_fixture.h"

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
    ASSERT_NE(SplashCanvasController::Instance(), nullptr);
    Manager().LoadScene("MainScene");
    Frames(1);
    EXPECT_TRUE(SplashCanvasController::Instance()->loadingHolder->activeSelf());
}

}  // namespace
