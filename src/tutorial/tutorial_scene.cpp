#include "tutorial/tutorial_scene.h"

#include "core/scene_kit/scene_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "tutorial/tutorial_manager.h"
#include "ui/event_observer.h"
#include "ui/game_play_ui_controller.h"
#include "ui/reward_offers.h"
#include "ui/ui_space.h"

namespace Ostmere {

namespace {

using Engine::Vec2;
using Kit::RectDef;

// The hand's pivot is its fingertip, so its position is the point it presses.
constexpr RectDef kHand{.size = {150, 190}, .pivot = {62.0f / 150, 1 - 16.0f / 190}};
constexpr RectDef kMaskHand{.size = {120, 152}, .pivot = {62.0f / 150, 1 - 16.0f / 190}};
constexpr RectDef kBuyRing{.size = {420, 210}};
// Where the overlay's own hand rests, from the bench turret the last step drags: in the margin to
// its left, pushing it towards the board. Below the pair it sat on an empty slot and read as a
// second tapping hand; to the right it would cross the swiping hand's path.
constexpr Vec2 kMaskHandOffset{-150, 0};

// The buttons that wait out of sight during the merge lesson.
constexpr const char* kHiddenDuringMerge[] = {
    "SettingBtn",        "ShopBtn",          "MonsterDictionaryBtn",
    "SellBtn",           "SkillButton_Boom", "SkillButton_Freeze",
    "SkillButton_Boost",
};

Engine::Ref<Engine::RectTransform> RectNamed(Engine::Runtime& rt, const char* name) {
    auto* obj = rt.Find(name);
    return obj ? Engine::RectOf(*obj).SelfRef<Engine::RectTransform>()
               : Engine::Ref<Engine::RectTransform>();
}

Engine::Ref<Engine::RectTransform> RectRef(Engine::GameObject& obj) {
    return Engine::RectOf(obj).SelfRef<Engine::RectTransform>();
}

}  // namespace

void TutorialOverlay::PlaceAnchors() {
    auto& ui = controller;
    auto* a = ui.merge1.Get();
    auto* b = ui.merge2.Get();
    if (auto* mid = ui.followMerge.Get(); mid && a && b) {
        const Engine::Vec3 pa = a->transform().position(), pb = b->transform().position();
        mid->transform().SetPosition((pa + pb) * 0.5f);
        if (auto* hand = ui.maskHand.Get())
            hand->transform().SetPosition(pa +
                                          Engine::Vec3{kMaskHandOffset.x, kMaskHandOffset.y, 0});
    }
    if (auto* bar = ui.followHealthBar.Get(); bar && healthBar)
        bar->transform().SetPosition(UiSpace::WorldToCanvas(healthBar->transform().position()));
}

void BuildTutorial(Engine::Runtime& rt) {
    auto* hud = GamePlayUIController::Instance();
    if (!hud || !hud->tutorialSlot) return;
    auto& root = Kit::UiFill(rt, "TutorialOverlay", hud->tutorialSlot.Get());
    root.AddComponent<Engine::CanvasGroup>();
    auto& overlay = root.AddComponent<TutorialOverlay>();
    auto& ui = overlay.controller;
    ui.uiCanvas = RectRef(root);

    // The dark layer and its holes; the pointer passes only through the holes.
    auto& holder = Kit::UiFill(rt, "MaskHolder", &root);
    auto& cut = holder.AddComponent<Engine::CutoutMask>();
    for (int i = 0; i < 2; ++i) {
        auto& hole = Kit::UiNode(rt, i == 0 ? "Hole0" : "Hole1", &holder, {});
        cut.AddHole(Engine::RectOf(hole));
        ui.unmaskRects.push_back(RectRef(hole));
    }
    auto& maskHand = Kit::UiNode(rt, "MaskHand", &holder, kMaskHand);
    Kit::AddImage(maskHand, {.sprite = "tutorial/DragHint"});
    maskHand.SetActive(false);
    ui.maskHand = RectRef(maskHand);
    ui.maskHolder = RectRef(holder);
    holder.SetActive(false);

    // The ring that pops up round the buy button before the darkness closes in on it.
    auto& ring = Kit::UiNode(rt, "FollowBuyBtn", &root, kBuyRing);
    Kit::AddImage(ring, {.sprite = "tutorial/SpotRing", .preserveAspect = false});
    ring.SetActive(false);
    ui.followBuyBtn = RectRef(ring);

    // Anchors between or over things that are not interface elements of their own.
    auto& followMerge = Kit::UiNode(rt, "FollowMerge", &root, {});
    ui.followMerge = RectRef(followMerge);
    auto& followBar = Kit::UiNode(rt, "FollowHealthBar", &root, {});
    ui.followHealthBar = RectRef(followBar);
    overlay.healthBar = rt.Find("BaseHealthBar") ? rt.Find("BaseHealthBar")->SelfRef()
                                                 : Engine::Ref<Engine::GameObject>();

    auto& hand = Kit::UiNode(rt, "TutorialHand", &root, kHand);
    Kit::AddImage(hand, {.sprite = "ui/HandPointer"});
    hand.SetActive(false);
    ui.handRect = RectRef(hand);

    ui.buyBtn = RectNamed(rt, "BuyBtn");
    ui.merge1 = RectNamed(rt, "BenchSlot0");
    ui.merge2 = RectNamed(rt, "BenchSlot1");
    ui.followUpgradeBtn = ui.upgradeBtn = RectNamed(rt, "UpgradeBtn");
    ui.followBoxBtn = RectNamed(rt, "BoxBtn");
    ui.attackGrid = RectNamed(rt, "Bench");
    if (auto* speedUp = dynamic_cast<SuperAutoSpawnUIHandler*>(
            hud->eventObserver.superAutoSpawnUIHandler.Get()))
        ui.followClaimBtn = speedUp->claimBtn;
    for (const char* name : kHiddenDuringMerge)
        if (auto* obj = rt.Find(name)) ui.hidenObjs.push_back(obj->SelfRef());

    auto& managerObj = rt.CreateObject("TutorialManager");
    auto& tm = managerObj.AddComponent<TutorialManager>();
    tm.followBuyBtnSize = {420, 210};
    tm.followMergeSize = {440, 190};
    tm.followGridSize = {620, 230};
    tm.followUpgradeBtnSize = {240, 270};
    tm.followHealthBarSize = {620, 110};
    tm.followBoxBtnSize = {250, 250};
    tm.followClaimSize = {600, 200};
}

}  // namespace Ostmere
