#include "scenes/scene_registry.h"

#include "board/board_record_rules.h"
#include "core/game_manager/game_manager.h"
#include "engine/core/json_data.h"
#include "engine/core/runtime.h"

namespace Ostmere::Scenes {

void RegisterAll(Engine::Runtime& rt) {
    // The record is held to what the board really holds; the game manager asks through its link.
    rt.Get<GameManagerLinks>().playerDataRules = [](Engine::Runtime& r) {
        try {
            return BoardRecordRules(r.DataFile("towers.json"));
        } catch (const Engine::DataError&) {
            // The board refuses a broken catalog with the file and the place when it is built;
            // until then the record is held to the board's shape without its names.
            return BoardRecordRules(std::vector<TowerSO>{});
        }
    };
    rt.RegisterScene(kStartupScene, BuildStartupScene);
    rt.RegisterScene(kBattleScene, BuildBattleScene);
    rt.RegisterScene(kDemoScene, BuildDemoScene);
    rt.RegisterScene(kHomeScene, BuildHomeScene);
}

}  // namespace Ostmere::Scenes
