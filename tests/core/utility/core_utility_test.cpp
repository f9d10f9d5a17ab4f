// The small helpers whose results other parts rely on: the pointer-over-interface answer of the
// board, enum parsing of designer names, timer texts and the game's log tag.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/game_config.h"
#include "core/utility/array_utility.h"
#include "core/utility/corvane_converter.h"
#include "core/utility/extensions.h"
#include "core/utility/game_utility.h"
#include "core/utility/log_utils.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"

namespace Look {
enum class Kind { Goblin, OrcBoss, Slime };
// Extensions finds this table by argument-dependent lookup, so it must be in the same namespace as
// the enum; the unnamed parameter serves just to pick the overload. A new enumerator needs an
// entry here and a larger array size.
constexpr std::array<Pellum::EnumEntry<Kind>, 3> EnumNameTable(Kind) {
    return {{{"Goblin", Kind::Goblin}, {"OrcBoss", Kind::OrcBoss}, {"Slime", Kind::Slime}}};
}
}  // namespace Look

namespace {

using Pellum::Extensions;
namespace GameUtility = Pellum::GameUtility;

// quietLog does not stop lines from being recorded: the log test below still reads LastLine and
// LineCount from a runtime with these options.
Engine::RuntimeOptions Quiet() {
    Engine::RuntimeOptions o;
    o.referenceCanvas = Ostmere::GameConfig::kReferenceCanvas;
    o.quietLog = true;
    return o;
}

TEST(ExtensionsTest, ToEnumIgnoresCaseAndRefusesUnknownNames) {
    EXPECT_EQ(Extensions::ToEnum<Look::Kind>("orcboss"), Look::Kind::OrcBoss);
    EXPECT_EQ(Extensions::ToEnum<Look::Kind>("SLIME"), Look::Kind::Slime);
    EXPECT_EQ(Extensions::ToEnum<Look::Kind>("Goblin"), Look::Kind::Goblin);
    // A prefix of OrcBoss is not enough; the whole name has to match, whatever its case.
    EXPECT_FALSE(Extensions::ToEnum<Look::Kind>("Orc").has_value());
    EXPECT_FALSE(Extensions::ToEnum<Look::Kind>("").has_value());
    EXPECT_EQ(Extensions::EnumName(Look::Kind::OrcBoss), "OrcBoss");
}

TEST(ExtensionsTest, ArrayHelpersMakeNewArrays) {
    const std::vector<std::string> owned{"Tower_Lv1"};
    auto more = Extensions::AddItemToArray(owned, std::string("Tower_Lv2"));
    EXPECT_EQ(more, (std::vector<std::string>{"Tower_Lv1", "Tower_Lv2"}));
    // The helper returns a longer copy, so a caller has to store the result to keep the new item.
    EXPECT_EQ(owned.size(), 1u);
    EXPECT_EQ(Corvane::GameUtils::AddItemToArray(owned, std::string("X")),
              (std::vector<std::string>{"Tower_Lv1", "X"}));
    EXPECT_TRUE(Extensions::SubtractFirstItemToArray(owned).empty());
    // Taking the first item from an empty array gives another empty array instead of reaching past
    // its end.
    EXPECT_TRUE(Extensions::SubtractFirstItemToArray(std::vector<int>{}).empty());
    EXPECT_EQ(Extensions::SubtractFirstItemToArray(std::vector<int>{1, 2, 3}),
              (std::vector<int>{2, 3}));
    EXPECT_TRUE(ArrayUtility::IsContain(more, "Tower_Lv2"));
    // IsContain compares case exactly, unlike ToEnum.
    EXPECT_FALSE(ArrayUtility::IsContain(more, "tower_lv2"));
}

TEST(ExtensionsTest, RandomPickUsesTheRuntimeGeneratorAndCoversTheArray) {
    Engine::Runtime rt(Quiet());
    const std::vector<int> items{10, 20, 30};
    std::array<int, 3> seen{};
    // An item divided by 10, minus 1, is its index, so 30 counts in slot 2. An even pick gives
    // each item about 100 of the 300 draws, which leaves the bound of 50 a wide margin for chance.
    for (int i = 0; i < 300; ++i)
        ++seen[static_cast<std::size_t>(*Extensions::GetRandomInArray(items) / 10 - 1)];
    for (int n : seen)
        EXPECT_GT(n, 50);
    // The pick is returned as a pointer, so an empty array can answer with null; callers must
    // check before dereferencing.
    EXPECT_EQ(Extensions::GetRandomInArray(std::vector<int>{}), nullptr);
}

TEST(ExtensionsTest, LayersAreSetOnChildrenOnlyWhenAsked) {
    Engine::Runtime rt(Quiet());
    auto& root = rt.CreateObject("root");
    auto& child = rt.CreateObject("child", &root);
    auto& grandchild = rt.CreateObject("grandchild", &child);
    Extensions::SetLayersRecursively(root, 8, false);
    EXPECT_EQ(root.layer(), 8);
    EXPECT_EQ(grandchild.layer(), 0);
    Extensions::SetLayersRecursively(root, 9, true);
    EXPECT_EQ(child.layer(), 9);
    // The grandchild is two levels down, so the call has to recurse and not stop at direct
    // children.
    EXPECT_EQ(grandchild.layer(), 9);
}

TEST(GameUtilityTest, PointerOverInterfaceWhenTheHitListIsEmptyOrHoldsAUiObject) {
    Engine::Runtime rt(Quiet());
    std::vector<Engine::RaycastResult> hits;
    // An empty hit list counts as being over the interface, so callers must not read it as a free
    // spot on the board.
    EXPECT_TRUE(GameUtility::IsPointerOverUIElement(hits));
    auto& cell = rt.CreateObject("Cell");  // a world collider's object, Default layer
    hits.push_back({cell.SelfRef(), nullptr, 0, 0, {}, {}});
    EXPECT_FALSE(GameUtility::IsPointerOverUIElement(hits));
    auto& button = rt.CreateObject("BuyBtn");
    button.SetLayer(5);  // "UI"
    // The button comes second, behind the world object, so the whole list has to be searched and
    // not just its first hit.
    hits.push_back({button.SelfRef(), nullptr, 0, 0, {}, {}});
    EXPECT_TRUE(GameUtility::IsPointerOverUIElement(hits));
}

// One duration and its two printed forms. The minutes form has no hour field and lets the minutes
// grow, so 3725 seconds are 62:05 there and 01:02:05 on the clock. Two digits are a minimum, not a
// limit: 360000 seconds give 6000:00 and 100:00:00.
struct TimerCase {
    int seconds;
    const char* minutes;  // SecondsToMinutes
    const char* clock;    // SecondToTime
};

TEST(TimerTextTest, TwoDigitFields) {
    for (const TimerCase& c :
         {TimerCase{0, "00:00", "00:00:00"}, TimerCase{59, "00:59", "00:00:59"},
          TimerCase{61, "01:01", "00:01:01"}, TimerCase{3725, "62:05", "01:02:05"},
          TimerCase{360000, "6000:00", "100:00:00"}}) {
        EXPECT_EQ(Corvane::CorvaneConverter::SecondsToMinutes(c.seconds), c.minutes) << c.seconds;
        EXPECT_EQ(GameUtility::SecondToTime(c.seconds), c.clock) << c.seconds;
    }
    // Minutes are floored, so a negative timer keeps a positive seconds field.
    EXPECT_EQ(Corvane::CorvaneConverter::SecondsToMinutes(-30), "-01:30");
}

TEST(GameUtilityTest, RandomStringDrawsFromLettersAndDigits) {
    Engine::Runtime rt(Quiet());
    std::string s = GameUtility::RandomString(64);
    ASSERT_EQ(s.size(), 64u);
    for (char ch : s)
        EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) << ch;
    // A negative length must give empty text and not turn into a huge unsigned size.
    EXPECT_TRUE(GameUtility::RandomString(-1).empty());
}

TEST(LogUtilsTest, LinesCarryTheGameTagAndStopWhenSwitchedOff) {
    Engine::Runtime rt(Quiet());
    LogUtils::Log("Not findTower_Lv9");
    EXPECT_EQ(rt.log().LastLine().find("Merge: Not findTower_Lv9") != std::string::npos, true)
        << rt.log().LastLine();
    LogUtils::Log(42);
    EXPECT_NE(rt.log().LastLine().find("Merge: 42"), std::string::npos);
    // A null pointer is logged as the tag with nothing required after it, so callers may pass one.
    LogUtils::Log(nullptr);
    EXPECT_NE(rt.log().LastLine().find("Merge: "), std::string::npos);
    const auto lines = rt.log().LineCount();
    LogUtils::SetLogEnabled(false);
    LogUtils::Log("hidden");
    // The count is compared because the last line would look the same whether the text was dropped
    // or never arrived.
    EXPECT_EQ(rt.log().LineCount(), lines);
}

}  // namespace

namespace {

class AnimTest : public ::testing::Test {
  protected:
    Engine::Runtime rt{Quiet()};
    // Each Step is one frame. The frame counts in the tests below take it as about 1/60 of a
    // second, so 30 frames are half a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt.Step();
    }
};

TEST_F(AnimTest, RewardTextCountsOnRealTimeWhileThePanelPausesTheBattle) {
    auto& label = rt.CreateObject("RewardTxt");
    auto& text = label.AddComponent<Engine::Text>();
    int ended = 0;
    // With a time scale of 0, an animation running on scaled time would stay at its start value
    // and never call back.
    rt.time().SetTimeScale(0);
    GameUtility::RewardTxtAnim(
        text, 0, 123456, 1.0f, [&] { ++ended; }, Engine::Ease::Linear);
    // Half of the one-second animation: the text must already be set but not yet final, and the
    // callback must not have run.
    Frames(30);
    EXPECT_NE(text.text, "");
    EXPECT_NE(text.text, "123.5K");
    EXPECT_EQ(ended, 0);
    // 62 frames in total, two more than one second needs, so that small rounding in the frame
    // times does not matter. The end value 123456 is 123.456K, shown as 123.5K with one decimal.
    Frames(32);
    EXPECT_EQ(text.text, "123.5K");  // lands on the end value exactly
    EXPECT_EQ(ended, 1);
}

TEST_F(AnimTest, ASecondBlinkReplacesTheFirstAndFadesBackToTheOldColour) {
    auto& enemy = rt.CreateObject("Enemy");
    auto& sprite = enemy.AddComponent<Engine::SpriteRenderer>();
    const Engine::Color old = Engine::Color::White();
    const Engine::Color hit = Engine::Color(1, 0, 0, 1);
    GameUtility::Blink2DByDoTween(sprite, old, hit, 2.0f, 0.5f);
    // The hit colour is multiplied by the strength 2, alpha included, and is set at once, before a
    // frame has run.
    EXPECT_EQ(sprite.color, (Engine::Color{2, 0, 0, 2}));
    Frames(15);
    GameUtility::Blink2DByDoTween(sprite, old, hit, 2.0f, 0.5f);
    EXPECT_EQ(sprite.color, (Engine::Color{2, 0, 0, 2}));
    // 35 frames after the first blink began, past its 30, but just 20 into the second one.
    Frames(20);  // the first blink would have ended by now and must not pull the colour back
    EXPECT_NE(sprite.color, old);
    // Now 35 frames into the second blink, past its half second, so the old colour must be back
    // exactly.
    Frames(15);
    EXPECT_EQ(sprite.color, old);
}

}  // namespace
