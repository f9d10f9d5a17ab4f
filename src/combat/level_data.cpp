/*
 * Reads the designer's levels from JSON text or from a file, both through ReadLevels, so the two
 * sources obey the same checks. Levels, waves and armies keep the order of the document. Names,
 * ranges and counts are checked while reading, and a failure is reported on the node that caused
 * it.
 */
#include "combat/level_data.h"

#include <fmt/format.h>

#include "engine/core/json_data.h"

namespace Ostmere {

namespace {

constexpr std::size_t kWavesPerLevel = 10;

std::vector<LevelSO> ReadLevels(const Engine::JsonDoc& doc) {
    std::vector<LevelSO> out;
    Engine::JsonNode list = doc.Root()["levels"];
    for (Engine::JsonNode node : list.Items()) {
        LevelSO level;
        // A level without a number takes its place in the list, counted from one: with two levels
        // already read, the next becomes 3.
        level.level = node.IntOr("level", static_cast<int>(out.size()) + 1);
        Engine::JsonNode waves = node["waves"];
        for (Engine::JsonNode w : waves.Items()) {
            Wave wave;
            for (Engine::JsonNode a : w["enemyArmies"].Items()) {
                EnemyArmy army;
                auto type = ParseEnemyType(a["enemyType"].String());
                // Fail must not return here, because the next line dereferences the optional. The
                // same holds for the look below.
                if (!type) a["enemyType"].Fail("unknown enemy kind");
                army.enemyType = *type;
                auto look = ParseEnemyVisualName(a["enemyVisualName"].String());
                if (!look) a["enemyVisualName"].Fail("unknown look");
                army.enemyVisualName = *look;
                // Zero is within the range, so an army may be listed with no enemies; a negative
                // amount is not.
                army.amount = a["amount"].IntIn(0, 10'000);
                army.startDelay = a["startDelay"].FloatIn(0.0f, 3600.0f);
                army.delayTime = a["delayTime"].FloatIn(0.0f, 3600.0f);
                wave.enemyArmies.push_back(army);
            }
            wave.rewardWin = w["rewardWin"].FloatIn(0.0f, 1e9f);
            wave.rewardLose = w["rewardLose"].FloatIn(0.0f, 1e9f);
            wave.timeMiddleWave = w["timeMiddleWave"].FloatIn(0.0f, 3600.0f);
            wave.constEarn = w["constEarn"].FloatIn(0.0f, 1e9f);
            level.waves.push_back(std::move(wave));
        }
        // Checked once all waves are read, so that the message can give the number found.
        if (level.waves.size() != kWavesPerLevel)
            waves.Fail(fmt::format("a level holds {} waves, found {}", kWavesPerLevel,
                                   level.waves.size()));
        out.push_back(std::move(level));
    }
    // The first wave's win reward reads the previous level, so one level alone is not enough to
    // play wave 0 of level 2; one level at least is needed to play at all.
    if (out.empty()) list.Fail("no level");
    return out;
}

}  // namespace

// The name goes to the parser along with the text, since text alone has no file path.
std::vector<LevelSO> ParseLevelSOs(const std::string& text, const std::string& name) {
    return ReadLevels(Engine::JsonDoc::Parse(text, name));
}
std::vector<LevelSO> LoadLevelSOs(const std::filesystem::path& file) {
    return ReadLevels(Engine::JsonDoc::Load(file));
}

}  // namespace Ostmere
