// SimpleQuestSO: one quest of the designer's list — a goal over one or more counted values, each
// named by a message key. The counted values live in the player record (questValue), so progress
// survives restarts and can carry over from one quest to the next; the quest itself only knows
// its keys, their base targets and how the targets grow with the number of passes through the
// list (questTurn).
//
// Two kinds: a Cumulative quest counts what is already stored for its keys (it may be complete
// the moment it is given); a Restart quest sets its keys to 0 when given, so only what happens
// while it is current counts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/quest_types.h"
#include "core/user_data/user_data.h"

namespace Ostmere {

enum class UpdateMaxValueType : int { Add = 0, Multip = 1, CompleteLevel = 2 };

struct QuestValue {
    std::string valueKey;
    double baseMaxValue = 0;  // the target before growth
};

// How a message changes a stored value: a new key takes the amount whatever the type; otherwise
// Set replaces and Modify adds. The quest system's own route uses this for keys no quest holds.
void ApplyQuestMessage(QuestValues& values, std::string_view key, double amount,
                       QuestValueUpdateType type);

class SimpleQuestSO {
  public:
    virtual ~SimpleQuestSO() = default;

    std::string questName;
    int baseReward = 0;      // designer data nothing reads
    bool isSuccess = false;  // in memory only; recomputed by every message that concerns it
    float para = 0;          // growth of the target per pass
    std::vector<QuestValue> questValues;
    UpdateMaxValueType updateMaxValueType = UpdateMaxValueType::Add;

    // Called once when the quest becomes current; true when it is complete at that moment.
    virtual bool OnGiveThisQuest(UserData& userData) = 0;
    // Applies one message; true when the quest has the key (the message concerned it).
    virtual bool SendValue(std::string_view valueKey, double amount, UserData& userData,
                           QuestValueUpdateType questValueUpdateType);

    bool HaveValueKey(std::string_view valueKey) const;
    // The current target of that key; 0 when the quest has no such key.
    double GetMaxValue(std::string_view valueKey, const UserData& userData) const;

    // The three target formulas, in the record's single-precision steps widened to double.
    double UpdateAddType(const QuestValue& value, const UserData& userData) const;
    double UpdateMultipType(const QuestValue& value, const UserData& userData) const;
    double UpdateLevelCompleteType(const QuestValue& value, const UserData& userData) const;

    // The kind's name in designer data ("Cumulative" or "Restart").
    virtual const char* KindName() const = 0;

  protected:
    // Every value has a stored amount at or above its target.
    bool AllReached(const UserData& userData) const;
};

class SimpleQuestSO_Cumulative final : public SimpleQuestSO {
  public:
    bool OnGiveThisQuest(UserData& userData) override;
    const char* KindName() const override { return "Cumulative"; }
};

class SimpleQuestSO_Restart final : public SimpleQuestSO {
  public:
    bool OnGiveThisQuest(UserData& userData) override;
    const char* KindName() const override { return "Restart"; }
};

}  // namespace Ostmere
