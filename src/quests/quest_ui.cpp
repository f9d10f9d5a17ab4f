/*
 * Shows the current quest on the strip and turns a tap on the claim button into its reward. Three
 * manager events drive it while it is enabled: a given quest resets the strip, an update rewrites
 * the progress text, and success unlocks the button. The flag canGive joins these paths, since
 * success sets it, a new quest clears it and GiveReward obeys it. Start catches up with the quest
 * that was current before the strip existed.
 */
#include "quests/quest_ui.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "board/game_dictionary.h"
#include "combat/combat_links.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/service_links.h"
#include "engine/core/game_object.h"
#include "engine/core/prefs.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "quests/quest_manager.h"

namespace Ostmere {

namespace {

// Up to 15 significant digits without trailing zeros: 10.0 gives "10" and 2.5 gives "2.5", while
// 1e15 turns to exponent form, "1e+15".
std::string General(double v) {
    return fmt::format("{:.15g}", v);
}

}  // namespace

void QuestUi::Awake() {
    // The callback captures this strip, so OnDestroy must remove it by its token before the strip
    // is gone.
    reportToken_ = runtime().Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
        auto* qm = QuestManager::Instance();
        if (!qm || !qm->currentQuest) return;
        out["quest"] = {{"name", qm->currentQuest->questName},
                        {"progress", giveQuest_per ? giveQuest_per->text : ""},
                        {"reward", QuestManager::RewardTypeName(qm->rewardType)},
                        {"claimable", canGive}};
    });
}

void QuestUi::OnDestroy() {
    runtime().Get<Engine::StateReport>().Remove(reportToken_);
}

void QuestUi::OnEnable() {
    // The events belong to the runtime and can outlive the strip, so each connection is tied to
    // the time it is enabled.
    ListenWhileEnabled(QuestManager::OnGiveCurrentQuest().Connect(
        [this](SimpleQuestSO& quest) { OnGiveQuest(quest); }));
    ListenWhileEnabled(QuestManager::OnCurrentQuestSuccess().Connect(
        [this](SimpleQuestSO& quest) { OnQuestSuccess(quest); }));
    ListenWhileEnabled(QuestManager::OnUpdateCurrentQuest().Connect(
        [this](SimpleQuestSO& quest) { OnUpdateQuest(quest); }));
}

void QuestUi::Start() {
    auto* qm = QuestManager::Instance();
    if (!qm) return;
    // The manager's own Start may not have run yet; without this call its record and current quest
    // could still be null below.
    qm->Ready();
    userData = qm->userData;
    if (!qm->currentQuest || !userData) return;
    // The reset comes before the message below, because that message may raise success and the
    // reset would lock the button again.
    OnGiveQuest(*qm->currentQuest);
    // Adding 0 recomputes completion after a restart, so a quest finished in an earlier run is
    // claimable again without any new progress.
    qm->SendMessageToCurrentQuest(qm->currentQuest->questValues.front().valueKey, 0,
                                  QuestValueUpdateType::ModifyByMessageValue);
}

// Only the first counted value is shown: 3 stored against a target of 10 reads "3/10", and a key
// not yet in the record reads as 0.
std::string QuestUi::ProgressText(const SimpleQuestSO& quest) const {
    if (!userData || quest.questValues.empty()) return {};
    const std::string& key = quest.questValues.front().valueKey;
    const double* stored = userData->questValue.Find(key);
    return General(stored ? *stored : 0) + "/" + General(quest.GetMaxValue(key, *userData));
}

void QuestUi::OnGiveQuest(SimpleQuestSO& quest) {
    canGive = false;
    if (auto* grey = grayScale.Get()) grey->SetActive(true);
    if (auto* btn = claimBtn.Get()) {
        // The endless pulse has to stop before the scale is restored, or it would go on
        // overwriting it.
        Engine::DOKill(btn->transform());
        btn->transform().SetLocalScale({1, 1, 1});
    }
    isScaling = false;
    if (auto* t = questName.Get()) t->text = quest.questName;
    if (userData && !quest.questValues.empty())
        userData->questValue[quest.questValues.front().valueKey];  // inserted at 0 when new
    if (auto* t = giveQuest_per.Get()) t->text = ProgressText(quest);
    auto* qm = QuestManager::Instance();
    const RewardType reward = qm ? qm->rewardType : RewardType::BoomSkill;
    if (auto* t = questSuccess_Reward.Get())
        t->text = fmt::format("+{}", QuestManager::GetRewardByType(reward));
    if (auto* icon = rewardIcon.Get()) icon->sprite = GameDictionary::GetRewardIconByType(reward);
}

void QuestUi::OnUpdateQuest(SimpleQuestSO& quest) {
    if (auto* t = giveQuest_per.Get()) t->text = ProgressText(quest);
}

void QuestUi::OnQuestSuccess(SimpleQuestSO&) {
    canGive = true;
    if (auto* grey = grayScale.Get()) grey->SetActive(false);
    // Success is raised again by later messages while the quest stays complete; the flag keeps a
    // second pulse from being laid over the first.
    if (!isScaling) {
        isScaling = true;
        if (auto* btn = claimBtn.Get())
            Engine::DOScale(btn->transform(), 1.15f, 0.5f).SetLoops(-1, Engine::LoopType::Yoyo);
    }
    auto& prefs = runtime().prefs();
    // The stored flag limits the hand pointer to the first completion across runs.
    if (prefs.GetInt(kFirstQuestSuccessKey, 0) != 0) return;
    prefs.SetInt(kFirstQuestSuccessKey, 1);
    if (auto* hand = handClick.Get()) {
        hand->SetActive(true);
        Engine::DOScale(hand->transform(), 1.25f, 1.0f).SetLoops(-1, Engine::LoopType::Yoyo);
    }
}

void QuestUi::GiveReward() {
    if (!canGive) return;
    CombatCalls::PlaySfx(GameConfig::QUEST_CLAIM_SOUND, 0.7f, false);
    // This gives the next quest before it returns, so canGive is already false again, unless that
    // quest is complete from the start. A second tap therefore cannot claim the same quest twice.
    if (auto* qm = QuestManager::Instance()) qm->GetReward();
    if (auto* hand = handClick.Get()) {
        Engine::DOKill(hand->transform());
        hand->SetActive(false);
    }
    auto& prefs = runtime().prefs();
    // The analytics event goes out for the first claim only; the stored flag holds across runs.
    if (prefs.GetInt(kFirstQuestRewardKey, 0) != 0) return;
    prefs.SetInt(kFirstQuestRewardKey, 1);
    ServiceCalls::SendNormalEvent("First_Quest_Completed_click",
                                  {{"FirstQuest", std::string("GiveReward")}});
}

}  // namespace Ostmere
