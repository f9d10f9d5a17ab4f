/*
 * Turns finished waves into JSON: one function maps a single record, the other folds the whole
 * list into run totals. Neither changes its input or keeps state between calls. The summary needs
 * the list in the order the waves finished, since places, streaks and closing values come from
 * positions in it.
 */
#include "app/bot/wave_log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Ostmere::Bot {

nlohmann::json WaveJson(const WaveResult& r) {
    nlohmann::json j;
    j["level"] = r.level;
    j["wave"] = r.wave;
    j["result"] = r.won ? "won" : "lost";
    j["baseHealth"] = r.baseHealth;
    j["money"] = r.money;
    j["highestTurretLevel"] = r.highestLevel;
    j["kills"] = r.kills;
    // Tenths of a second are all a reader needs, and they keep the lines short.
    j["seconds"] = std::round(r.seconds * 10.0) / 10.0;
    j["shots"] = r.shots;
    j["shotsSeen"] = r.shotsSeen;
    j["baseLevel"] = r.baseLevel;
    j["skillsUsed"] = r.skillsUsed;
    j["questsClaimed"] = r.questsClaimed;
    j["firePower"] = std::round(r.firePower);
    j["enemyHealth"] = r.enemyHealth;
    j["price"] = r.price;
    // The -1 marker becomes null so that a reader cannot take it for a price; a price of 0 stays a
    // number.
    j["upgradePrice"] = r.upgradePrice >= 0 ? nlohmann::json(r.upgradePrice) : nlohmann::json();
    return j;
}

nlohmann::json SummaryJson(const std::vector<WaveResult>& waves, std::uint64_t seed) {
    nlohmann::json j;
    j["summary"] = true;
    j["seed"] = seed;
    j["waves"] = waves.size();
    int won = 0;
    // Null also means "no loss met yet", so later losses leave the first one in place.
    nlohmann::json firstLoss = nullptr;
    for (std::size_t i = 0; i < waves.size(); ++i) {
        if (waves[i].won) {
            ++won;
        } else if (firstLoss.is_null()) {
            firstLoss = {
                {"finishedWave", i + 1}, {"level", waves[i].level}, {"wave", waves[i].wave}};
        }
    }
    j["won"] = won;
    j["lost"] = static_cast<int>(waves.size()) - won;
    j["firstLoss"] = firstLoss;
    nlohmann::json at = nlohmann::json::object();
    for (std::size_t mark : {10u, 20u, 30u}) {
        // Marks count from 1 and the list from 0: the 10th wave is at index 9, and a run of 9
        // waves gives null.
        at[std::to_string(mark)] =
            waves.size() >= mark ? nlohmann::json(waves[mark - 1].highestLevel) : nlohmann::json();
    }
    j["highestLevelAt"] = at;
    nlohmann::json topAt = nlohmann::json::object();
    int top = 0, run = 0, longest = 0, skills = 0, quests = 0;
    for (std::size_t i = 0; i < waves.size(); ++i) {
        // Only a strict rise is noted, and skipped levels get no entry: levels 1, 1, 3 give {"1":
        // 1, "3": 3}.
        if (waves[i].highestLevel > top) {
            top = waves[i].highestLevel;
            topAt[std::to_string(top)] = i + 1;
        }
        // A win resets the streak: lost, lost, won, lost gives 1, 2, 0, 1, and the longest stays
        // 2.
        run = waves[i].won ? 0 : run + 1;
        longest = std::max(longest, run);
        skills += waves[i].skillsUsed;
        quests += waves[i].questsClaimed;
    }
    j["newTopKindAt"] = topAt;
    j["longestLossRun"] = longest;
    j["skillsUsed"] = skills;
    j["questsClaimed"] = quests;
    long shots = 0, seen = 0;
    for (const WaveResult& w : waves) {
        shots += w.shots;
        seen += w.shotsSeen;
    }
    j["shots"] = shots;
    j["shotsSeen"] = seen;
    // Rounded to three decimals, so 2 seen of 3 gives 0.667; the test also keeps a run without
    // shots from dividing by zero.
    j["shotsSeenShare"] = shots > 0 ? nlohmann::json(std::round(1000.0 * static_cast<double>(seen) /
                                                                static_cast<double>(shots)) /
                                                     1000.0)
                                    : nlohmann::json();
    // The closing state comes from the last wave; with no waves these keys are absent, not null.
    if (!waves.empty()) {
        j["level"] = waves.back().level;
        j["wave"] = waves.back().wave;
        j["money"] = waves.back().money;
        j["highestTurretLevel"] = waves.back().highestLevel;
        j["baseLevel"] = waves.back().baseLevel;
    }
    return j;
}

}  // namespace Ostmere::Bot
