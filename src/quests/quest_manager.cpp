/*
 * Keeps one quest current and moves the player record along the quest list. Messages arrive by two
 * routes: one addresses the current quest, the other falls back to the record's plain counts when
 * that quest does not count the key. Message, claim and advance calls begin with Ready, which
 * binds the record and the quest on first use, and they do nothing while there is no quest. A
 * claim raises the reward event and then gives the next quest, whose state reaches the listeners
 * through the other events.
 */
#include "quests/quest_manager.h"

#include "core/game_manager/game_manager.h"
#include "core/quest_messages.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Ostmere {

namespace {

struct QuestManagerStatics {
    QuestManager::QuestEvent onGiveCurrentQuest;
    QuestManager::QuestEvent onUpdateCurrentQuest;
    QuestManager::QuestEvent onCurrentQuestSuccess;
};

QuestManagerStatics& Statics() {
    return Engine::Runtime::Current().Get<QuestManagerStatics>();
}

// The order matters: GetRandomRewardType draws an index into this array and rejects 0 and 1, so
// the three skills must stay behind Coin and Gem.
constexpr RewardType kRewardTypes[] = {RewardType::Coin, RewardType::Gem, RewardType::BoomSkill,
                                       RewardType::FreezeSkill, RewardType::BoostSkill};

}  // namespace

QuestManager::QuestEvent& QuestManager::OnGiveCurrentQuest() {
    return Statics().onGiveCurrentQuest;
}
QuestManager::QuestEvent& QuestManager::OnUpdateCurrentQuest() {
    return Statics().onUpdateCurrentQuest;
}
QuestManager::QuestEvent& QuestManager::OnCurrentQuestSuccess() {
    return Statics().onCurrentQuestSuccess;
}
QuestManager::RewardEvent& QuestManager::OnGiveQuestReward() {
    return QuestMessages::OnGiveQuestReward();
}

// The player record stores these names and Ready compares against them, so renaming one makes
// rewards already saved under it unknown.
const char* QuestManager::RewardTypeName(RewardType rewardType) {
    switch (rewardType) {
        case RewardType::Coin:
            return "Coin";
        case RewardType::Gem:
            return "Gem";
        case RewardType::BoomSkill:
            return "BoomSkill";
        case RewardType::FreezeSkill:
            return "FreezeSkill";
        case RewardType::BoostSkill:
            return "BoostSkill";
    }
    return "Null";
}

void QuestManager::OnSingletonAwake() {
    auto& routes = QuestMessages::Routes();
    // The manager is looked up per message instead of being captured, so a message that finds none
    // is dropped.
    routes.toCurrentQuest = [](const std::string& key, double amount, QuestValueUpdateType type) {
        if (auto* qm = Instance()) qm->SendMessageToCurrentQuest(key, amount, type);
    };
    routes.toSystem = [](const std::string& key, double amount, QuestValueUpdateType type) {
        if (auto* qm = Instance()) qm->SendMessageToSystem(key, amount, type);
    };
}

void QuestManager::OnDestroy() {
    // A duplicate that is not the registered instance must leave the routes alone, or its end
    // would cut off the manager still in use.
    if (Instance() != this) return;
    auto& routes = QuestMessages::Routes();
    routes.toCurrentQuest = nullptr;
    routes.toSystem = nullptr;
}

void QuestManager::Ready() {
    if (ready_) return;
    if (simpleQuestSOs.empty()) return;  // not filled in yet: the builder gives the list first
    // Set only after the list is there, so a call that came too early leaves the work to a later
    // one.
    ready_ = true;
    auto* gm = GameManager::Instance();
    // This points at the live record rather than a copy, so quest progress lands directly in the
    // data the game manager holds.
    userData = gm ? &gm->m_PlayerData : &ownRecord_;
    auto& record = *userData;
    const int count = static_cast<int>(simpleQuestSOs.size());
    if (record.currentQuestId < 0 || record.currentQuestId >= count) {
        // A record from a longer list (or a damaged one) would index past the quests.
        Engine::LogWarning("quest index {} is not in the list of {} quests; back to the first",
                           record.currentQuestId, count);
        record.currentQuestId = 0;
    }
    currentQuest = simpleQuestSOs[static_cast<std::size_t>(record.currentQuestId)].get();
    rewardType = RewardType::BoomSkill;
    // "Null" means no reward is stored, which keeps the bomb skill without a warning.
    if (record.currentRewardType != "Null") {
        bool found = false;
        for (RewardType t : kRewardTypes)
            if (record.currentRewardType == RewardTypeName(t)) {
                rewardType = t;
                found = true;
            }
        if (!found)
            Engine::LogWarning("quest reward \"{}\" is no reward kind; the bomb skill is given",
                               record.currentRewardType);
    }
}

void QuestManager::SendMessageToCurrentQuest(std::string_view valueKey, double amount,
                                             QuestValueUpdateType questValueUpdateType) {
    Ready();
    if (!currentQuest) return;
    if (currentQuest->SendValue(valueKey, amount, *userData, questValueUpdateType))
        OnUpdateCurrentQuest().Raise(*currentQuest);
    // Checked whether or not the value changed, so the strip can send an amount of 0 at its start
    // and still learn that the quest is complete.
    if (currentQuest->isSuccess) OnCurrentQuestSuccess().Raise(*currentQuest);
}

void QuestManager::SendMessageToSystem(std::string_view valueKey, double amount,
                                       QuestValueUpdateType questValueUpdateType) {
    Ready();
    if (!currentQuest) return;
    if (currentQuest->HaveValueKey(valueKey)) {
        SendMessageToCurrentQuest(valueKey, amount, questValueUpdateType);
        return;
    }
    // A key outside the current quest only changes its count in the record and raises no event.
    ApplyQuestMessage(userData->questValue, valueKey, amount, questValueUpdateType);
}

void QuestManager::GetReward() {
    Ready();
    if (!currentQuest) return;
    // The reward goes out before NextQuest draws a new one; in the other order the player would
    // receive the next quest's reward. Completion is not checked here, so the caller must do it,
    // as the strip does with canGive.
    OnGiveQuestReward().Raise(rewardType);
    NextQuest();
}

void QuestManager::NextQuest() {
    Ready();
    if (!currentQuest) return;
    auto& record = *userData;
    record.currentQuestId += 1;
    // With 3 quests, index 2 becomes 3, wraps to 0 and adds one to questTurn. A list of one quest
    // wraps on each claim.
    if (record.currentQuestId >= static_cast<int>(simpleQuestSOs.size())) record.currentQuestId = 0;
    if (record.currentQuestId == 0) record.questTurn += 1;
    currentQuest = simpleQuestSOs[static_cast<std::size_t>(record.currentQuestId)].get();
    rewardType = GetRandomRewardType();
    record.currentRewardType = RewardTypeName(rewardType);
    const bool done = currentQuest->OnGiveThisQuest(record);
    OnGiveCurrentQuest().Raise(*currentQuest);
    // Success must follow the give event: the strip locks its claim button when a quest is given,
    // so the other order would leave an already finished quest locked.
    if (done) OnCurrentQuestSuccess().Raise(*currentQuest);
}

RewardType QuestManager::GetRandomRewardType() {
    auto& rng = runtime().random();
    int drawn = 0;
    // Coin and Gem are drawn again: a 1 is rejected, while a 3 is kept and gives FreezeSkill.
    do {
        drawn = rng.Range(0, static_cast<int>(std::size(kRewardTypes)));
    } while (drawn < 2);
    return kRewardTypes[drawn];
}

int QuestManager::GetRewardByType(RewardType rewardType) {
    return rewardType == RewardType::Gem ? 2 : 1;
}

}  // namespace Ostmere
