/*
 * Builds the quest interface in code: the manager with its list, the strip's nodes, and the
 * template of the flying reward icon. The builder only creates nodes and hands their references to
 * QuestUi, which later fills in texts, icons and button state. The manager should exist before the
 * strip starts, because QuestUi leaves its start-up early when it finds none. The strip and the
 * flight template are tied together by the node name "QuestRewardIcon".
 */
#include "quests/quest_strip_scene.h"

#include "combat/give_quest_reward_anim.h"
#include "core/scene_kit/scene_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "quests/quest_manager.h"
#include "quests/quest_ui.h"

namespace Ostmere {

namespace {

using Kit::RectDef;

// Canvas pixels, on the strip unless said.
struct QuestRects {
    RectDef strip{.size = {800, 124}, .pos = {0, -345}, .anchor = Kit::kTop};  // on the canvas
    RectDef icon{.size = {92, 92}, .pos = {-338, 2}};
    RectDef name{.size = {400, 50}, .pos = {-80, 24}};
    RectDef progress{.size = {400, 44}, .pos = {-80, -26}};
    RectDef rewardIcon{.size = {72, 72}, .pos = {140, 2}};
    RectDef rewardTxt{.size = {70, 50}, .pos = {196, -20}};
    RectDef claimBtn{.size = {150, 86}, .pos = {320, 0}};
    // Shared by the label on the green button and the one on its grey cover, so the word stays in
    // place when the cover goes away.
    RectDef claimTxt{.size = {140, 60}, .pos = {0, 4}};
    RectDef hand{.size = {100, 128}, .pos = {30, -70}};
    RectDef flight{.size = {84, 84}};
};
constexpr QuestRects kRects;

const Engine::Color kProgressColor{1, 0.86f, 0.35f, 1};

}  // namespace

void EnsureQuestManager(Engine::Runtime& rt) {
    // An existing manager keeps its list and current quest; building another for a later battle
    // would compete with it for the quest messages.
    if (QuestManager::Instance()) return;
    auto& obj = rt.CreateObject("QuestManager");
    obj.SetKeepAlive(true);
    // The component exists for a moment without its list. Ready returns without marking itself
    // done while the list is empty, so a call in that gap does not spoil the later set-up.
    auto& qm = obj.AddComponent<QuestManager>();
    qm.simpleQuestSOs = QuestListData::Load(rt.DataFile(QuestListData::kDataFile));
}

void BuildQuestStrip(Engine::Runtime& rt, Engine::GameObject& canvas) {
    auto& strip = Kit::UiNode(rt, "QuestStrip", &canvas, kRects.strip);
    Kit::AddImage(
        strip,
        {.sprite = "ui/QuestStrip", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    auto& ui = strip.AddComponent<QuestUi>();

    Kit::AddImage(Kit::UiNode(rt, "QuestIcon", &strip, kRects.icon), {.sprite = "ui/IconQuest"});
    auto& name = Kit::UiNode(rt, "QuestName", &strip, kRects.name);
    ui.questName =
        Kit::AddLabel(name, {.fontSize = 38, .alignment = Engine::TextAnchor::MiddleLeft})
            .SelfRef<Engine::Text>();
    auto& progress = Kit::UiNode(rt, "QuestProgress", &strip, kRects.progress);
    ui.giveQuest_per = Kit::AddLabel(progress, {.fontSize = 34,
                                                .color = kProgressColor,
                                                .alignment = Engine::TextAnchor::MiddleLeft})
                           .SelfRef<Engine::Text>();
    auto& rewardIcon = Kit::UiNode(rt, "QuestRewardIcon", &strip, kRects.rewardIcon);
    // Left without a sprite, since the picture depends on the drawn reward; QuestUi sets it when a
    // quest is given, and replaces the "+1" below as well.
    ui.rewardIcon = Kit::AddImage(rewardIcon, {}).SelfRef<Engine::Image>();
    auto& reward = Kit::UiNode(rt, "QuestRewardTxt", &strip, kRects.rewardTxt);
    ui.questSuccess_Reward =
        Kit::AddLabel(reward, {.text = "+1", .fontSize = 34}).SelfRef<Engine::Text>();

    auto& claim = Kit::UiNode(rt, "QuestClaimBtn", &strip, kRects.claimBtn);
    auto& button =
        Kit::AddButton(claim, {.sprite = "ui/BtnGreen", .type = Engine::Image::Type::Sliced});
    // The click handler holds a checked reference instead of the component itself, so a click
    // after the component is gone does nothing.
    Engine::Ref<QuestUi> ref = ui.SelfRef<QuestUi>();
    button.onClick.Add([ref] {
        if (auto* q = ref.Get()) q->GiveReward();
    });
    ui.claimBtn = claim.SelfRef();
    Kit::AddLabel(Kit::UiNode(rt, "ClaimTxt", &claim, kRects.claimTxt),
                  {.text = "Claim", .fontSize = 36});
    // The grey look lies over the green one until the quest is complete.
    auto& grey = Kit::UiFill(rt, "GrayScale", &claim);
    Kit::AddImage(
        grey,
        {.sprite = "ui/BtnGrey", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    // The cover hides the green button's label, so it carries the same word in a paler colour.
    Kit::AddLabel(Kit::UiNode(rt, "ClaimTxt", &grey, kRects.claimTxt),
                  {.text = "Claim", .fontSize = 36, .color = Engine::Color(0.86f, 0.88f, 0.9f, 1)});
    ui.grayScale = grey.SelfRef();

    // As a child of the claim button, the hand takes part in the button's pulse in addition to its
    // own.
    auto& hand = Kit::UiNode(rt, "QuestHand", &claim, kRects.hand);
    Kit::AddImage(hand, {.sprite = "ui/HandPointer"});
    // Hidden until QuestUi shows it for the first quest ever completed.
    hand.SetActive(false);
    ui.handClick = hand.SelfRef();
}

void RegisterQuestRewardAnimTemplate(Engine::Runtime& rt) {
    // The template outlasts a single battle scene, so a later one finds it registered and leaves
    // it alone.
    if (rt.HasTemplate(kQuestRewardAnimTemplate)) return;
    rt.RegisterTemplate(kQuestRewardAnimTemplate, [](Engine::GameObject& root) {
        root.SetLayer(Engine::kUiLayer);
        Kit::AddRect(root, kRects.flight);
        auto& anim = root.AddComponent<GiveQuestRewardAnim>();
        anim.icon = Kit::AddImage(root, {}).SelfRef<Engine::Image>();
        // This runs for each icon created, not at registration, so the lookup finds the strip
        // present at that moment. Renaming that strip node would leave the flight without its
        // starting icon.
        if (auto* start = root.runtime().Find("QuestRewardIcon"))
            anim.questRewardIcon = start->SelfRef();
    });
}

}  // namespace Ostmere
