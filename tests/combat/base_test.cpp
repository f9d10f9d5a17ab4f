// The army base: blows, the wall they shake, the fall, the thresholds, upgrades and the bar.
#include <limits>

#include "combat/army_base_manager.h"
#include "combat/heath_bar.h"
#include "combat_fixture.h"
#include "core/event_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "support/event_test_access.h"

namespace CombatTest {
namespace {

using Ostmere::ArmyBaseManager;

TEST(BaseWallTest, TheWallFacingTheAttackerFollowsTheBoxSize) {
    // With a 4 by 4 box the half size is 2, and a point that just reaches it, like (0, 2) or (2,
    // 0), already counts for that side: 0 above, 1 below, 2 right, 3 left. The point (1.9, 1.9) is
    // inside on both axes and gets 3 as well.
    struct Case {
        Engine::Vec3 p;
        int wall;
    } cases[] = {{{0.2f, -3, 0}, 1}, {{3, 1, 0}, 2}, {{-3, 1, 0}, 3},     {{0, 2, 0}, 0},
                 {{0, -2, 0}, 1},    {{2, 0, 0}, 2}, {{1.9f, 1.9f, 0}, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(ArmyBaseManager::WallIndexFor(c.p, {4, 4}), c.wall) << c.p.x << "," << c.p.y;
}

// base and bar are null until a test calls Base(). Both live in the runtime, so the pointers must
// not be used after TearDown resets it.
class BaseTest : public CombatFixture {
  protected:
    ArmyBaseManager* base = nullptr;
    Ostmere::HeathBar* bar = nullptr;
    int failed = 0;
    std::vector<Engine::Connection> listening;

    void Base(bool lessonDone = true) {
        gm->m_PlayerData.successUpgradeBaseTutorial = lessonDone;
        // Starting on the middle level gives 100 health and leaves exactly one level to upgrade
        // to.
        gm->m_PlayerData.armyBaseName = "ArmyBase_Lv2";
        auto& o = rt->CreateObject("ArmyBase");
        // The object stays inactive while it is wired, so the base is never active without its
        // levels, collider and bar.
        o.SetActive(false);
        base = &o.AddComponent<ArmyBaseManager>();
        base->armyBaseSOs = {{"ArmyBase_Lv1", 1, 0, "", 100},
                             {"ArmyBase_Lv2", 2, 50, "", 100},
                             {"ArmyBase_Lv3", 3, 120, "", 300}};
        base->boxCollider = &o.AddComponent<Engine::BoxCollider2D>(Engine::Vec2{4, 4});
        auto& barObj = rt->CreateObject("Bar", &o);
        bar = &barObj.AddComponent<Ostmere::HeathBar>();
        base->heathBar = bar;
        o.SetActive(true);
        listening.push_back(Ostmere::EventManager::OnWaveFaile().Connect([this] { ++failed; }));
        Frames(1);
    }
};

TEST_F(BaseTest, BlowsCutHealthAndABlowLargerThanTheRestFellsTheBaseOnce) {
    Base();
    ASSERT_EQ(base->ArmyBaseHealth(), 100);
    base->TakeDamege(30, {0, 3, 0});
    EXPECT_EQ(base->ArmyBaseHealth(), 70);
    EXPECT_FLOAT_EQ(bar->value(), 70);
    // 70 - 500 would be negative; health must stop at 0 and the loss must be counted once.
    base->TakeDamege(500, {0, 3, 0});
    EXPECT_EQ(base->ArmyBaseHealth(), 0);
    EXPECT_TRUE(base->armyBaseIsDestroyed);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(gm->m_PlayerData.numGameLose, 1);
    board->matchEnd = false;  // even with the match running, a fallen base takes no more
    base->TakeDamege(10, {0, 3, 0});
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(base->ArmyBaseHealth(), 0);
}

TEST_F(BaseTest, TheLostWaveCounterStopsAtTheIntLimit) {
    Base();
    // One more loss would overflow a signed int, which is undefined behaviour, so the counter has
    // to hold its value while the failure event still goes out.
    gm->m_PlayerData.numGameLose = std::numeric_limits<int>::max();
    base->TakeDamege(500, {0, 3, 0});
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(gm->m_PlayerData.numGameLose, std::numeric_limits<int>::max());
}

TEST_F(BaseTest, BlowsAreIgnoredOnceTheMatchHasEnded) {
    Base();
    board->matchEnd = true;
    base->TakeDamege(30, {0, 3, 0});
    EXPECT_EQ(base->ArmyBaseHealth(), 100);
}

TEST_F(BaseTest, TheBonusOfferOpensOnceAtHalfHealthAndTheLessonAtNinety) {
    Base(true);
    // 100 - 49 leaves 51, one point above half, so the offer must stay shut until the next blow
    // makes it 50.
    base->TakeDamege(49, {0, 3, 0});
    EXPECT_FALSE(base->bonusSkillOnWith50Per);
    base->TakeDamege(1, {0, 3, 0});  // exactly half
    EXPECT_TRUE(base->bonusSkillOnWith50Per);
    EXPECT_FALSE(base->tutorialOn);

    // A second SetUp and Base give a fresh base at 100 health, this time with the lesson still to
    // do.
    SetUp();
    Base(false);
    // This leaves 91; the next point reaches 90, where the lesson opens.
    base->TakeDamege(9, {0, 3, 0});
    EXPECT_FALSE(base->tutorialOn);
    base->TakeDamege(1, {0, 3, 0});
    EXPECT_TRUE(base->tutorialOn);
    // 90 - 60 leaves 30, well under half, so only the unfinished lesson can be holding the offer
    // back.
    base->TakeDamege(60, {0, 3, 0});
    EXPECT_FALSE(base->bonusSkillOnWith50Per);  // not before the lesson is done
}

TEST_F(BaseTest, QuickBlowsLeaveOneFlashOnTheWallAndTheBarThatFadesFromTheLastBlow) {
    Base();
    auto& wallObj = rt->CreateObject("TopWall", &base->gameObject());
    auto& wallSprite = wallObj.AddComponent<Engine::SpriteRenderer>();
    auto& wall = wallObj.AddComponent<Ostmere::BaseWallVibrate>();
    wall.spriteRenderer = &wallSprite;
    // The list has only index 0, the top wall, which is why the blows in this test come from (0,
    // 3, 0), above the box.
    base->baseWallVibrates = {&wall};
    auto& fill =
        rt->CreateObject("Fill", &bar->gameObject()).AddComponent<Engine::SpriteRenderer>();
    bar->worldFill = fill.SelfRef<Engine::SpriteRenderer>();
    Frames(1);
    struct Case {
        const char* what;
        Engine::SpriteRenderer* renderer;
    } cases[] = {{"wall", &wallSprite}, {"bar", &fill}};
    base->TakeDamege(1, {0, 3, 0});  // the top wall
    Seconds(0.1f);
    base->TakeDamege(1, {0, 3, 0});
    // At 60 frames a second this is 15 frames after the 6 before it: 0.35 s since the first blow
    // but only 0.25 s since the second. A flash still timed from the first blow would already be
    // white.
    Seconds(0.25f);  // past the end of the first blow's flash, not of the second's
    for (const Case& c : cases)
        EXPECT_NE(c.renderer->color, Engine::Color::White()) << c.what;
    Seconds(0.1f);
    for (const Case& c : cases)
        EXPECT_EQ(c.renderer->color, Engine::Color::White()) << c.what;
    // Several blows in one frame: one flash runs on each.
    for (int i = 0; i < 3; ++i)
        base->TakeDamege(1, {0, 3, 0});
    Frames(1);
    // KillTarget returns how many tweens it ended for that renderer, so flashes stacked by the
    // three blows would show up as 3.
    auto& tweens = rt->Get<Engine::TweenManager>();
    for (const Case& c : cases)
        EXPECT_EQ(tweens.KillTarget(Engine::TweenTarget::KeyOf(*c.renderer)), 1) << c.what;
}

TEST_F(BaseTest, UpgradeHealsToTheNewLevelAndTheRefillRestoresTheMaximum) {
    Base();
    base->TakeDamege(60, {0, 3, 0});
    EXPECT_DOUBLE_EQ(base->GetUpgradePrice(), 120);
    base->UpgradeBase();
    // The base had 40 health left; the upgrade sets it to the new level's full 300 instead of
    // adding to the 40.
    EXPECT_EQ(base->ArmyBaseHealth(), 300);
    EXPECT_EQ(gm->ArmyBaseName(), "ArmyBase_Lv3");
    EXPECT_EQ(base->GetNextLevel(), nullptr);
    // The upgrade button asks these every frame: at the top level they must not log each time.
    const auto lines = base->runtime().log().LineCount();
    EXPECT_FALSE(base->HasNextLevel());
    EXPECT_DOUBLE_EQ(base->GetUpgradePrice(), 0);
    EXPECT_EQ(base->runtime().log().LineCount(), lines);
    base->UpgradeBase();  // at the top: nothing
    EXPECT_EQ(base->ArmyBaseHealth(), 300);
    base->TakeDamege(200, {0, 3, 0});
    // The base is down to 100 of 300 here, and the start of a wave is what triggers the refill.
    Engine::EventTestAccess::Raise(Ostmere::EventManager::OnStartNewWave(), 1, 5);
    Seconds(0.3f);
    EXPECT_EQ(base->ArmyBaseHealth(), 300);
}

// This bar is built by hand without Base(), so no army base drives it and the test sets its health
// directly.
TEST_F(BaseTest, ThreeQuickHitsStartOneCatchUpOfTheTrailingBar) {
    auto& o = rt->CreateObject("Bar");
    auto& b = o.AddComponent<Ostmere::HeathBar>();
    auto& fill = rt->CreateObject("Trail", &o).AddComponent<Engine::SpriteRenderer>();
    b.worldSubFill = fill.SelfRef<Engine::SpriteRenderer>();
    b.SetMaxHealth(100);
    b.SetHealth(90, true);
    Seconds(0.1f);
    b.SetHealth(80, true);
    Seconds(0.1f);
    b.SetHealth(70, true);
    EXPECT_FLOAT_EQ(b.subValue(), 100);
    // The hits come at 0, 0.1 and 0.2 s, and the last check falls at about 1.0 s. One catch-up
    // from the first hit ends at 0.9 s; a delay restarted by each hit would end at 1.1 s and fail.
    // The trail must also reach 70, the latest health, not the 90 of the hit that started it.
    Seconds(0.35f);  // 0.5 s after the first hit, then 0.4 s of catching up
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(b.subValue(), 70);
    EXPECT_FALSE(b.inDelay);
}

// The bar keeps the short form's text while its rounded figure stays; each row here moves the
// figure (or leaves it) after the one before, so a kept text that went stale shows.
TEST_F(BaseTest, TheBarsTextFollowsEveryStepOfTheShortForm) {
    auto& o = rt->CreateObject("Bar");
    auto& b = o.AddComponent<Ostmere::HeathBar>();
    auto& label = rt->CreateObject("Label", &o).AddComponent<Engine::WorldText>();
    b.worldHealthTxt = label.SelfRef<Engine::WorldText>();
    b.SetMaxHealth(9'999'999);
    // 9.999999 million rounds to 10.0 at one decimal, and the zero decimal is dropped.
    // SetMaxHealth fills the current health too, so both halves of the text change.
    EXPECT_EQ(label.text, "10M/10M");
    const struct {
        int health;
        const char* text;
    } steps[] = {{9'940'000, "9.9M/10M"}, {9'900'001, "9.9M/10M"}, {9'849'999, "9.8M/10M"},
                 {999'999, "999999/10M"}, {1'200'000, "1.2M/10M"}, {1'200'000, "1.2M/10M"},
                 {1'150'000, "1.2M/10M"},  // a half rounds to the even neighbour
                 {1'149'999, "1.1M/10M"}};
    for (const auto& step : steps) {
        b.SetHealth(step.health, false);
        EXPECT_EQ(label.text, step.text) << step.health;
    }
    // Health was 1'149'999 before this call, so the left half reads 2G only because raising the
    // maximum refills the bar. The value still fits in an int, whose limit is 2'147'483'647.
    b.SetMaxHealth(2'000'000'000);
    EXPECT_EQ(label.text, "2G/2G");
}

}  // namespace
}  // namespace CombatTest
