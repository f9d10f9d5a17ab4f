/*
 * Runs three lessons over the frozen battle: merging turrets, upgrading the base and the
 * auto-spawn box. `lesson_` holds the running one; `Enter` sets the tutorial state and time scale
 * 0. Other parts of the game report the player's actions through link tables, which raise this
 * class's events, and the connected handlers move to the next step or end the lesson. A step
 * points the hand, opens holes in the dark overlay and notes both in `pointing_` for the state
 * report. `Start` has to find the overlay and the player record before a step can use them.
 */
#include "tutorial/tutorial_manager.h"

#include <fmt/format.h>

#include "board/match_manager.h"
#include "combat/army_base_manager.h"
#include "combat/battle_flags.h"
#include "combat/combat_links.h"
#include "core/game_manager/game_manager.h"
#include "core/service_links.h"
#include "core/utility/log_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "tutorial/tutorial_scene.h"
#include "tutorial/tutorial_ui_controller.h"
#include "ui/game_play_ui_controller.h"
#include "ui/offer_panel.h"
#include "ui/privacy_policy_ui.h"
#include "ui/ui_handler.h"
#include "ui/ui_space.h"

namespace Ostmere {

namespace {

using Engine::Ease;
using Engine::Vec3;

constexpr float kLessonFadeSeconds = 0.5f;  // a hole opening onto its control
constexpr float kCloseInSeconds = 0.8f;     // the darkness closing in from the whole screen

GameManager* Gm() {
    return GameManager::Instance();
}

// Does nothing without a game manager.
void SetState(GameStates state) {
    if (auto* gm = Gm()) gm->currentGameState = state;
}

// The battle goes on at the lesson's end. A panel opened during the lesson saved the lesson's 0 and
// would give it back when it closes, freezing the battle for good; it gives back 1 instead.
void ReleaseTimeScale(Engine::Runtime& rt) {
    rt.time().SetTimeScale(1);
    for (UiHandler* panel : UiHandler::OpenPanels(rt))
        panel->currentTimeScale = 1;
}

// A missing anchor gives an empty name, which then stands in the report as the target.
std::string NameOf(const Engine::Ref<Engine::RectTransform>& anchor) {
    auto* a = anchor.Get();
    return a ? a->gameObject().name() : std::string();
}

// `{:g}` drops trailing zeros and z is left out: (2, 0.5, 0) becomes "@2,0.5".
std::string WorldToken(Vec3 world) {
    return fmt::format("@{:g},{:g}", world.x, world.y);
}

// Null for `None`, which the report writes as a JSON null. With no `default`, a compiler can warn
// when a new lesson lacks its case.
const char* LessonName(TutorialManager::Lesson lesson) {
    switch (lesson) {
        case TutorialManager::Lesson::Merge:
            return "merge";
        case TutorialManager::Lesson::UpgradeBase:
            return "upgradeBase";
        case TutorialManager::Lesson::AutoSpawn:
            return "autoSpawn";
        case TutorialManager::Lesson::None:
            break;
    }
    return nullptr;
}

}  // namespace

// ---- lifecycle ----

void TutorialManager::OnSingletonAwake() {
    ConnectLinks();
    // The callback reads the live state each time a report is made. It captures `this`, so
    // `OnDestroy` has to remove it through `report_`.
    report_ = runtime().Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
        auto* gm = Gm();
        out["tutorialStep"] = gm ? gm->m_PlayerData.tutorialStep : 0;
        nlohmann::json t;
        const char* name = LessonName(lesson_);
        t["lesson"] = name ? nlohmann::json(name) : nlohmann::json();
        auto* ui = tutorial_UiController;
        auto* hand = ui ? ui->handRect.Get() : nullptr;
        if (hand && hand->gameObject().activeInHierarchy()) {
            const Vec3 p = hand->transform().position();
            nlohmann::json h = {{"pos", {p.x, p.y}}, {"motion", pointing_.motion}};
            // Only the fields of the current gesture are written: a tap has one target, a swipe a
            // start and an end.
            if (pointing_.motion == "tap") h["at"] = pointing_.tap;
            if (pointing_.motion == "swipe") {
                h["from"] = pointing_.from;
                h["to"] = pointing_.to;
            }
            t["hand"] = std::move(h);
        } else {
            t["hand"] = nullptr;
        }
        nlohmann::json holes = nlohmann::json::array();
        auto* holder = ui ? ui->maskHolder.Get() : nullptr;
        // Holes count only while the darkness is really on screen; while an offer panel has pushed
        // the overlay aside the list stays empty.
        if (holder && holder->gameObject().activeInHierarchy() && !coveredByPanel_) {
            for (std::size_t i = 0; i < ui->unmaskRects.size(); ++i) {
                auto* hole = ui->unmaskRects[i].Get();
                if (!hole) continue;
                const Engine::Vec2 size = hole->sizeDelta();
                // A hole without area is closed and is left out. "index" keeps the slot number, so
                // with slot 0 closed and slot 1 open the single entry has index 1.
                if (size.x <= 0 || size.y <= 0) continue;
                const Vec3 c = hole->transform().position();
                holes.push_back({{"index", i},
                                 {"on", i < pointing_.holes.size() ? pointing_.holes[i] : ""},
                                 {"rect", {c.x, c.y, size.x, size.y}}});
            }
        }
        t["holes"] = std::move(holes);
        out["tutorial"] = std::move(t);
    });
}

void TutorialManager::Start() {
    // If the HUD, its slot or the overlay is missing, the controller is not set; the steps check
    // for that before they draw.
    if (auto* hud = GamePlayUIController::Instance())
        if (auto* slot = hud->tutorialSlot.Get())
            if (auto* overlay = slot->GetComponentInChildren<TutorialOverlay>(true)) {
                // Has to come before `StartTutorial` below, whose steps read the positions of the
                // anchors.
                overlay->PlaceAnchors();
                tutorial_UiController = &overlay->controller;
            }
    auto* gm = Gm();
    if (!gm) return;
    userData = &gm->m_PlayerData;
    // The merge lesson belongs to wave index 0 of game index 1 and runs until it has been
    // completed once. A lesson left halfway is taken up again at the saved `tutorialStep`.
    if (!userData->successTutorial && userData->waveIndex == 0 && userData->gameIndex == 1)
        StartTutorial();
}

void TutorialManager::Update() {
    // The battle stays frozen for the whole lesson, whatever closed over it meanwhile: the maker's
    // dialogs (the connection notice of an offline start) give back time scale 1 as they close.
    if (lesson_ != Lesson::None && runtime().time().timeScale() != 0)
        runtime().time().SetTimeScale(0);
    // The upgrade lesson's button may open its offer panel (money short); the overlay, drawn over
    // every panel, stands aside while one is open so the offer can be answered.
    const bool cover = lesson_ == Lesson::UpgradeBase && !UiHandler::OpenPanels(runtime()).empty();
    // The overlay is touched only when the answer changes. When the lesson ends `cover` turns
    // false, so the next update makes the overlay visible and tappable again.
    if (cover == coveredByPanel_) return;
    coveredByPanel_ = cover;
    auto* ui = tutorial_UiController;
    auto* holder = ui ? ui->uiCanvas.Get() : nullptr;
    auto* group = holder ? holder->gameObject().GetComponent<Engine::CanvasGroup>() : nullptr;
    if (!group) return;
    // Both are needed: alpha 0 alone would hide the overlay but still let it catch the taps meant
    // for the offer.
    group->alpha = cover ? 0.0f : 1.0f;
    group->blocksRaycasts = !cover;
}

// True only when the hand is visible and a gesture has been recorded. During the opening waits of
// a lesson it is false, because `motion` is set after them.
bool TutorialManager::WaitsForPlayer() const {
    if (lesson_ == Lesson::None || coveredByPanel_ || pointing_.motion.empty()) return false;
    auto* hand = tutorial_UiController ? tutorial_UiController->handRect.Get() : nullptr;
    return hand && hand->gameObject().activeInHierarchy();
}

// True for a point in the dark area outside the holes. Without a running lesson, a visible mask or
// a cutout component nothing counts as covered, so the controls stay usable.
bool TutorialManager::Covers(Engine::Vec2 screenPoint) const {
    if (lesson_ == Lesson::None || coveredByPanel_) return false;
    auto* holder = tutorial_UiController ? tutorial_UiController->maskHolder.Get() : nullptr;
    if (!holder || !holder->gameObject().activeInHierarchy()) return false;
    auto* cut = holder->gameObject().GetComponent<Engine::CutoutMask>();
    return cut && !cut->InsideHole(screenPoint);
}

void TutorialManager::OnDestroy() {
    // A duplicate that is destroyed must not empty the links that the registered instance still
    // serves.
    if (!IsRegisteredInstance()) return;
    // A scene left in the middle of a lesson: the next scene starts it again where it belongs,
    // and its controls must not stay locked meanwhile.
    if (lesson_ != Lesson::None) SetState(GameStates::Normal);
    // The callback holds a bare `this` and would otherwise be called on a destroyed object.
    if (report_) runtime().Get<Engine::StateReport>().Remove(report_);
    DisconnectLinks();
}

// The callbacks look up `Instance()` at the time of the call instead of capturing `this`, so a
// late call without a manager does nothing.
void TutorialManager::ConnectLinks() {
    BoardLinks::Current().tutorial = [](TutorialSignal signal) {
        auto* tm = Instance();
        if (!tm) return;
        // Each signal is only passed on as an event. Whether it moves a lesson depends on the
        // handlers connected at that moment, so once `SubtractAction` has run, a merge signal no
        // longer starts a step here.
        switch (signal) {
            case TutorialSignal::Tutorial_BuyTowerSuccess:
                tm->Tutorial_BuyTowerSuccess.Raise();
                break;
            case TutorialSignal::Tutorial_MergeUiSuccess:
                tm->Tutorial_MergeUiSuccess.Raise();
                break;
            case TutorialSignal::Tutorial_MergeSuccess:
                tm->Tutorial_MergeSuccess.Raise();
                break;
            case TutorialSignal::Tutorial_ToAttackGridSuccess:
                tm->Tutorial_ToAttackGridSuccess.Raise();
                break;
            case TutorialSignal::Tutorial_ClickBtnSuccess:
                tm->Tutorial_ClickBtnSuccess.Raise();
                break;
        }
    };
    BoardLinks::Current().lessonCovers = [](Engine::Vec2 screenPoint) {
        auto* tm = Instance();
        return tm && tm->Covers(screenPoint);
    };
    auto& combat = CombatLinks::Current();
    combat.startAutoSpawnTutorial = [] {
        if (auto* tm = Instance()) tm->Start_AutoSpawnTutorial();
    };
    combat.tutorialUpgradeBase = [] {
        if (auto* tm = Instance()) tm->Tutorial_UpgradeBase();
    };
    combat.tutorialSuccessUpgradeBase = [] {
        if (auto* tm = Instance()) tm->Tutorial_SuccessUpgradeBase.Raise();
    };
    OfferLinks::Current().tutorial_ClickClaimSuccess = [] {
        if (auto* tm = Instance()) tm->Tutorial_ClickClaimSuccess.Raise();
    };
    // True for the merge lesson alone, from `Enter` to `Leave`. That includes the wait for
    // `isAgree` in `BuyTowerStep`, when the time scale is already 0.
    PrivacyPolicyLinks::Current().lessonTakesTimeScale = [] {
        auto* tm = Instance();
        return tm && tm->lesson_ == Lesson::Merge;
    };
}

// Empties the same slots that `ConnectLinks` fills; a link added there needs its line here too.
void TutorialManager::DisconnectLinks() {
    BoardLinks::Current().tutorial = {};
    BoardLinks::Current().lessonCovers = {};
    auto& combat = CombatLinks::Current();
    combat.startAutoSpawnTutorial = {};
    combat.tutorialUpgradeBase = {};
    combat.tutorialSuccessUpgradeBase = {};
    OfferLinks::Current().tutorial_ClickClaimSuccess = {};
    PrivacyPolicyLinks::Current().lessonTakesTimeScale = {};
}

// ---- shared pieces ----

void TutorialManager::Enter(Lesson lesson) {
    lesson_ = lesson;
    SetState(GameStates::Tutorial);
    runtime().time().SetTimeScale(0);
}

// Clears the lesson but leaves the time scale and the overlay to the caller. It has to come with
// `ReleaseTimeScale`: while `lesson_` is set, `Update` would freeze the battle again.
void TutorialManager::Leave() {
    lesson_ = Lesson::None;
    SetState(GameStates::Normal);
    ClearPointing();
    // Stops a step that is still waiting, which would otherwise bring the hand back after the
    // lesson's end.
    StopRoutine(lessonRoutine_);
}

void TutorialManager::ShowHand() {
    if (auto* ui = tutorial_UiController) ui->ShowHand(true);
}

// Moves one hole of the mask to `pos` over `seconds` and notes what it shows. `fromNothing` false
// is used for a lesson's first hole, where the darkness closes in from the whole screen; later
// steps pass true and open the hole afresh.
void TutorialManager::OpenHole(int hole, Vec3 pos, Engine::Vec2 size, float seconds,
                               bool fromNothing, const std::string& target) {
    auto* ui = tutorial_UiController;
    if (!ui) return;
    ui->ShowUnmask(hole, fromNothing);
    ui->MaskFollow(pos, size, seconds, hole, Ease::InOutSine);
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (hole >= 0 && static_cast<std::size_t>(hole) < pointing_.holes.size())
        pointing_.holes[static_cast<std::size_t>(hole)] = target;
}

// Also empties `motion`, so `WaitsForPlayer` answers false from here on.
void TutorialManager::ClearPointing() {
    pointing_ = {};
}

// Turns the base's world position into canvas coordinates, the space in which the hand and holes
// are placed. Without a base the world origin stands in.
Vec3 TutorialManager::BaseUiPos() const {
    auto* base = ArmyBaseManager::Instance();
    return UiSpace::WorldToCanvas(base ? base->transform().position() : Vec3{0, 0, 0});
}

// One board cell to the left of the base: the first of the two board turrets of a new record.
Vec3 TutorialManager::LeftOfBaseUiPos() const {
    auto* base = ArmyBaseManager::Instance();
    Vec3 p = base ? base->transform().position() : Vec3{0, 0, 0};
    return UiSpace::WorldToCanvas({p.x - 1, p.y, p.z});
}

std::string TutorialManager::BaseToken() const {
    auto* base = ArmyBaseManager::Instance();
    return WorldToken(base ? base->transform().position() : Vec3{0, 0, 0});
}

// Names the same cell as `LeftOfBaseUiPos`, in world units: with the base at (0, 0) it is "@-1,0".
// Change the two together, or the report will no longer match the hand.
std::string TutorialManager::LeftOfBaseToken() const {
    auto* base = ArmyBaseManager::Instance();
    Vec3 p = base ? base->transform().position() : Vec3{0, 0, 0};
    return WorldToken({p.x - 1, p.y, p.z});
}

// ---- the merge lesson ----

void TutorialManager::StartTutorial() {
    Enter(Lesson::Merge);
    if (auto* ui = tutorial_UiController) ui->HidenSomeButton(true);
    // Connected before the first step is shown, so that the player's action finds its handler.
    AddAction();
    switch (userData ? userData->tutorialStep : 0) {
        case 1:
            lessonRoutine_ = StartRoutine(BuyTowerStep());
            break;
        case 2:
            ShowHand();
            MergeUiStep();
            break;
        case 3:
            // `MergeStep` and `ToAttackGrid` do not show the hand themselves; in a normal run an
            // earlier step has done it. A lesson resumed here has to show it first.
            ShowHand();
            MergeStep();
            break;
        case 4:
            ShowHand();
            ToAttackGrid();
            break;
        default:
            break;
    }
}

// Chains the lesson: the signal that ends one step starts the next, from buying through the merge
// in the panel and the merge on the board to the move onto the attack grid.
void TutorialManager::AddAction() {
    merge_[0] = Tutorial_BuyTowerSuccess.Connect([this] { MergeUiStep(); });
    merge_[1] = Tutorial_MergeUiSuccess.Connect([this] { MergeStep(); });
    merge_[2] = Tutorial_MergeSuccess.Connect([this] { ToAttackGrid(); });
    merge_[3] = Tutorial_ToAttackGridSuccess.Connect([this] { EndTutorial(); });
}

// `EndTutorial` calls this from the handler of `merge_[3]`, so that connection is dropped while
// its own event is being raised.
void TutorialManager::SubtractAction() {
    for (auto& c : merge_)
        c.Disconnect();
}

Engine::Routine TutorialManager::BuyTowerStep() {
    ServiceCalls::HideBanner();
    auto* ui = tutorial_UiController;
    if (!ui) co_return;
    Engine::RectTransform* ring = ui->followBuyBtn.Get();
    if (ring) {
        ring->transform().SetPosition(Tutorial_UiController::PositionOf(ui->buyBtn));
        // Scale 0 keeps the ring invisible until the tween below lets it grow.
        ring->transform().SetLocalScale({0, 0, 0});
        ring->gameObject().SetActive(true);
    }
    // Holds the step until the record's `isAgree` is set. Without a record it goes on waiting.
    co_await Engine::WaitUntil([this] { return userData && userData->isAgree; });
    if (ring) {
        // The tween may finish after this manager is gone, so its callback holds a `Ref` and
        // checks it.
        Engine::Ref<TutorialManager> self = SelfRef<TutorialManager>();
        // `SetUpdate(true)` lets the ring grow although the lesson holds the time scale at 0. The
        // hole opens only when the ring has its full size.
        Engine::DOScale(ring->transform(), 1, 0.4f)
            .SetEase(Ease::InCirc)
            .SetUpdate(true)
            .OnComplete([self] {
                auto* tm = self.Get();
                if (!tm || !tm->tutorial_UiController) return;
                tm->OpenHole(
                    0, Tutorial_UiController::PositionOf(tm->tutorial_UiController->followBuyBtn),
                    tm->followBuyBtnSize, kCloseInSeconds, false,
                    NameOf(tm->tutorial_UiController->buyBtn));
            });
    }
    // 0.4 s for the ring plus 0.8 s for the closing darkness: the hand appears just as the hole
    // has settled on the button. It is real time, because scaled time stands still.
    co_await Engine::WaitRealtime(1.2f);
    ShowHand();
    ui->HandClick(Tutorial_UiController::PositionOf(ui->buyBtn));
    pointing_.motion = "tap";
    pointing_.tap = NameOf(ui->buyBtn);
}

void TutorialManager::MergeUiStep() {
    // The player may buy during the waits of `BuyTowerStep`. Left running, it would later point
    // the hand back at the buy button.
    StopRoutine(lessonRoutine_);
    auto* ui = tutorial_UiController;
    // Written before the overlay check, so the progress counts even when there is nothing to draw
    // on.
    if (userData) userData->tutorialStep = 2;
    if (!ui) return;
    if (auto* ring = ui->followBuyBtn.Get()) {
        // Killed before the ring is hidden, or its completion would move hole 0 back to the buy
        // button.
        Engine::DOKill(ring->transform());
        ring->gameObject().SetActive(false);
    }
    // Needed when the purchase came before `BuyTowerStep` had shown the hand.
    ShowHand();
    OpenHole(0, Tutorial_UiController::PositionOf(ui->followMerge), followMergeSize,
             kLessonFadeSeconds, true, NameOf(ui->followMerge));
    // The hand drags from the second merge slot to the first; `pointing_` below records the same
    // direction.
    ui->HandSwipe(Tutorial_UiController::PositionOf(ui->merge2),
                  Tutorial_UiController::PositionOf(ui->merge1), 0.9f);
    pointing_.motion = "swipe";
    pointing_.from = NameOf(ui->merge2);
    pointing_.to = NameOf(ui->merge1);
}

void TutorialManager::MergeStep() {
    auto* ui = tutorial_UiController;
    if (userData) userData->tutorialStep = 3;
    if (!ui) return;
    // Hole 0 is used again, now around the base, so the merge panel goes dark while the board
    // opens.
    OpenHole(0, BaseUiPos(), followGridSize, kLessonFadeSeconds, true, "Board");
    ui->HandSwipe(LeftOfBaseUiPos(), BaseUiPos(), 1.5f);
    pointing_.motion = "swipe";
    pointing_.from = LeftOfBaseToken();
    pointing_.to = BaseToken();
}

void TutorialManager::ToAttackGrid() {
    auto* ui = tutorial_UiController;
    if (userData) userData->tutorialStep = 4;
    if (!ui) return;
    // This swipe starts in the merge panel and ends on the board, so both places need a hole: slot
    // 0 for the board, slot 1 for the panel.
    ui->HandSwipe(Tutorial_UiController::PositionOf(ui->merge1), BaseUiPos(), 2.0f);
    OpenHole(0, BaseUiPos(), followGridSize, kLessonFadeSeconds, true, "Board");
    OpenHole(1, Tutorial_UiController::PositionOf(ui->followMerge), followMergeSize,
             kLessonFadeSeconds, true, NameOf(ui->followMerge));
    ui->ShowMaskHand(true);
    pointing_.motion = "swipe";
    pointing_.from = NameOf(ui->merge1);
    pointing_.to = BaseToken();
}

void TutorialManager::EndTutorial() {
    if (userData) {
        userData->tutorialStep = 5;
        // Keeps `Start` from beginning the merge lesson again.
        userData->successTutorial = true;
    }
    Leave();
    if (auto* ui = tutorial_UiController) {
        ui->HidenSomeButton(false);
        ui->ShowHand(false);
        ui->TurnOffMask();
        // Undoes the `ShowMaskHand(true)` of `ToAttackGrid`.
        ui->ShowMaskHand(false);
    }
    ReleaseTimeScale(runtime());
    SubtractAction();
    ServiceCalls::SendNormalEvent("Completed_merge_tutorial",
                                  {{"Merge_Tutorial", std::string("Success")}});
    ServiceCalls::ShowBanner();
}

// ---- the base-upgrade lesson ----

void TutorialManager::Tutorial_UpgradeBase() {
    if (lesson_ != Lesson::None) {
        LogUtils::Log("TutorialManager: the base-upgrade lesson waits, another lesson runs");
        return;
    }
    // The handle is kept so that `Leave` can stop the routine during its opening wait.
    lessonRoutine_ = StartRoutine(UpgradeBaseRoutine());
}

Engine::Routine TutorialManager::UpgradeBaseRoutine() {
    ServiceCalls::HideBanner();
    // Both events go out before `Enter`, so their listeners run before this lesson sets its state
    // and freezes time.
    Tutorial_StartUpgradeBase.Raise();
    OfferLinks::Current().tutorial_StartUpgradeBase.Raise();
    Enter(Lesson::UpgradeBase);
    // Connected before the wait, so an upgrade within the first half second still ends the lesson.
    upgrade_ = Tutorial_SuccessUpgradeBase.Connect([this] { SuccessUpgradeTutorial(); });
    // Real time again: the lesson has just set the time scale to 0.
    co_await Engine::WaitRealtime(0.5f);
    // Lost in the same blow, or nothing to press that could upgrade the base: a lesson that
    // waited here would hold the battle for good.
    if (BattleFlags::MatchEnded() || !CanUpgradeBase()) {
        LeaveUpgradeTutorial();
        co_return;
    }
    auto* ui = tutorial_UiController;
    if (!ui) co_return;
    ShowHand();
    ui->HandClick(Tutorial_UiController::PositionOf(ui->followUpgradeBtn));
    pointing_.motion = "tap";
    pointing_.tap = NameOf(ui->followUpgradeBtn);
    OpenHole(0, Tutorial_UiController::PositionOf(ui->followUpgradeBtn), followUpgradeBtnSize,
             kLessonFadeSeconds, true, NameOf(ui->followUpgradeBtn));
    // The health bar gets a hole of its own to stay visible beside the button, while the hand
    // points at the button alone.
    OpenHole(1, Tutorial_UiController::PositionOf(ui->followHealthBar), followHealthBarSize,
             kLessonFadeSeconds, true, NameOf(ui->followHealthBar));
}

// Runs as the handler of `upgrade_`. `Leave` comes first and also stops `UpgradeBaseRoutine`,
// which may still be in its half-second wait.
void TutorialManager::SuccessUpgradeTutorial() {
    Leave();
    ReleaseTimeScale(runtime());
    if (auto* ui = tutorial_UiController) ui->ShowHand(false);
    if (userData) userData->successUpgradeBaseTutorial = true;
    if (auto* ui = tutorial_UiController) ui->TurnOffMask();
    upgrade_.Disconnect();
    ServiceCalls::SendNormalEvent("Pass_tutorial", {{"UpgradeBase", std::string("Success")}});
    ServiceCalls::ShowBanner();
}

// Paying for the next level, or a rewarded ad for it through the offer the button opens.
bool TutorialManager::CanUpgradeBase() {
    auto* base = ArmyBaseManager::Instance();
    auto* gm = Gm();
    if (!base || !gm || !base->HasNextLevel()) return false;
    return gm->PlayerMoney() >= base->GetUpgradePrice() || ServiceCalls::RewardAdsReady();
}

// The blow that started the lesson also lost the wave: the lose card comes and reloads the battle,
// so the lesson steps aside without its flag and starts again at the next such blow. The battle
// gets back the time scale the lost wave has without a lesson; the card pauses it when it opens.
void TutorialManager::LeaveUpgradeTutorial() {
    // Does by hand what `Leave` does, except for stopping the routine: this runs inside
    // `UpgradeBaseRoutine`, which returns by itself right after.
    lesson_ = Lesson::None;
    SetState(GameStates::Normal);
    ClearPointing();
    upgrade_.Disconnect();
    // With a panel open the time scale is left alone, so a battle paused by that panel is not set
    // running behind it.
    if (UiHandler::OpenPanels(runtime()).empty()) runtime().time().SetTimeScale(1);
    if (auto* ui = tutorial_UiController) {
        ui->ShowHand(false);
        ui->TurnOffMask();
    }
    ServiceCalls::ShowBanner();
}

// ---- the auto-spawn lesson ----

void TutorialManager::Start_AutoSpawnTutorial() {
    if (lesson_ != Lesson::None) {
        LogUtils::Log("TutorialManager: the auto-spawn lesson waits, another lesson runs");
        return;
    }
    Enter(Lesson::AutoSpawn);
    AddAction_AutoSpawn();
    ClickBtnStep();
}

// Two signals drive this lesson: the tap on the box button leads to the claim step, and the claim
// ends it.
void TutorialManager::AddAction_AutoSpawn() {
    autoSpawn_[0] = Tutorial_ClickBtnSuccess.Connect([this] { ShowAutoSpawnPopupStep(); });
    autoSpawn_[1] = Tutorial_ClickClaimSuccess.Connect([this] { End_AutoSpawnTutorial(); });
}

void TutorialManager::SubtractAction_AutoSpawn() {
    for (auto& c : autoSpawn_)
        c.Disconnect();
}

void TutorialManager::ClickBtnStep() {
    auto* ui = tutorial_UiController;
    if (!ui) return;
    ShowHand();
    ui->HandClick(Tutorial_UiController::PositionOf(ui->followBoxBtn));
    pointing_.motion = "tap";
    pointing_.tap = NameOf(ui->followBoxBtn);
    // The first hole of this lesson, so the darkness closes in over 0.8 s instead of the hole
    // opening from nothing.
    OpenHole(0, Tutorial_UiController::PositionOf(ui->followBoxBtn), followBoxBtnSize,
             kCloseInSeconds, false, NameOf(ui->followBoxBtn));
}

void TutorialManager::ShowAutoSpawnPopupStep() {
    auto* ui = tutorial_UiController;
    if (!ui) return;
    // The hand is already visible from `ClickBtnStep` and only needs a new target.
    ui->HandClick(Tutorial_UiController::PositionOf(ui->followClaimBtn));
    pointing_.motion = "tap";
    pointing_.tap = NameOf(ui->followClaimBtn);
    OpenHole(0, Tutorial_UiController::PositionOf(ui->followClaimBtn), followClaimSize,
             kLessonFadeSeconds, true, NameOf(ui->followClaimBtn));
}

// Follows the order of the other endings: first `Leave`, then the time scale. The banner is not
// touched, because this lesson does not hide it.
void TutorialManager::End_AutoSpawnTutorial() {
    Leave();
    if (userData) userData->successAutoSpawnTutorial = true;
    if (auto* ui = tutorial_UiController) {
        ui->ShowHand(false);
        ui->TurnOffMask();
    }
    ReleaseTimeScale(runtime());
    // Called from the handler of `autoSpawn_[1]`. Afterwards a tap on the box button or a claim no
    // longer moves the overlay.
    SubtractAction_AutoSpawn();
}

}  // namespace Ostmere
