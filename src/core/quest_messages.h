// The two routes by which the game reports what happened to the quest system: to the current quest
// only, or to the quest system as a whole. The quest manager connects itself to these routes when
// it exists; while none is connected (no quest manager in the scene) messages are dropped, as a
// message for a key the current quest does not have is.
#pragma once

#include <functional>
#include <string>

#include "core/quest_types.h"
#include "engine/core/event.h"

namespace Ostmere {

class QuestManager;

struct QuestRoutes {
    std::function<void(const std::string&, double, QuestValueUpdateType)> toCurrentQuest;
    std::function<void(const std::string&, double, QuestValueUpdateType)> toSystem;
};

namespace QuestMessages {
QuestRoutes& Routes();  // of the current runtime
void SendMessageToCurrentQuest(const std::string& key, double amount, QuestValueUpdateType type);
void SendMessageToSystem(const std::string& key, double amount, QuestValueUpdateType type);

// The player claimed the current quest's reward, of this kind. Raised by the quest manager; the
// skill buttons, which stand beside the quests and not on them, follow it here.
using QuestRewardEvent = Engine::OwnedEvent<void(RewardType), QuestManager>;
QuestRewardEvent& OnGiveQuestReward();
}  // namespace QuestMessages

}  // namespace Ostmere
