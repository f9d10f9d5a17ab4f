/*
 * Counts message amounts into the player record and judges a quest complete by comparing stored
 * values with targets that grow with questTurn. SendValue drops foreign keys, writes through
 * ApplyQuestMessage, then recomputes isSuccess with AllReached, which asks GetMaxValue for each
 * target. OnGiveThisQuest clears isSuccess for both kinds, but only Restart also zeroes the stored
 * counts.
 */
#include "quests/simple_quest_so.h"

namespace Ostmere {

void ApplyQuestMessage(QuestValues& values, std::string_view key, double amount,
                       QuestValueUpdateType type) {
    double* stored = values.Find(key);
    if (!stored) {
        values.Add(key, amount);
        return;
    }
    switch (type) {
        case QuestValueUpdateType::SetToMessageValue:
            *stored = amount;
            break;
        case QuestValueUpdateType::ModifyByMessageValue:
            *stored += amount;
            break;
    }
}

bool SimpleQuestSO::HaveValueKey(std::string_view valueKey) const {
    for (const auto& v : questValues)
        if (v.valueKey == valueKey) return true;
    return false;
}

double SimpleQuestSO::UpdateAddType(const QuestValue& value, const UserData& userData) const {
    // With a base of 10 and para 5, pass 0 asks for 10 and pass 2 for 20.
    const float growth = para * static_cast<float>(userData.questTurn);
    return value.baseMaxValue + static_cast<double>(growth);
}

double SimpleQuestSO::UpdateMultipType(const QuestValue& value, const UserData& userData) const {
    // para is added to the pass number, not multiplied by it: base 10 with para 1 gives 10, 20, 30
    // on passes 0, 1, 2.
    const float factor = para + static_cast<float>(userData.questTurn);
    return value.baseMaxValue * static_cast<double>(factor);
}

double SimpleQuestSO::UpdateLevelCompleteType(const QuestValue& value,
                                              const UserData& userData) const {
    // The first two passes ask for the third and the fifth wave whatever the designer wrote, so
    // a new player meets the goal early.
    if (userData.questTurn == 0) return 3;
    if (userData.questTurn == 1) return 5;
    // Growth counts from pass 1, so pass 2 is already one para above the base: base 10 with para 5
    // gives 15, then 20.
    const float growth = para * static_cast<float>(userData.questTurn - 1);
    return value.baseMaxValue + static_cast<double>(growth);
}

double SimpleQuestSO::GetMaxValue(std::string_view valueKey, const UserData& userData) const {
    for (const auto& v : questValues) {
        if (v.valueKey != valueKey) continue;
        switch (updateMaxValueType) {
            case UpdateMaxValueType::Add:
                return UpdateAddType(v, userData);
            case UpdateMaxValueType::CompleteLevel:
                return UpdateLevelCompleteType(v, userData);
            default:
                return UpdateMultipType(v, userData);
        }
    }
    return 0;
}

bool SimpleQuestSO::AllReached(const UserData& userData) const {
    for (const auto& v : questValues) {
        const double* stored = userData.questValue.Find(v.valueKey);
        // A key that was never stored fails even against a target of 0, while a quest without
        // values passes the loop and counts as complete.
        if (!stored || *stored < GetMaxValue(v.valueKey, userData)) return false;
    }
    return true;
}

bool SimpleQuestSO::SendValue(std::string_view valueKey, double amount, UserData& userData,
                              QuestValueUpdateType questValueUpdateType) {
    if (!HaveValueKey(valueKey)) return false;
    ApplyQuestMessage(userData.questValue, valueKey, amount, questValueUpdateType);
    // This must follow the write, and it can turn true back to false when a Set message lowers a
    // value.
    isSuccess = AllReached(userData);
    return true;
}

bool SimpleQuestSO_Cumulative::OnGiveThisQuest(UserData& userData) {
    // Completion is only reported here; the next message sets isSuccess.
    isSuccess = false;
    return AllReached(userData);
}

bool SimpleQuestSO_Restart::OnGiveThisQuest(UserData& userData) {
    isSuccess = false;
    for (const auto& v : questValues)
        userData.questValue[v.valueKey] = 0;
    return false;
}

}  // namespace Ostmere
