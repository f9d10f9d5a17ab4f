/*
 * Runs three offer panels that share one course: OnTurnOn clears the answer flags and fills in the
 * offer, a button asks for the ad, and OnRewardAdsSuccess pays and closes the panel. The flags
 * make a second success report do nothing, so they must be reset on each opening and checked
 * before paying. The offer is fixed at opening time, in lv or rewardType, and the payout reads it
 * back from there. In the tutorial the speed-up panel skips the ad and calls its own success
 * handler directly.
 */
#include "ui/reward_offers.h"

#include <algorithm>

#include <fmt/format.h>

#include "board/box_btn.h"
#include "board/game_dictionary.h"
#include "board/merge_ui_handler.h"
#include "board/tower_creater.h"
#include "board/tower_so.h"
#include "board/tower_ui.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/pool/object_pooler_manager.h"
#include "core/service_links.h"
#include "core/utility/log_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "skills/skill_button.h"
#include "ui/sound_manager.h"

namespace Ostmere {

namespace {

bool InTutorial() {
    // Without a game manager the answer is false, so the speed-up offer then takes its ad path.
    auto* gm = GameManager::Instance();
    return gm && gm->currentGameState == GameStates::Tutorial;
}

void Send(const std::string& name, const std::string& param, const std::string& value) {
    ServiceCalls::SendNormalEvent(name, {{param, value}});
}

const char* SkillName(RewardType type) {
    switch (type) {
        case RewardType::BoomSkill:
            return "BoomSkill";
        case RewardType::FreezeSkill:
            return "FreezeSkill";
        case RewardType::BoostSkill:
            return "BoostSkill";
        default:
            return "none";
    }
}

}  // namespace

// ---- tower offer ----

int VipRewardUIHandler::OfferedLevel(int highestLevel) {
    // Highest level 12 offers level 7; highest level 4 would give -1 and is raised to 1.
    return std::max(highestLevel - 5, 1);
}

Engine::Routine VipRewardUIHandler::OnTurnOn(std::string /*value*/) {
    wasRewarded = false;
    auto* gm = GameManager::Instance();
    // The level is settled here and kept in lv, so the turrets paid out after the ad match the
    // level shown, even if the highest level has changed in between.
    lv = OfferedLevel(gm ? gm->HighestLevel() : 1);
    auto* creater = TowerCreater::Instance();
    towerSO = creater ? creater->LevelToTowerSO(lv) : nullptr;
    if (auto* a = avatar.Get(); a && towerSO) a->sprite = towerSO->avatar;
    if (auto* t = levelTxt.Get()) t->text = "Lv." + std::to_string(lv);
    // Done before the wait below, so the parts are already collapsed during the frame that passes
    // before PopIn starts.
    OfferAnim::ZeroScale({popup.Get(), claimx2Btn.Get(), claimBtn.Get()});
    co_await Engine::NextFrame();
    // The callback holds a Ref instead of a raw pointer because the panel may be gone when the
    // pop-in ends; Get() then yields null and the button animation is skipped.
    Engine::Ref<VipRewardUIHandler> self = SelfRef<VipRewardUIHandler>();
    OfferAnim::PopIn(popup.Get(), fadeInDur, [self] {
        if (auto* p = self.Get()) p->ClaimBtnAnim();
    });
}

void VipRewardUIHandler::Claimx2Btn() {
    if (wasRewarded) return;
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    Send("buy_reward_click", "BuyReward", "Click");
    AskRewardAd("OnBuyTurretInMain");
}

void VipRewardUIHandler::OnRewardAdsSuccess() {
    if (wasRewarded) return;
    // Set before the turrets are made, so a repeated success report stops at the check above and
    // adds no second batch.
    wasRewarded = true;
    SpawnTower();
    Send("Done_buy_reward", "DoneBuyReward", "Success");
    TurnOff();
}

int VipRewardUIHandler::SpawnTower() {
    int made = 0;
    auto* bench = MergeUiHandler::Instance();
    // Free space is checked again before each turret because each one made takes a slot. With two
    // free slots, two turrets are made, the third check ends the loop and the result is 2. A
    // failed CreateTower uses up one of the kTowers attempts without being counted.
    for (int i = 0; i < kTowers && bench && bench->HaveBaseEmpty(); ++i)
        if (CreateTower()) ++made;
    return made;
}

bool VipRewardUIHandler::CreateTower() {
    auto* bench = MergeUiHandler::Instance();
    auto* creater = TowerCreater::Instance();
    if (!bench || !creater) return false;
    // The lookup may find no turret name for the level; nothing is placed then and the caller does
    // not count it.
    auto name = creater->GetNameOfLevel(lv);
    if (!name) return false;
    TowerUi* made = bench->CreateTowerUiByName(*name, bench->BaseEmptyIndex(), false);
    if (!made) return false;
    // The smoke comes last because its position is taken from the turret just made. A missing pool
    // costs only the effect, and the turret still counts.
    if (auto* pools = ObjectPoolerManager::Instance())
        pools->GetVFX(ObjectPoolerManager::SmokeVfx, UiToWorld(made->gameObject(), -1));
    return true;
}

nlohmann::json VipRewardUIHandler::Describe() {
    auto out = AdOrDeclineOffer::Describe();
    out["towerLevel"] = lv;
    out["towers"] = kTowers;
    return out;
}

// ---- bonus skill ----

RewardType BonusSkillUIHandler::GetRandomRewardType() {
    int pick = 0;
    // Redrawing keeps the odds equal: 0 and 1 are thrown away, so 2, 3 and 4 each come up a third
    // of the time. The cast below relies on the three skills holding just these values in
    // RewardType.
    do
        pick = runtime().random().Range(0, 5);
    while (pick < 2);
    return static_cast<RewardType>(pick);
}

void BonusSkillUIHandler::RandomSkill() {
    // The type is stored before the book is looked up. If there is no book for it, the icon and
    // texts keep what they showed before, while the payout still follows the new type.
    rewardType = GetRandomRewardType();
    const RewardBook* book = GameDictionary::GetRewardBook(rewardType);
    if (!book) return;
    if (auto* i = skillIcon.Get()) i->sprite = book->rewardIcon;
    if (auto* t = skillName.Get()) t->text = book->nameReward;
    if (auto* t = description.Get()) t->text = book->description;
}

Engine::Routine BonusSkillUIHandler::OnTurnOn(std::string /*value*/) {
    wasGive = false;
    wasRewarded = false;
    RandomSkill();
    co_await Engine::NextFrame();
}

void BonusSkillUIHandler::RewardBtnClick() {
    if (wasGive) return;
    Sounds::Play(GameConfig::COLLECT_MONEY_BTN_SOUND, 0.7f);
    AskRewardAd("OnGiveSkillBonus");
    // The ad request is the same for the three skills; only the click event differs, with one
    // event name per skill.
    switch (rewardType) {
        case RewardType::BoomSkill:
            Send("Nuclear_reward_click", "Nuclear", "Click");
            break;
        case RewardType::FreezeSkill:
            Send("Freeze_reward_click", "Freeze", "Click");
            break;
        case RewardType::BoostSkill:
            Send("Frenzyfire_reward_click", "Frenzyfire", "Click");
            break;
        default:
            break;
    }
}

void BonusSkillUIHandler::OnRewardAdsSuccess() {
    if (wasGive) return;
    // The panel is closed before the skill is used, so the skill starts with the offer already on
    // its way out.
    TurnOff();
    wasGive = true;
    wasRewarded = true;
    SkillButton* button = nullptr;
    switch (rewardType) {
        case RewardType::BoomSkill:
            button = skillButton_Boom.Get();
            break;
        case RewardType::FreezeSkill:
            button = skillButton_Freeze.Get();
            break;
        case RewardType::BoostSkill:
            button = skillButton_Boost.Get();
            break;
        default:
            break;
    }
    // A button that is not wired up, or has been destroyed, leaves a log line in place of the
    // skill.
    if (button)
        button->SkillAttack();
    else
        LogUtils::Log(fmt::format("BonusSkillUIHandler: no button for {}", SkillName(rewardType)));
}

void BonusSkillUIHandler::NoThankBtn() {
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    TurnOff();
}

nlohmann::json BonusSkillUIHandler::Describe() {
    auto out = OfferPanel::Describe();
    out["buttons"] = {{"RewardBtn", OfferAnim::ButtonState(rewardBtn.Get())},
                      {"NoThankBtn", OfferAnim::ButtonState(noThankBtn.Get())}};
    out["skill"] = SkillName(rewardType);
    return out;
}

// ---- speed-up ----

void SuperAutoSpawnUIHandler::SetBoxBtn(BoxBtn& box) {
    // Kept as a Ref and looked up again at payout, so a box that has disappeared by then is simply
    // skipped.
    boxBtn = box.SelfRef<BoxBtn>();
}

Engine::Routine SuperAutoSpawnUIHandler::OnTurnOn(std::string /*value*/) {
    wasRewarded = false;
    // Read once so that the two labels cannot disagree: exactly one of normal and free is switched
    // on.
    const bool lesson = InTutorial();
    OfferAnim::ZeroScale({popup.Get(), claimBtn.Get()});
    if (auto* n = normal.Get()) n->SetActive(!lesson);
    if (auto* f = free.Get()) f->SetActive(lesson);
    co_await Engine::NextFrame();
    Engine::Ref<SuperAutoSpawnUIHandler> self = SelfRef<SuperAutoSpawnUIHandler>();
    // The claim button stays at zero scale until the popup has finished growing, then makes its
    // own entrance.
    OfferAnim::PopIn(popup.Get(), fadeInDur, [self] {
        if (auto* p = self.Get()) OfferAnim::PopInAndPulse(p->claimBtn.Get(), p->fadeInDur);
    });
}

void SuperAutoSpawnUIHandler::GetStart() {
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    if (!InTutorial()) {
        Send("Faster_idle_Click", "Faster_Idle", "OnClick");
        AskRewardAd("OnStartSuperSpeedAutoSpawn");
        return;
    }
    // The lesson is free, so the reward is paid at once. The tutorial is told only afterwards,
    // when the box has its fast timer and the panel is closing.
    OnRewardAdsSuccess();
    if (const auto& done = OfferLinks::Current().tutorial_ClickClaimSuccess) done();
}

void SuperAutoSpawnUIHandler::OnRewardAdsSuccess() {
    // The panel is answered once; an ad that reports again starts nothing more.
    if (wasRewarded) return;
    wasRewarded = true;
    if (!InTutorial()) Send("Faster_idle_Done", "Faster_Idle", "Done");
    if (auto* box = boxBtn.Get()) box->ChangToSuperTimer();
    TurnOff();
}

void SuperAutoSpawnUIHandler::CloseBtn() {
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    TurnOff();
}

void SuperAutoSpawnUIHandler::TurnOff() {
    // The claim button's own animation is stopped first, so that it does not play on while the
    // popup shrinks.
    OfferAnim::Stop(claimBtn.Get());
    if (auto* p = popup.Get()) Engine::DOScale(p->transform(), 0.0f, fadeOutDur).SetUpdate(true);
    UiHandler::TurnOff();
}

nlohmann::json SuperAutoSpawnUIHandler::Describe() {
    auto out = OfferPanel::Describe();
    out["buttons"] = {{"GetStartBtn", OfferAnim::ButtonState(claimBtn.Get())},
                      {"CloseBtn", OfferAnim::ButtonState(closeBtn.Get())}};
    out["free"] = free && free->activeSelf();
    return out;
}

}  // namespace Ostmere
