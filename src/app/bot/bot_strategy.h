// The headless bot's strategy: what a sensible, unhurried player does next, given what the screen
// shows. It is a pure decision over a snapshot so that the rules can be checked without a game:
// claim a shown reward plainly, open crates, merge equal kinds (the strongest pair first), keep
// every board cell filled with the strongest turrets the bench holds, buy when a slot is free and
// the money is there, and, when the bench is full of kinds that cannot merge, throw the weakest one
// away to make room for a purchase. In battle it claims a finished quest, upgrades the base when
// the price leaves enough for the turrets, and spends skill charges when a boss is on the field or
// the base is in danger; with ads it doubles end-of-wave rewards and buys a skill in a pinch.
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
    bool doubleShown = false;   // the card's doubled claim may be tried (ads on, not tried yet)
    bool questClaimable = false;
    bool waveRunning = false;
    bool bossAlive = false;
    double baseHealthShare = 1;  // health left / full health of the base
    double upgradePrice = -1;    // the next base level's price, or -1: no upgrade to buy
    bool adsOn = false;          // rewarded ads fill: a skill without charges may be bought
    struct Skill {
        const char* button = "";
        int count = 0;
        bool ready = false;  // not cooling down
    };
    std::vector<Skill> skills;  // bomb, freeze, frenzy
};

enum class ActionKind { Wait, Claim, ClaimDouble, OpenBox, Drag, Buy, Skill, Quest, Upgrade };

// A place on the screen the bot can press: a board cell or a bench slot or the discard button.
struct Spot {
    enum class Kind { Board, Bench, Discard } kind = Kind::Board;
    int x = 0, y = 0;  // board cell
    int slot = 0;      // bench slot
    bool operator==(const Spot&) const = default;
};

struct BotAction {
    ActionKind kind = ActionKind::Wait;
    Spot from, to;       // Drag: from -> to; OpenBox: from is the slot
    std::string button;  // Skill: the skill's button
    // The same action as a line of scripted play.
    std::string ScriptLine() const;
};

BotAction Decide(const BotView& view);

}  // namespace Ostmere::Bot
