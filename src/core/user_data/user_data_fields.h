// The record's fields as a table, in declaration (and save file) order: the one place that the
// save file mapping and the JSON mapping take names and order from.
#pragma once

#include <array>
#include <string_view>
#include <variant>

#include "core/user_data/user_data.h"

namespace Ostmere {

using UserDataFieldPtr =
    std::variant<double UserData::*, float UserData::*, std::int32_t UserData::*, bool UserData::*,
                 std::uint64_t UserData::*, std::string UserData::*,
                 std::vector<std::string> UserData::*,
                 std::optional<std::vector<std::string>> UserData::*,
                 std::vector<std::int32_t> UserData::*, QuestValues UserData::*>;

// Ties a field's name to a typed pointer to member. Code that walks the table calls std::visit on
// ptr and gets the field's real type at compile time, so a new type in the variant needs a branch
// in each mapping.
struct UserDataField {
    std::string_view name;
    UserDataFieldPtr ptr;
};

// Takes both the name and the pointer from one token, so they cannot drift apart:
// OSTMERE_FIELD(lastDay) gives {"lastDay", &UserData::lastDay}. Renaming a member therefore also
// renames its key in the save file and in JSON.
#define OSTMERE_FIELD(f) \
    UserDataField {      \
#f, &UserData::f \
    }
// The size must match the number of entries. One entry too many does not compile, but one too few
// does, and leaves a last element with an empty name and a null pointer.
inline const std::array<UserDataField, 42> kUserDataFields = {
    OSTMERE_FIELD(playerMoney),
    OSTMERE_FIELD(playerName),
    OSTMERE_FIELD(playerRanking),
    OSTMERE_FIELD(firstInGame),
    OSTMERE_FIELD(towerNames),
    OSTMERE_FIELD(tower_XBoard),
    OSTMERE_FIELD(tower_YBoard),
    OSTMERE_FIELD(towerUiNames),
    OSTMERE_FIELD(towerUi_Indexs),
    OSTMERE_FIELD(purchasedTower),
    OSTMERE_FIELD(sequenceTower),
    OSTMERE_FIELD(numBoomSkill),
    OSTMERE_FIELD(numFreezeSkill),
    OSTMERE_FIELD(numBoostSkill),
    OSTMERE_FIELD(isAgree),
    OSTMERE_FIELD(isFirstOOA),
    OSTMERE_FIELD(timeScale),
    OSTMERE_FIELD(numGameLose),
    OSTMERE_FIELD(gameIndex),
    OSTMERE_FIELD(waveIndex),
    OSTMERE_FIELD(maxGameIndex),
    OSTMERE_FIELD(maxWaveIndex),
    OSTMERE_FIELD(armyBaseName),
    OSTMERE_FIELD(wasBought),
    OSTMERE_FIELD(highestLevel),
    OSTMERE_FIELD(wasBoughts),
    OSTMERE_FIELD(unlockedMonsters),
    OSTMERE_FIELD(soundOn),
    OSTMERE_FIELD(vibrateOn),
    OSTMERE_FIELD(musicOn),
    OSTMERE_FIELD(lastSpinTime),
    OSTMERE_FIELD(lastRewardWeekTime),
    OSTMERE_FIELD(lastDay),
    OSTMERE_FIELD(wasPurcharInToday),
    OSTMERE_FIELD(tutorialStep),
    OSTMERE_FIELD(successTutorial),
    OSTMERE_FIELD(successUpgradeBaseTutorial),
    OSTMERE_FIELD(successAutoSpawnTutorial),
    OSTMERE_FIELD(questValue),
    OSTMERE_FIELD(currentQuestId),
    OSTMERE_FIELD(questTurn),
    OSTMERE_FIELD(currentRewardType),
};
#undef OSTMERE_FIELD

// The field of that name, or null.
inline const UserDataField* FindUserDataField(std::string_view name) {
    // A linear scan with an exact, case-sensitive comparison. The result points into the table, so
    // callers may subtract the table's start to get an index.
    for (const UserDataField& f : kUserDataFields)
        if (f.name == name) return &f;
    return nullptr;
}

}  // namespace Ostmere
