// What the bot reports: one line of JSON per finished wave and a summary line at the end, with
// the curve the team tunes by (waves won, the first loss, the highest turret level along the way).
#pragma once

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

namespace Ostmere::Bot {

struct WaveResult {
    int level = 1;  // the record's game index while the wave ran
    int wave = 1;   // the wave's number in its level, from 1
    bool won = false;
    int baseHealth = 0;    // left when the wave ended
    double money = 0;      // when the wave ended, before its reward
    int highestLevel = 1;  // the highest turret level reached so far
    int kills = 0;
    double seconds = 0;  // game seconds from the wave's start to its end
    int shots = 0;       // turret shots fired during the wave
    int shotsSeen = 0;   // of them, at targets on the screen and not under the interface
    int baseLevel = 1;
    int skillsUsed = 0;     // skill buttons the bot pressed during the wave
    int questsClaimed = 0;  // quests claimed since the previous wave ended
    // For the balance report: the strongest single turret's fire power against the wave's foes.
    double firePower = 0;      // damage per second of all turrets on the board at the wave's end
    double enemyHealth = 0;    // health of every enemy that came, summed
    double price = 0;          // the buy button's price at the wave's end
    double upgradePrice = -1;  // the next base level's price, -1 at the top
};

nlohmann::json WaveJson(const WaveResult& r);

// The summary of a run. "highestLevelAt" gives the highest turret level after the 10th, 20th
// and 30th finished wave (null where the run was shorter); "firstLoss" the first lost wave
// (its place among the finished waves, its level and wave) or null; "shotsSeenShare" the share
// of all shots fired at targets the player could see (null when no shot was fired);
// "newTopKindAt" the finished wave at which each new highest turret level was first reached;
// "longestLossRun" the most waves lost in a row.
nlohmann::json SummaryJson(const std::vector<WaveResult>& waves, std::uint64_t seed);

}  // namespace Ostmere::Bot
