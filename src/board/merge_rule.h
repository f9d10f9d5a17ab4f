// What a merge does besides making the new turret, written once for the four ways two equal
// turrets meet: board onto board, board onto a bench slot, bench onto a board cell and bench onto
// a bench slot. Every path flashes "MergeVfx" where the new turret appears, plays "Merge_Up",
// asks for a paced interstitial and counts "MergeTurret" for the current quest; the paths differ
// in where the flash is and in which lesson step they finish (board onto the bench finishes none).
#pragma once

#include <optional>
#include <string>

#include "board/board_links.h"
#include "core/game_config.h"
#include "engine/core/math.h"

namespace Ostmere {

enum class MergePath { GridToGrid, GridToBench, BenchToGrid, BenchToBench };

struct MergeEffects {
    Engine::Vec3 vfxAt;  // world position of the "MergeVfx" flash
    std::string sound = GameConfig::MERGE_UP_SOUND;
    float soundVolume = 1;
    std::string adPlacement;               // of the paced interstitial
    std::string questKey = "MergeTurret";  // counted by the current quest
    double questAmount = 1;
    std::optional<TutorialSignal> tutorialSignal;  // raised only while a lesson runs
};

// The effects of a merge on that path, flashing at `at`.
MergeEffects MergeEffectsFor(MergePath path, Engine::Vec3 at);

void PlayMergeEffects(const MergeEffects& effects);

}  // namespace Ostmere
