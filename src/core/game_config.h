// The game's fixed vocabulary: record names of the first turret kinds and the first army base, the
// boss name, the sound manager's clip keys, banner and warning texts and the map backgrounds. Some
// entries drive nothing today; they stay so designer data and old saves can keep naming them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace Ostmere {

struct GameConfig {
    static constexpr float ATTACKRANGE = 4.0f;

    // The portrait canvas every screen is laid out on, in pixels; windows scale it to fit.
    static constexpr Engine::Vec2 kReferenceCanvas{1080, 1920};

    // ---- record names ----
    static inline const std::string TOWER_LV1{"Tower_Lv1"};
    static inline const std::string TOWER_LV2{"Tower_Lv2"};
    static inline const std::string TOWER_LV3{"Tower_Lv3"};
    static inline const std::string TOWER_LV4{"Tower_Lv4"};
    static inline const std::string TOWER_LV5{"Tower_Lv5"};
    static inline const std::string ARMYBASE_LV1{"ArmyBase_Lv1"};
    static inline const std::string ENEMY_BOSS_NAME{"Boss"};

    // ---- sound keys ----
    static inline const std::string VFX_SOUND_ENEMYDEATH{"Vfx_Sound_EnemyDeath"};
    static inline const std::string VFX_SOUND_MERGE{"Vfx_Sound_Merge"};
    static inline const std::string VFX_SOUND_SHOOT{"Vfx_Sound_Shoot"};
    static inline const std::string VFX_SOUND_EXPLOSION{"Vfx_Sound_Explosion"};
    static inline const std::string VFX_SOUND_ARMYBROKEN{"Vfx_Sound_ArmyBaseBroken"};
    static inline const std::string TAP_SOUND{"Tap"};
    static inline const std::string MERGE_UP_SOUND{"Merge_Up"};
    static inline const std::string ENEMY_DIE_SOUND{"Enemy_Die"};
    static inline const std::string ENEMY_HIT_SOUND{"Enemy_Hit"};
    static inline const std::string WIN_SOUND{"Win"};
    static inline const std::string LOSE_SOUND{"Lose"};
    static inline const std::string APPEAR_SOUND{"Appear"};
    static inline const std::string COLLECT_MONEY_BTN_SOUND{"CollectMoneyBtn"};
    static inline const std::string UPGRADE_BASE_SOUND{"UpgradeBase"};
    static inline const std::string WARNING_WAVE_SOUND{"WarningWave"};
    static inline const std::string COIN_IN_SOUND{"CoinIn"};
    static inline const std::string COIN_UP_SOUND{"CoinUp"};
    static inline const std::string KASHING_SOUND{"Kashing"};
    static inline const std::string POPUP_NEW_UNIT_SOUND{"PopupNewUnit"};
    static inline const std::string WARNING_DANGER_SOUND{"WarningDanger"};
    static inline const std::string START_WAVE_SOUND{"StartWave"};
    static inline const std::string CONFETTI_SOUND{"Confetti"};
    static inline const std::string CONFETTI_FANFARE{"Confetti_Fanfare"};
    static inline const std::string DISCARD_SOUND{"Discard_Unit"};
    static inline const std::string SHOP_NEW_SOUND{"Shop_new"};
    static inline const std::string FRENZY_FIRE_SOUND{"Frenzy_fire"};
    static inline const std::string FREEZE_SOUND{"Freeze"};
    static inline const std::string NUCLEAR_DROP_SOUND{"Nuclear_drop"};
    static inline const std::string NUCLEAR_EXPLOSION_SOUND{"Nuclear_explosion"};
    static inline const std::string QUEST_CLAIM_SOUND{"Quest_claim"};

    // ---- banner and warning texts ----
    static inline const std::string CLEAR_TEXT{"CLEAR"};
    static inline const std::string FINAL_WAVE_TEXT{"FINAL WAVE"};
    static inline const std::string SUPERWAVE1_TEXT{"Enemy's reinforce"};
    static inline const std::string SUPERWAVE2_TEXT{"A huge wave is coming"};
    static inline const std::string SUPERWAVE3_TEXT{"Beware of the enemy"};
    static inline const std::string SUPERWAVE4_TEXT{"Defend the Base"};
    static inline const std::string MIDDLE_WAVE_WARNING_TEXT{"DANGER!!!"};
    static inline const std::string MIDDLE_WAVE_BOSS_TEXT{"BOSS!!!"};
    static inline const std::string ENEMY_IS_COMING_TEXT{"Enemy is coming!"};
    static inline const std::string NOT_ENOUGH_MONEY_TEXT{"Not enough money"};
    static inline const std::string REWARD_ADS_NOT_READY_TEXT{"Reward Ads not ready"};

    // Map backgrounds in play order; their count also bounds the level selector.
    static inline const std::vector<std::string> backGroundNames{"Forest", "Swamp"};
    // The scene of the home screen and the level selector.
    static constexpr const char* kHomeScene = "HomeScene";

    // Every sound key above: the sound table must have a clip for each.
    static std::vector<std::string_view> SoundKeys() {
        return {VFX_SOUND_ENEMYDEATH,   VFX_SOUND_MERGE,         VFX_SOUND_SHOOT,
                VFX_SOUND_EXPLOSION,    VFX_SOUND_ARMYBROKEN,    TAP_SOUND,
                MERGE_UP_SOUND,         ENEMY_DIE_SOUND,         ENEMY_HIT_SOUND,
                WIN_SOUND,              LOSE_SOUND,              APPEAR_SOUND,
                COLLECT_MONEY_BTN_SOUND, UPGRADE_BASE_SOUND,     WARNING_WAVE_SOUND,
                COIN_IN_SOUND,          COIN_UP_SOUND,           KASHING_SOUND,
                POPUP_NEW_UNIT_SOUND,   WARNING_DANGER_SOUND,    START_WAVE_SOUND,
                CONFETTI_SOUND,         CONFETTI_FANFARE,        DISCARD_SOUND,
                SHOP_NEW_SOUND,         FRENZY_FIRE_SOUND,       FREEZE_SOUND,
                NUCLEAR_DROP_SOUND,     NUCLEAR_EXPLOSION_SOUND, QUEST_CLAIM_SOUND};
    }
};

}  // namespace Ostmere
