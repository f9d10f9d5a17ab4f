// The headless bot's strategy: what a sensible, unhurried player does next, given what the screen
// shows. It is a pure decision over a snapshot so that the rules can be checked without a game:
// claim a shown reward plainly, open crates, merge equal kinds (the strongest pair first), keep
// every board cell filled with the strongest turrets the bench holds, buy when a slot is free and
// the money is there, and, when the bench is full of kinds that cannot merge, throw the weakest one
// away to make room for a purchase.
#pragma once

#include <string>
#include <vector>

namespace Ostmere::Bot {

struct BoardSpot {
    int x = 0, y = 0;
    int level = 0;  // 0: empty cell
};

struct BenchSpot {
    int level = 0;  // 0: empty slot
    bool boxed = false;
};

struct BotView {
    std::vector<BoardSpot> board;  // every cell of the grid
    std::vector<BenchSpot> bench;  // every slot, in slot order
    double money = 0;
    double price = 0;           // the buy button's current price
    int buyLevel = 1;           // the level the buy button sells
    int maxTowerLevel = 30;     // the highest kind cannot merge
    bool claimShown = false;    // an end card shows its plain claim button
    bool inputBlocked = false;  // the wave is over, a monster is being introduced, a panel is open
};

enum class ActionKind { Wait, Claim, OpenBox, Drag, Buy };

// A place on the screen the bot can press: a board cell or a bench slot or the discard button.
struct Spot {
    enum class Kind { Board, Bench, Discard } kind = Kind::Board;
    int x = 0, y = 0;  // board cell
    int slot = 0;      // bench slot
    bool operator==(const Spot&) const = default;
};

struct BotAction {
    ActionKind kind = ActionKind::Wait;
    Spot from, to;  // Drag: from -> to; OpenBox: from is the slot
    // The same action as a line of scripted play.
    std::string ScriptLine() const;
};

BotAction Decide(const BotView& view);

}  // namespace Ostmere::Bot
