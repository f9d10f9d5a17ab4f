/*
 * Runs UI tweens against real components for a fixed number of frames, then reads the animated
 * properties back. The checks cover unscaled playback under a stopped clock, killing by transform,
 * and limits on the final values. Frames advance a sixtieth of a second each, so every count is
 * chosen against a tween's duration.
 */
#include <gtest/gtest.h>

#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_tweens.h"
#include "ui_fixture.h"

namespace {

using Engine::RectOf;
using Engine::Vec2;

using UiTweenTest = UiTest::UiTest;

TEST_F(UiTweenTest, PanelAnimationsPlayWhileTheBattleIsPaused) {
    auto& panel = Box("Panel", {0, 0, 400, 400});
    auto& group = panel.AddComponent<Engine::CanvasGroup>();
    group.alpha = 0;
    auto& rect = RectOf(panel);
    rt.time().SetTimeScale(0);
    // Linear easing makes the halfway check exact: 15 frames are 0.25 s of 0.5 s, so alpha is
    // about 0.5. The other two tweens are compared just at the end, after 35 frames.
    Engine::DOFade(group, 1, 0.5f).SetUpdate(true).SetEase(Engine::Ease::Linear);
    Engine::DOAnchorPos(rect, {100, 50}, 0.5f).SetUpdate(true);
    Engine::DOSizeDelta(rect, {200, 100}, 0.5f).SetUpdate(true);
    Frames(15);
    EXPECT_NEAR(0.5f, group.alpha, 0.05f);
    Frames(20);
    EXPECT_FLOAT_EQ(1, group.alpha);
    EXPECT_EQ(Vec2(100, 50), rect.anchoredPosition());
    EXPECT_EQ(Vec2(200, 100), rect.sizeDelta());
}

TEST_F(UiTweenTest, RectangleTweensStopWithTheirTransform) {
    auto& rect = RectOf(Box("Hand", {0, 0, 50, 50}));
    Engine::DOAnchorPosX(rect, 500, 1).SetUpdate(true);
    Frames(10);
    float x = rect.anchoredPosition().x;
    EXPECT_GT(x, 0);
    // The kill goes through the transform, though the tween was started on the rectangle.
    Engine::DOKill(rect.transform());
    Frames(10);
    EXPECT_EQ(x, rect.anchoredPosition().x);
}

TEST_F(UiTweenTest, FillAndSliderValuesStayInRange) {
    auto& image = *Box("Bar", {0, 0, 400, 40}).GetComponent<Engine::Image>();
    image.type = Engine::Image::Type::Filled;
    image.fillAmount = 0;
    Engine::DOFillAmount(image, 3, 0.2f);  // asked beyond full: ends full
    auto& slider = Box("HealthBar", {0, 100, 400, 40}).AddComponent<Engine::Slider>();
    slider.SetMaxValue(100);
    int changes = 0;
    // Connected after SetMaxValue, so the count covers just the tween; more than one change means
    // intermediate values are reported too.
    slider.onValueChanged.Add([&](float) { ++changes; });
    Engine::DOValue(slider, 40, 0.2f, true);
    Frames(20);
    EXPECT_FLOAT_EQ(1, image.fillAmount);
    EXPECT_FLOAT_EQ(40, slider.value());
    EXPECT_GT(changes, 1);
}

}  // namespace
