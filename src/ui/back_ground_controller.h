// BackGroundController: picks the map of the level being played — level n plays on map
// (n - 1) mod the number of maps, so the maps repeat in a cycle — shows its background behind the
// interface and in the world, and keeps the current and next map's icons and names for the wave
// strip and the end cards. It reads the level once, when the battle scene starts: a level change
// always reloads the scene.
#pragma once

#include <string>
#include <vector>

#include "core/game_manager/singleton.h"
#include "engine/core/ref.h"

namespace Engine {
class Image;
class SpriteRenderer;
}  // namespace Engine

namespace Ostmere {

class WaveSliderController;

class BackGroundController : public Singleton<BackGroundController> {
  public:
    std::vector<std::string> backGroundNames;
    Engine::Ref<Engine::Image> bg;
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
    std::string currentIconMap, nextIconMap;
    std::string currentMapName, nextMapName;
    Engine::Ref<WaveSliderController> waveSliderController;

    // The map indexes of a level: current and next.
    static std::pair<int, int> MapIndexes(int gameIndex, int mapCount);

    void Start() override;
};

}  // namespace Ostmere
