// Shared pieces of the audio tests: the shipped sound table, rendered once per test binary, and
// small helpers on PCM.
#pragma once

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "engine/audio/clip_bank.h"

namespace AudioTest {

// The sound keys the game plays by (its GameConfig names them); the shipped table must have all.
constexpr std::array<std::string_view, 30> kGameSoundKeys{"Vfx_Sound_EnemyDeath",
                                                          "Vfx_Sound_Merge",
                                                          "Vfx_Sound_Shoot",
                                                          "Vfx_Sound_Explosion",
                                                          "Vfx_Sound_ArmyBaseBroken",
                                                          "Tap",
                                                          "Merge_Up",
                                                          "Enemy_Die",
                                                          "Enemy_Hit",
                                                          "Win",
                                                          "Lose",
                                                          "Appear",
                                                          "CollectMoneyBtn",
                                                          "UpgradeBase",
                                                          "WarningWave",
                                                          "CoinIn",
                                                          "CoinUp",
                                                          "Kashing",
                                                          "PopupNewUnit",
                                                          "WarningDanger",
                                                          "StartWave",
                                                          "Confetti",
                                                          "Confetti_Fanfare",
                                                          "Discard_Unit",
                                                          "Shop_new",
                                                          "Frenzy_fire",
                                                          "Freeze",
                                                          "Nuclear_drop",
                                                          "Nuclear_explosion",
                                                          "Quest_claim"};

// The path is built from the macro OSTMERE_SOURCE_ROOT, which the build has to define for a target
// that includes this header. Nothing is opened here, so a missing table shows up when the bank is
// loaded.
inline std::filesystem::path ShippedTable() {
    return std::filesystem::path(OSTMERE_SOURCE_ROOT) / "data" / "sounds.json";
}

// The table is loaded and rendered on the first call, and later calls return the same object,
// because a static inside an inline function is one object for the whole program. The reference
// therefore stays valid until the program exits, and it is const because tests share it.
inline const Engine::ClipBank& ShippedBank() {
    // Initialisation of a local static is thread-safe. If Load throws, the static stays unset, so
    // the error reaches the calling test and the next caller tries the load again.
    static const Engine::ClipBank bank = Engine::ClipBank::Load(ShippedTable(), kGameSoundKeys);
    return bank;
}

// Returns int and not a 16-bit value because the lowest sample, -32768, has the magnitude 32768,
// which a 16-bit signed integer cannot hold.
inline int AbsSample(std::int16_t s) {
    return std::abs(static_cast<int>(s));
}

}  // namespace AudioTest
