// Where a dragged turret ends up: every drop the board and the bench decide, as one table; and
// how a turret stands out while it is held.
#include <algorithm>

#include "board/tower_so.h"
#include "board_fixture.h"
#include "engine/render/sprite_renderer.h"

namespace BoardTest {
namespace {

// Two kinds that follow each other: merging two of the first gives the second, as the cases below
// expect.
const std::string L1 = "Tower_Lv1", L2 = "Tower_Lv2";
// The highest kind of the shipped catalog, which has no merge.
const std::string LTop =
    "Tower_Lv" +
    std::to_string(
        Ostmere::LoadTowerCatalog(std::string(OSTMERE_SOURCE_ROOT) + "/data/towers.json").size());

// One end of a drag, told by what it refers to rather than in pixels, because the table is built
// before there is a board to ask for screen positions. A cell uses x and y; a slot or another
// screen element uses the name.
struct Point {
    enum Kind { Cell, Slot, Element } kind;
    float x = 0, y = 0;
    std::string name;
};
// Takes fractions and values off the grid too: 2.4 is how a case drops a turret beside the board.
Point AtCell(float x, float y) {
    return {Point::Cell, x, y, {}};
}
Point AtSlot(int k) {
    return {Point::Slot, 0, 0, "BenchSlot" + std::to_string(k)};
}
Point AtElement(const std::string& n) {
    return {Point::Element, 0, 0, n};
}

// One row of the table: what stands where, one drag, and what must stand where afterwards. The
// expected bench leaves out a boxed turret, which the test takes out before comparing.
struct DropCase {
    const char* what;
    Cells board;
    Slots bench;
    std::pair<int, std::string> boxed;  // slot and kind of a boxed turret, slot -1 for none
    bool tutorial;                      // the lesson step that lets bench turrets move
    Point from, to;
    Cells expectBoard;
    Slots expectBench;
};

class DropTest : public BoardFixture, public ::testing::WithParamInterface<DropCase> {
  protected:
    Engine::Vec2 ScreenOf(const Point& p) {
        return p.kind == Point::Cell ? CellPoint(p.x, p.y) : ElementPoint(p.name);
    }
};

TEST_P(DropTest, EndsWhereTheRulesSay) {
    const DropCase& c = GetParam();
    Build(c.board, c.bench);
    // The box is added after the board is built, because the bench map has no way to say that a
    // turret is boxed.
    if (c.boxed.first >= 0) Bench().CreateTowerUiByName(c.boxed.second, c.boxed.first, true);
    if (c.tutorial) {
        gm->currentGameState = Ostmere::GameStates::Tutorial;
        gm->m_PlayerData.tutorialStep = 4;
    }
    Frames(1);
    Drag(ScreenOf(c.from), ScreenOf(c.to));
    EXPECT_EQ(RecordBoard(), c.expectBoard);
    Slots bench = RecordBench();
    if (c.boxed.first >= 0) bench.erase(c.boxed.first);  // the box stays where it was
    EXPECT_EQ(bench, c.expectBench);
}

// Equal kinds merge at the target into the next kind, while different kinds, or two of the
// highest, change places. A boxed slot, or a spot off the grid with nothing on it, sends the
// turret home, and the discard button removes it. Example: L1 from cell (-1, 0) dropped on slot 0
// holding L2 leaves L2 on the cell and L1 in the slot. The table must stay below L1, L2 and LTop,
// which it copies: these objects are initialised from top to bottom.
const DropCase kDrops[] = {
    // ---- board onto board ----
    {"move to an empty cell",
     {{{-1, 0}, L1}},
     {},
     {-1, ""},
     false,
     AtCell(-1, 0),
     AtCell(1, 1),
     {{{1, 1}, L1}},
     {}},
    {"merge two equal turrets",
     {{{-1, 0}, L1}, {{0, 0}, L1}},
     {},
     {-1, ""},
     false,
     AtCell(-1, 0),
     AtCell(0, 0),
     {{{0, 0}, L2}},
     {}},
    {"other kinds swap",
     {{{-1, 0}, L1}, {{0, 0}, L2}},
     {},
     {-1, ""},
     false,
     AtCell(-1, 0),
     AtCell(0, 0),
     {{{-1, 0}, L2}, {{0, 0}, L1}},
     {}},
    {"the highest kind swaps instead of merging",
     {{{-1, 0}, LTop}, {{0, 0}, LTop}},
     {},
     {-1, ""},
     false,
     AtCell(-1, 0),
     AtCell(0, 0),
     {{{-1, 0}, LTop}, {{0, 0}, LTop}},
     {}},
    {"own cell leaves it",
     {{{-1, 0}, L1}},
     {},
     {-1, ""},
     false,
     AtCell(-1, 0),
     AtCell(-1, 0),
     {{{-1, 0}, L1}},
     {}},
    {"outside the grid onto nothing goes home",
     {{{1, 0}, L1}},
     {},
     {-1, ""},
     false,
     AtCell(1, 0),
     AtCell(2.4f, 0),
     {{{1, 0}, L1}},
     {}},
    // ---- board onto the bench ----
    {"board to an empty slot",
     {{{-1, 0}, L1}},
     {},
     {-1, ""},
     false,
     AtCell(-1, 0),
     AtSlot(2),
     {},
     {{2, L1}}},
    {"board onto an equal bench turret merges in the slot",
     {{{-1, 0}, L1}},
     {{0, L1}},
     {-1, ""},
     false,
     AtCell(-1, 0),
     AtSlot(0),
     {},
     {{0, L2}}},
    {"board onto another bench kind swaps",
     {{{-1, 0}, L1}},
     {{0, L2}},
     {-1, ""},
     false,
     AtCell(-1, 0),
     AtSlot(0),
     {{{-1, 0}, L2}},
     {{0, L1}}},
    {"board onto a boxed slot goes home",
     {{{-1, 0}, L1}},
     {},
     {1, L1},
     false,
     AtCell(-1, 0),
     AtSlot(1),
     {{{-1, 0}, L1}},
     {}},
    {"board onto the discard button",
     {{{-1, 0}, L1}, {{0, 0}, L2}},
     {},
     {-1, ""},
     false,
     AtCell(-1, 0),
     AtElement("SellBtn"),
     {{{0, 0}, L2}},
     {}},
    // ---- bench onto bench ----
    {"bench move", {}, {{0, L1}}, {-1, ""}, false, AtSlot(0), AtSlot(5), {}, {{5, L1}}},
    {"bench merge", {}, {{0, L1}, {3, L1}}, {-1, ""}, false, AtSlot(0), AtSlot(3), {}, {{3, L2}}},
    {"bench swap",
     {},
     {{0, L1}, {3, L2}},
     {-1, ""},
     false,
     AtSlot(0),
     AtSlot(3),
     {},
     {{0, L2}, {3, L1}}},
    {"bench highest kinds swap",
     {},
     {{0, LTop}, {3, LTop}},
     {-1, ""},
     false,
     AtSlot(0),
     AtSlot(3),
     {},
     {{0, LTop}, {3, LTop}}},
    {"bench onto a boxed slot goes home",
     {},
     {{0, L1}},
     {2, L1},
     false,
     AtSlot(0),
     AtSlot(2),
     {},
     {{0, L1}}},
    {"bench onto the discard button",
     {},
     {{0, L1}, {1, L2}},
     {-1, ""},
     false,
     AtSlot(0),
     AtElement("SellBtn"),
     {},
     {{1, L2}}},
    // ---- bench onto the board ----
    {"bench onto an empty cell is placed",
     {},
     {{0, L1}},
     {-1, ""},
     false,
     AtSlot(0),
     AtCell(1, -1),
     {{{1, -1}, L1}},
     {}},
    {"bench onto an empty cell in the lesson goes home",
     {},
     {{0, L1}},
     {-1, ""},
     true,
     AtSlot(0),
     AtCell(1, -1),
     {},
     {{0, L1}}},
    {"bench onto an equal board turret merges on the cell",
     {{{0, 0}, L1}},
     {{0, L1}},
     {-1, ""},
     false,
     AtSlot(0),
     AtCell(0, 0),
     {{{0, 0}, L2}},
     {}},
    {"bench onto another board kind swaps",
     {{{0, 0}, L2}},
     {{0, L1}},
     {-1, ""},
     false,
     AtSlot(0),
     AtCell(0, 0),
     {{{0, 0}, L1}},
     {{0, L2}}},
    {"bench onto nothing outside the grid goes home",
     {},
     {{0, L1}},
     {-1, ""},
     false,
     AtSlot(0),
     AtCell(2.5f, 3),
     {},
     {{0, L1}}},
};

INSTANTIATE_TEST_SUITE_P(Drops, DropTest, ::testing::ValuesIn(kDrops),
                         [](const ::testing::TestParamInfo<DropCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter's name and wants each name unique, so two descriptions
                             // must differ in more than punctuation: "bench move" becomes
                             // bench_move. The cast matters because isalnum is undefined for a
                             // negative char.
                             std::string n = info.param.what;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

// A held turret is drawn above the turret it is carried over (which stands lower on the screen,
// and lower draws in front), enlarged with a shadow, and the cell it would land on is lit; once
// dropped it is drawn like every other turret again.
TEST_F(BoardFixture, AHeldTurretRisesAboveTheBoardAndLightsItsLandingCell) {
    Build({{{-1, 1}, L1}, {{1, -1}, L2}}, {});
    // Collects the sorting orders of the turret's sprites, so a whole turret can be compared
    // before, during and after the drag.
    auto orders = [](Engine::GameObject& turret) {
        std::vector<Engine::SpriteRenderer*> sprites;
        turret.GetComponentsInChildren<Engine::SpriteRenderer>(sprites, true);
        std::vector<int> out;
        for (auto* s : sprites)
            out.push_back(s->sortingOrder);
        return out;
    };
    Engine::GameObject& held = *Board().GetTower(-1, 1);
    Engine::GameObject& below = *Board().GetTower(1, -1);
    const std::vector<int> resting = orders(held);
    const auto& lift = Board().dragLift();

    auto& input = rt->Get<Engine::Input>();
    input.SetPointerPosition(CellPoint(-1, 1));
    input.SetPointerDown(true);
    // The press gets a frame of its own at the turret's cell, so the pick-up happens there before
    // the pointer moves.
    rt->Step();
    for (int i = 1; i <= 4; ++i) {
        // Half a cell per frame both ways: after four frames x is -1 + 2 = 1 and y is 1 - 2 = -1,
        // the cell of the other turret.
        input.SetPointerPosition(CellPoint(-1 + 0.5f * i, 1 - 0.5f * i));
        rt->Step();
    }
    const std::vector<int> lifted = orders(held), other = orders(below);
    // The lowest sprite of the held turret must beat the highest of the other, so that no parts of
    // the two interleave.
    EXPECT_GT(*std::min_element(lifted.begin(), lifted.end()),
              *std::max_element(other.begin(), other.end()));
    EXPECT_GT(held.transform().localScale().x, 1.0f);
    ASSERT_TRUE(lift.Shadow() && lift.CellLight());
    EXPECT_TRUE(lift.Shadow()->activeSelf());
    EXPECT_TRUE(lift.CellLight()->activeSelf());
    // The cell is lit although another turret stands on it, since a drop there would swap the two.
    EXPECT_EQ(lift.CellLight()->transform().position(), (Engine::Vec3{1, -1, 0}));

    input.SetPointerPosition(CellPoint(0, 0));  // over an empty cell: the light follows
    rt->Step();
    EXPECT_EQ(lift.CellLight()->transform().position(), (Engine::Vec3{0, 0, 0}));
    input.SetPointerDown(false);
    rt->Step();
    EXPECT_EQ(orders(held), resting);
    EXPECT_FLOAT_EQ(held.transform().localScale().x, 1.0f);
    EXPECT_FALSE(lift.Shadow()->activeSelf());
    EXPECT_FALSE(lift.CellLight()->activeSelf());
    // Compares addresses: the move keeps the same object rather than making a new one on the cell.
    EXPECT_EQ(Board().GetTower(0, 0), &held);
}

}  // namespace
}  // namespace BoardTest
