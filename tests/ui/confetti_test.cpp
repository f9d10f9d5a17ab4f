// The interface confetti over the won-wave card: it flies on real time under a paused battle, its
// pieces stay where they were thrown when their holder moves for the next burst, and a long run of
// bursts reuses a bounded set of pieces.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "match_fixture.h"
#include "ui/confetti_rain.h"

namespace MatchTest {
namespace {

class ConfettiTest : public MatchFixture {
  protected:
    Ostmere::ConfettiRain& Rain() {
        auto& canvas = rt->CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        auto& obj = rt->CreateObject("Confetti", &canvas);
        Engine::RectOf(obj).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        return obj.AddComponent<Ostmere::ConfettiRain>();
    }
    // Where the pieces in the air are, in the holder's parent's space.
    std::vector<Engine::Vec2> Pieces(Ostmere::ConfettiRain& rain) {
        std::vector<Engine::Vec2> out;
        Engine::Vec2 origin = Engine::RectOf(rain.gameObject()).anchoredPosition();
        for (Engine::GameObject* c : rain.gameObject().children())
            if (c->activeSelf()) out.push_back(origin + Engine::RectOf(*c).anchoredPosition());
        return out;
    }
};

TEST_F(ConfettiTest, FliesOnRealTimeUnderAPausedBattleAndLands) {
    auto& rain = Rain();
    rt->time().SetTimeScale(0);
    rain.Play();
    EXPECT_EQ(rain.Flying(), rain.settings.piecesPerBurst);
    const std::vector<Engine::Vec2> start = Pieces(rain);
    Seconds(0.3);
    const std::vector<Engine::Vec2> later = Pieces(rain);
    ASSERT_EQ(later.size(), start.size());
    int moved = 0;
    for (std::size_t i = 0; i < start.size(); ++i)
        if (later[i].x != start[i].x || later[i].y != start[i].y) ++moved;
    EXPECT_EQ(moved, static_cast<int>(start.size()));
    Seconds(rain.settings.lifetimeMax + 0.1);
    EXPECT_EQ(rain.Flying(), 0);
    EXPECT_TRUE(Pieces(rain).empty());
}

TEST_F(ConfettiTest, PiecesStayPutWhenTheHolderMovesAndStayBounded) {
    auto& rain = Rain();
    rain.Play();
    Seconds(0.1);
    const std::vector<Engine::Vec2> before = Pieces(rain);
    Engine::RectOf(rain.gameObject()).SetAnchoredPosition({400, 300});
    Frames(1);  // too short a step to move them far
    const std::vector<Engine::Vec2> after = Pieces(rain);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(after[i].x, before[i].x, 40) << i;
        EXPECT_NEAR(after[i].y, before[i].y, 40) << i;
    }
    for (int i = 0; i < 20; ++i)
        rain.Play();
    EXPECT_EQ(rain.Flying(), rain.settings.maxPieces);
    EXPECT_EQ(static_cast<int>(rain.gameObject().children().size()), rain.settings.maxPieces);
}

}  // namespace
}  // namespace MatchTest
