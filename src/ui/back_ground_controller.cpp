/*
 * Turns the level number into a current and a next map, loads both, and passes their art, names
 * and icons to the backgrounds, the public fields and the wave strip.
 */
#include "ui/back_ground_controller.h"

#include <cstdint>

#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "ui/map_so.h"
#include "ui/wave_slider.h"

namespace Ostmere {

// With 5 maps, level 5 gives {4, 0}; level 0 gives the same, since (-1 % 5 + 5) % 5 is 4.
std::pair<int, int> BackGroundController::MapIndexes(int gameIndex, int mapCount) {
    if (mapCount <= 0) return {0, 0};
    // A level below 1 (a damaged record) still lands on a map rather than a negative index.
    int i = static_cast<int>(((std::int64_t{gameIndex} - 1) % mapCount + mapCount) % mapCount);
    int j = i + 1 == mapCount ? 0 : i + 1;
    return {i, j};
}

void BackGroundController::Start() {
    backGroundNames = GameConfig::backGroundNames;
    auto* gm = GameManager::Instance();
    auto [i, j] = MapIndexes(gm ? gm->GameIndex() : 1, static_cast<int>(backGroundNames.size()));
    // MapIndexes answers {0, 0} for an empty list, where 0 is no valid index, so this check
    // precedes the lookups.
    if (backGroundNames.empty()) return;
    const std::string prefix(MapSO::kResourcePrefix);
    const MapSO* current = MapSO::Load(prefix + backGroundNames[static_cast<std::size_t>(i)]);
    const MapSO* next = MapSO::Load(prefix + backGroundNames[static_cast<std::size_t>(j)]);
    // Nothing is written until both maps have loaded, so the current and next fields cannot end up
    // half filled.
    if (!current || !next) return;
    if (auto* b = bg.Get()) b->sprite = current->backGround;
    if (auto* s = spriteRenderer.Get()) s->sprite = current->backGround;
    currentIconMap = current->iconMap;
    currentMapName = current->mapName;
    nextIconMap = next->iconMap;
    nextMapName = next->mapName;
    if (auto* w = waveSliderController.Get())
        w->SetMapIcon(currentIconMap, backGroundNames[static_cast<std::size_t>(i)]);
}

}  // namespace Ostmere
