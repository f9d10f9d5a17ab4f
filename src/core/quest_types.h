// Shared quest vocabulary: how a message changes a counted value, and the reward kinds.
#pragma once

namespace Ostmere {

enum class QuestValueUpdateType : int { ModifyByMessageValue = 0, SetToMessageValue = 1 };

enum class RewardType : int { Coin = 0, Gem = 1, BoomSkill = 2, FreezeSkill = 3, BoostSkill = 4 };

}  // namespace Ostmere
