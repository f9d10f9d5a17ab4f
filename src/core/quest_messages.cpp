/*
 * Looks up the quest event and routes in the current runtime, and forwards each message to its
 * route if one is connected.
 */
#include "core/quest_messages.h"

#include "engine/core/runtime.h"

namespace Ostmere::QuestMessages {

namespace {
struct QuestRewardSlot {
    QuestRewardEvent event;
};
}  // namespace

QuestRewardEvent& OnGiveQuestReward() {
    return Engine::Runtime::Current().Get<QuestRewardSlot>().event;
}

QuestRoutes& Routes() {
    return Engine::Runtime::Current().Get<QuestRoutes>();
}

void SendMessageToCurrentQuest(const std::string& key, double amount, QuestValueUpdateType type) {
    auto& r = Routes();
    // Calling an empty std::function throws std::bad_function_call, so an unconnected route is
    // tested for first.
    if (r.toCurrentQuest) r.toCurrentQuest(key, amount, type);
}

void SendMessageToSystem(const std::string& key, double amount, QuestValueUpdateType type) {
    auto& r = Routes();
    if (r.toSystem) r.toSystem(key, amount, type);
}

}  // namespace Ostmere::QuestMessages
