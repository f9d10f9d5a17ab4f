// QuestUi: the quest strip — the current quest's name, its progress as the stored value, a slash
// and the target, the reward's icon and amount, and the claim button, grey until the quest is
// complete and then pulsing. A pointing hand shows over the button the first time a quest is
// complete on this installation.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Ostmere {

class SimpleQuestSO;
struct UserData;

class QuestUi : public Engine::Component {
  public:
    Engine::Ref<Engine::Text> questName;
    Engine::Ref<Engine::Text> giveQuest_per;        // progress
    Engine::Ref<Engine::Text> questSuccess_Reward;  // "+" and the amount
    Engine::Ref<Engine::Image> rewardIcon;
    Engine::Ref<Engine::GameObject> grayScale;  // the greyed claim look
    Engine::Ref<Engine::GameObject> claimBtn;
    Engine::Ref<Engine::GameObject> handClick;
    bool canGive = false;
    bool isScaling = false;
    UserData* userData = nullptr;

    static constexpr const char* kFirstQuestSuccessKey = "FirstQuestSuccess";
    static constexpr const char* kFirstQuestRewardKey = "FirstQuestReward";

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

    // The claim button.
    void GiveReward();

    void OnGiveQuest(SimpleQuestSO& quest);
    void OnUpdateQuest(SimpleQuestSO& quest);
    void OnQuestSuccess(SimpleQuestSO& quest);

    // "stored/target" of the quest's first value, numbers in their general decimal form.
    std::string ProgressText(const SimpleQuestSO& quest) const;

  private:
    Engine::EventToken reportToken_ = 0;
};

}  // namespace Ostmere
