#include "app/designer_data.h"

#include <string>

#include "board/game_dictionary.h"
#include "board/tower_so.h"
#include "combat/army_base_manager.h"
#include "combat/combat_templates.h"
#include "combat/enemy_data.h"
#include "combat/level_data.h"
#include "core/game_config.h"
#include "core/user_data/corvane_game_config.h"
#include "core/user_data/sdk_settings.h"
#include "engine/core/runtime.h"
#include "platform/local/service_settings.h"
#include "quests/quest_list.h"
#include "ui/map_so.h"

namespace Ostmere::App {

void CheckDesignerData(Engine::Runtime& rt) {
    (void)LoadTowerCatalog(rt.DataFile("towers.json"));
    (void)LoadEnemySOs(rt.DataFile("enemies.json"));
    (void)LoadLevelSOs(rt.DataFile("levels.json"));
    (void)LoadArmyBaseSOs(rt.DataFile("army_bases.json"));
    (void)EnemyDictionary::Records();
    (void)MapSO::Load(std::string(MapSO::kResourcePrefix) + GameConfig::backGroundNames.front());
    (void)GameDictionary::RewardDictionary();
    (void)QuestListData::Load(rt.DataFile(QuestListData::kDataFile));
    (void)Corvane::LoadCorvaneGameConfigSO(rt.DataFile(Corvane::GameUtils::kGameConfigAssetFile));
    // The services' own settings only: the player's file in the data folder is read when the
    // services start, so a script can still write it before then.
    (void)Platform::LoadServiceSettings(rt.DataFile("services.json"), {});
    // The art index the battle's templates are built from.
    RegisterCombatTemplates(rt);
}

}  // namespace Ostmere::App
