// Builds the quest strip into the gameplay screen's canvas (under the wave strip), the reward
// flight's template, and the run's quest manager over the designer's quest list when the run has
// none yet.
#pragma once

namespace Engine {
class GameObject;
class Runtime;
}  // namespace Engine

namespace Ostmere {

inline constexpr const char* kQuestRewardAnimTemplate = "GiveQuestRewardAnim";

// The manager lives for the whole run; a later battle scene finds it.
void EnsureQuestManager(Engine::Runtime& rt);
void BuildQuestStrip(Engine::Runtime& rt, Engine::GameObject& canvas);
// The flying reward icon, created under `parent` by the effect manager on demand.
void RegisterQuestRewardAnimTemplate(Engine::Runtime& rt);

}  // namespace Ostmere
