// QuestManager: owns the current quest. It walks the designer's quest list in order, one quest
// at a time, and starts again from the first after the last, counting the passes (questTurn),
// which raises the targets of later passes. It is the one receiver of the game's quest messages
// (the two routes of quest_messages.h connect to it while it exists), and it tells the interface
// through four events when a quest is given, when its progress changes, when it is complete and
// when its reward is claimed. Each quest carries a reward drawn at random among the three skills.
//
// Where it stands is kept in the player record (currentQuestId, questTurn, currentRewardType,
// questValue); the manager never saves, the record's own save points do.
#pragma once

#include <string>
#include <string_view>

#include "core/game_manager/singleton.h"
#include "core/quest_messages.h"
#include "core/quest_types.h"
#include "core/user_data/user_data.h"
#include "engine/core/event.h"
#include "quests/quest_list.h"

namespace Ostmere {

class QuestManager : public Singleton<QuestManager> {
  public:
    // ---- statics (kept in the runtime context): raised by the manager, followed by the strip,
    // the skill buttons and whoever else connects ----
    using QuestEvent = Engine::OwnedEvent<void(SimpleQuestSO&), QuestManager>;
    using RewardEvent = QuestMessages::QuestRewardEvent;
    static QuestEvent& OnGiveCurrentQuest();
    static QuestEvent& OnUpdateCurrentQuest();
    // Raised again on every later message while the quest stays complete.
    static QuestEvent& OnCurrentQuestSuccess();
    static RewardEvent& OnGiveQuestReward();

    QuestManager() { isDontDestroyOnLoad = true; }

    QuestList simpleQuestSOs;  // designer data, in the order quests are given
    SimpleQuestSO* currentQuest = nullptr;
    RewardType rewardType = RewardType::BoomSkill;
    UserData* userData = nullptr;

    void SendMessageToCurrentQuest(std::string_view valueKey, double amount,
                                   QuestValueUpdateType questValueUpdateType);
    void SendMessageToSystem(std::string_view valueKey, double amount,
                             QuestValueUpdateType questValueUpdateType);
    // Pays the current quest's reward and gives the next quest (the strip's claim).
    void GetReward();
    void NextQuest();
    RewardType GetRandomRewardType();
    static int GetRewardByType(RewardType rewardType);

    // The member name of a reward kind as the record keeps it ("BoomSkill", ...).
    static const char* RewardTypeName(RewardType rewardType);

    // Takes the record and the current quest; runs at Start, or earlier when a message or the
    // strip needs the manager first. Safe to call again.
    void Ready();

    void Start() override { Ready(); }
    void OnDestroy() override;

  protected:
    void OnSingletonAwake() override;

  private:
    bool ready_ = false;
    UserData ownRecord_;  // only when the run has no game manager (tools, tests)
};

}  // namespace Ostmere
