/*
 * Runs the bench: it restores turrets from the record, creates and destroys them, and turns a
 * press, drag and release into a move, swap, merge, sale or drop on the board. OnPointerDown
 * stores the slot and turret in oldBase and towerRect, OnDrag moves that turret, and PointerUp
 * settles it and clears both. Bench merges finish later, through entries in pending_. Changes to
 * currentTowerUis are copied to the record at the end of a frame, so the record trails what is on
 * screen.
 */
#include "board/merge_ui_handler.h"

#include <algorithm>

#include "board/board_links.h"
#include "board/match_manager.h"
#include "board/merge_pop.h"
#include "board/merge_rule.h"
#include "board/sell_btn.h"
#include "board/tower_creater.h"
#include "board/tower_ui.h"
#include "combat/enemy_controller.h"
#include "combat/tower_controller.h"
#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/utility/log_utils.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace Ostmere {

namespace {

// The bench merge's two flying turrets start this far either side of the slot: half a unit of
// the battle camera (192 canvas pixels a unit).
constexpr float kMergeOffset = 0.5f * GameConfig::kReferenceCanvas.y / 10.0f;

// Without a GameManager this is false, so the lesson limits do not apply.
bool InTutorial() {
    auto* gm = GameManager::Instance();
    return gm && gm->currentGameState == GameStates::Tutorial;
}
int TutorialStep() {
    auto* gm = GameManager::Instance();
    return gm ? gm->m_PlayerData.tutorialStep : 0;
}
// The lesson steps in which bench turrets may be dragged.
bool TutorialAllowsBench() {
    int step = TutorialStep();
    return step == 2 || step == 4;
}

void ShowInterAds() {
    if (auto* gm = GameManager::Instance()) gm->ShowInterAds("");
}

}  // namespace

// Slot positions are in canvas units, so the point goes from canvas to screen and from there
// through the camera to the world. The camera's depth is replaced by z. With no main camera the
// result is the world origin at that z.
Engine::Vec3 UiToWorld(Engine::GameObject& uiObject, float z) {
    Engine::Vec3 canvasPos = uiObject.transform().position();
    Engine::Vec2 screen = uiObject.runtime().canvas().CanvasToScreen({canvasPos.x, canvasPos.y});
    Engine::Camera* cam = Engine::MainCamera(uiObject.runtime());
    if (!cam) return {0, 0, z};
    Engine::Vec3 w = cam->ScreenToWorldPoint(screen);
    return {w.x, w.y, z};
}

// The report callback captures this object, so OnDestroy must remove it by the stored token. An
// empty slot is still listed, with a null tower, while a missing slot object is left out.
void MergeUiHandler::OnSingletonAwake() {
    report_ = runtime().Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
        nlohmann::json slots = nlohmann::json::array();
        for (auto& base : towerUiBases) {
            if (!base) continue;
            nlohmann::json s{{"index", base->id}};
            if (TowerUi* t = base->Tower()) {
                s["tower"] = t->towerName;
                s["boxed"] = t->isInBox;
            } else {
                s["tower"] = nullptr;
                s["boxed"] = false;
            }
            slots.push_back(std::move(s));
        }
        out["bench"] = std::move(slots);
    });
}

void MergeUiHandler::OnDestroy() {
    runtime().Get<Engine::StateReport>().Remove(report_);
}

// A slot's id is its place in towerUiBases, which is what Slot looks up and what the record
// stores. The ids are therefore set before the restore begins.
void MergeUiHandler::Start() {
    for (std::size_t k = 0; k < towerUiBases.size(); ++k)
        if (towerUiBases[k]) towerUiBases[k]->id = static_cast<int>(k);
    StartRoutine(RestoreFromRecord());
}

Engine::Routine MergeUiHandler::RestoreFromRecord() {
    co_await Engine::EndOfFrame();
    auto* gm = GameManager::Instance();
    if (!gm) co_return;
    // Copies: creating a turret refreshes the record's arrays at the end of the frame.
    const std::vector<std::string> names = gm->m_PlayerData.towerUiNames;
    const std::vector<std::int32_t> indexes = gm->m_PlayerData.towerUi_Indexs;
    // The two lists run in parallel: names[k] belongs in slot indexes[k]. With three names and two
    // indexes, the first two are handled and the loop stops at the third.
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (k >= indexes.size()) {
            LogUtils::Log(fmt::format("bench record: no slot for {}", names[k]));
            break;
        }
        // Two entries naming the same slot keep the first. An index with no slot passes this test,
        // because Slot returns null, and is then refused and logged by CreateTowerUiByName.
        if (TowerUiBase* slot = Slot(indexes[k]); slot && slot->Tower()) {
            LogUtils::Log(
                fmt::format("bench record: slot {} is taken; {} dropped", indexes[k], names[k]));
            continue;
        }
        CreateTowerUiByName(names[k], indexes[k], false);
    }
}

// Null for an id outside the list, including the -1 that BaseEmptyIndex gives for a full bench.
TowerUiBase* MergeUiHandler::Slot(int id) const {
    if (id < 0 || id >= static_cast<int>(towerUiBases.size())) return nullptr;
    return towerUiBases[static_cast<std::size_t>(id)].Get();
}

// Returns null on failure. The slot and the turret's data are looked up before anything is
// instantiated, so those failures leave no object behind. The slot is not tested for an occupant:
// FinishBenchMerge relies on that, as it puts the new turret in while the old one is still there.
TowerUi* MergeUiHandler::CreateTowerUiByName(const std::string& towerName, int index,
                                             bool isInBox) {
    TowerUiBase* slot = Slot(index);
    if (!slot) {
        // No free slot (a late reward on a full bench) or a record naming a slot we do not have.
        LogUtils::Log(fmt::format("no bench slot {} for {}", index, towerName));
        return nullptr;
    }
    auto* creater = TowerCreater::Instance();
    const TowerSO* so = creater ? creater->NameToTowerSO(towerName) : nullptr;
    if (!so) return nullptr;
    Engine::GameObject* obj = runtime().Instantiate(towerUiTemplate, towerUiHolder.Get());
    if (!obj) return nullptr;
    auto* tower = obj->GetComponent<TowerUi>();
    if (!tower) {
        LogUtils::Log("the bench turret template has no TowerUi: " + towerUiTemplate);
        runtime().Destroy(obj);
        return nullptr;
    }
    tower->SetAvatar(so->avatar);
    tower->SetupInformation(towerName, so->level, index);
    tower->SetBox(isInBox);
    slot->SaveTowerUi(tower);
    // Grows from nothing over 0.3 s of real time. After a bench merge PopMergedTowerUi ends this
    // tween and plays its punch instead.
    obj->transform().SetLocalScale({0, 0, 0});
    Engine::DOScale(obj->transform(), 1.0f, 0.3f).SetUpdate(true);
    currentTowerUis.push_back(tower->SelfRef<TowerUi>());
    SaveTowerUi();
    // Raised last, so listeners find the turret already in its slot and in currentTowerUis.
    EventManager::OnSpawnNewTower().Raise(*so);
    return tower;
}

// Takes the turret out of the list at once but does not itself touch the slot. The entry is
// matched by raw pointer because its Ref may already read as null after Destroy; the same pass
// sweeps out other dead entries.
void MergeUiHandler::DestroyTowerUi_IE(TowerUi& _towerUi) {
    _towerUi.ShowOffCadGlow();
    runtime().Destroy(_towerUi.gameObject());
    std::erase_if(currentTowerUis,
                  [&](const Engine::Ref<TowerUi>& r) { return r.Raw() == &_towerUi || !r; });
    StartRoutine(SaveAtEndOfFrame());
}

// SaveTowerUi waits for an end of frame of its own, so the record is written after two such waits.
Engine::Routine MergeUiHandler::SaveAtEndOfFrame() {
    co_await Engine::EndOfFrame();
    SaveTowerUi();
}

bool MergeUiHandler::HaveBaseEmpty() const {
    return BaseEmptyIndex() >= 0;
}

// The first free slot in list order, or -1 when the bench is full; HaveBaseEmpty is built on this.
int MergeUiHandler::BaseEmptyIndex() const {
    for (auto& base : towerUiBases)
        if (base && !base->Tower()) return base->id;
    return -1;
}

// Only the canvas above this object is searched. Without one the list is empty, and a release then
// falls through to the board.
std::vector<Engine::RaycastResult> MergeUiHandler::GetResults(Engine::Vec2 screenPoint) const {
    std::vector<Engine::RaycastResult> out;
    auto* canvas = gameObject().GetComponentInParent<Engine::Canvas>();
    if (canvas) runtime().Get<Engine::EventSystem>().RaycastCanvas(*canvas, screenPoint, out);
    return out;
}

// The slot component must sit on the hit object itself, and the first such hit wins.
TowerUiBase* MergeUiHandler::GetTowerUiBase(const std::vector<Engine::RaycastResult>& hits) {
    for (auto& hit : hits)
        if (auto* obj = hit.gameObject.Get())
            if (auto* base = obj->GetComponent<TowerUiBase>()) return base;
    return nullptr;
}

// Parents are searched too, so a hit on a picture inside the button counts as the button. If
// several hits qualify, the last one is returned.
SellBtn* MergeUiHandler::CheckSellBtn(const std::vector<Engine::RaycastResult>& hits) {
    SellBtn* last = nullptr;
    for (auto& hit : hits)
        if (auto* obj = hit.gameObject.Get())
            if (auto* sell = obj->GetComponentInParent<SellBtn>()) last = sell;
    return last;
}

// Offers the hits one by one to the onOpenPanel callback and stops at the first it accepts, which
// makes OnPointerDown give up the press. With no callback set, nothing is claimed.
bool MergeUiHandler::HaveUiHanderEnable(const std::vector<Engine::RaycastResult>& hits) {
    auto& onOpenPanel = BoardLinks::Current().onOpenPanel;
    if (!onOpenPanel) return false;
    for (auto& hit : hits)
        if (auto* obj = hit.gameObject.Get())
            if (onOpenPanel(*obj)) return true;
    return false;
}

void MergeUiHandler::SaveTowerUi() {
    StartRoutine(SaveTowerUiRoutine());
}

// Both lists are rebuilt whole from the living turrets in one pass, which keeps names[k] and
// indexes[k] paired as RestoreFromRecord expects. They follow the order of currentTowerUis, not
// the order of the slots. The merge hint is refreshed after the record is up to date.
Engine::Routine MergeUiHandler::SaveTowerUiRoutine() {
    co_await Engine::EndOfFrame();
    auto* gm = GameManager::Instance();
    if (!gm) co_return;
    std::vector<std::string> names;
    std::vector<std::int32_t> indexes;
    names.reserve(currentTowerUis.size());
    indexes.reserve(currentTowerUis.size());
    for (auto& ref : currentTowerUis) {
        if (TowerUi* t = ref.Get()) {
            names.push_back(t->towerName);
            indexes.push_back(t->index);
        }
    }
    gm->m_PlayerData.towerUiNames = std::move(names);
    gm->m_PlayerData.towerUi_Indexs = std::move(indexes);
    if (auto* board = MatchManager::Instance()) board->ShowCadGlowRandom();
}

// Fills free slots from the front of the waiting queue: with two free slots and three names, two
// turrets appear and one name stays. The queue is held by reference, so erasing shortens the
// record's own list. A failed creation ends the loop and leaves the rest waiting.
void MergeUiHandler::DequenueTower() {
    auto* gm = GameManager::Instance();
    if (!gm) return;
    auto& queue = gm->m_PlayerData.SequenceTower();
    while (HaveBaseEmpty() && !queue.empty()) {
        // Copied, because erasing the front element would leave a reference to it invalid.
        std::string name = queue.front();
        queue.erase(queue.begin());
        if (!CreateTowerUiByName(name, BaseEmptyIndex(), false)) break;
    }
}

// Turrets still in their box are not lit. TurnOffCadGlow has no such test and clears the glow on
// all living turrets of that name.
void MergeUiHandler::TurnOnCadGlow(const std::string& towerName) {
    for (auto& ref : currentTowerUis)
        if (TowerUi* t = ref.Get())
            if (t->towerName == towerName && !t->isInBox) t->ShowCadGlow();
}

void MergeUiHandler::TurnOffCadGlow(const std::string& towerName) {
    for (auto& ref : currentTowerUis)
        if (TowerUi* t = ref.Get())
            if (t->towerName == towerName) t->ShowOffCadGlow();
}

// ---- pointer ----

bool MergeUiHandler::DragAllowed() const {
    // OnDrag asks this at each movement, so a match that ends or a lesson step that changes stops
    // a drag already under way.
    auto* board = MatchManager::Instance();
    if (board && board->matchEnd) return false;
    return !InTutorial() || TutorialAllowsBench();
}

// A refused press stores nothing, so the drag and release that follow find oldBase empty and move
// no turret.
void MergeUiHandler::OnPointerDown(Engine::PointerEventData& e) {
    auto* board = MatchManager::Instance();
    if (board && (board->matchEnd || board->InputLocked())) return;
    if (InTutorial() && !TutorialAllowsBench()) return;
    auto hits = GetResults(e.position);
    if (HaveUiHanderEnable(hits)) return;
    for (auto& hit : hits) {
        Engine::GameObject* obj = hit.gameObject.Get();
        auto* base = obj ? obj->GetComponent<TowerUiBase>() : nullptr;
        if (!base) continue;
        // An empty slot is remembered as well; PointerUp finds no turret in it and simply clears
        // the reference.
        oldBase = base->SelfRef<TowerUiBase>();
        if (TowerUi* t = base->Tower()) {
            towerRect = t->Rect().SelfRef<Engine::RectTransform>();
            // Drawn over the other bench turrets while it is carried.
            t->transform().SetAsLastSibling();
            // Pressing a boxed turret only opens it. The gesture is ended on the spot, so the same
            // press cannot go on to drag the turret; a new press is needed.
            if (t->isInBox) {
                t->UnBox();
                ShowInterAds();
                PointerUp(e.position);
                return;
            }
        }
    }
}

void MergeUiHandler::OnInitializePotentialDrag(Engine::PointerEventData& e) {
    // The turret follows the finger from the first movement.
    e.useDragThreshold = false;
}

void MergeUiHandler::OnDrag(Engine::PointerEventData& e) {
    // The turret is dropped where the pointer is. PointerUp clears oldBase, so later movements of
    // the same gesture do nothing.
    if (!DragAllowed()) {
        PointerUp(e.position);
        return;
    }
    TowerUiBase* from = oldBase.Get();
    if (!from || !from->Tower() || !towerRect) return;
    Engine::RectTransform* area = holder.Get();
    if (!area) return;
    // The pointer is converted into the holder's local space before it is used as an anchored
    // position. If the conversion fails, the turret stays where it was.
    Engine::Vec2 local;
    if (area->ScreenPointToLocalPoint(e.position, local)) towerRect->SetAnchoredPosition(local);
}

void MergeUiHandler::OnPointerUp(Engine::PointerEventData& e) {
    PointerUp(e.position);
}

void MergeUiHandler::OnEnable() {
    // A new monster's introduction ends any drag, as if the player had let go where the pointer is.
    ListenWhileEnabled(EnemyController::OnNewMonsterIntroStart().Connect(
        [this] { PointerUp(runtime().Get<Engine::Input>().mousePosition()); }));
}

void MergeUiHandler::OnNewMonsterShow() {
    PointerUp(runtime().Get<Engine::EventSystem>().pointer().position);
}

// The common end of a drag, used by a normal release, a forbidden drag, the opening of a box and a
// monster's introduction. These can overlap: a second call finds no dragged turret and only clears
// the references again.
void MergeUiHandler::PointerUp(Engine::Vec2 screenPoint) {
    TowerUiBase* from = oldBase.Get();
    TowerUi* dragged = from ? from->Tower() : nullptr;
    if (!dragged) {
        oldBase.Reset();
        towerRect.Reset();
        return;
    }
    DropDecision(*dragged, *from, screenPoint);
    // Needed for moves and swaps between slots, which neither create nor destroy a turret and so
    // ask for no save themselves.
    SaveTowerUi();
    oldBase.Reset();
    towerRect.Reset();
}

// The target is tried in a fixed order: bench slot, sell button, then the board, so a slot wins
// where they overlap. A refused drop hands the turret back to the slot it came from. During a
// lesson step that forbids the bench, or where the lesson covers the point, the turret goes home
// without any target being tried.
void MergeUiHandler::DropDecision(TowerUi& dragged, TowerUiBase& from, Engine::Vec2 screenPoint) {
    if ((InTutorial() && !TutorialAllowsBench()) || BoardCalls::LessonCovers(screenPoint)) {
        from.SaveTowerUi(&dragged);
        return;
    }
    auto hits = GetResults(screenPoint);
    if (TowerUiBase* to = GetTowerUiBase(hits)) {
        TowerUi* resting = to->Tower();
        // An empty target cannot be the starting slot, which still holds the dragged turret.
        // Emptying the starting slot afterwards therefore does not clear the landing slot.
        if (!resting) {
            to->SaveTowerUi(&dragged);
            from.SetEmpty();
            return;
        }
        // A closed box neither merges nor changes places.
        if (resting->isInBox) {
            from.SaveTowerUi(&dragged);
            return;
        }
        auto* creater = TowerCreater::Instance();
        // On its own slot the resting turret is the dragged one, and without the first test it
        // would merge with itself. GetNameLevelUp gives no name when there is nothing higher, and
        // the drop then becomes a swap.
        if (to != &from && resting->towerName == dragged.towerName && creater) {
            if (auto merged = creater->GetNameLevelUp(dragged.towerName)) {
                BenchMerge(*resting, dragged, *to, *merged);
                return;
            }
        }
        // Another kind, the highest kind, or its own slot: the two change places.
        to->SaveTowerUi(&dragged);
        from.SaveTowerUi(resting);
        return;
    }
    if (SellBtn* sell = CheckSellBtn(hits)) {
        DestroyTowerUi_IE(dragged);
        sell->Sell();
        return;
    }
    DropOnBoard(dragged, from, screenPoint);
}

// Settles a release that hit neither a slot nor the sell button. An occupied cell leads to a merge
// or an exchange, a free cell takes the turret, and a point off the grid sends it back to its
// slot.
void MergeUiHandler::DropOnBoard(TowerUi& dragged, TowerUiBase& from, Engine::Vec2 screenPoint) {
    auto* board = MatchManager::Instance();
    Engine::Camera* cam = Engine::MainCamera(runtime());
    if (!board || !cam) {
        from.SaveTowerUi(&dragged);
        return;
    }
    BoardCell cell = board->PositionInCell(cam->ScreenToWorldPoint(screenPoint));
    if (!board->IsInGird(cell.x, cell.y)) {
        from.SaveTowerUi(&dragged);
        return;
    }
    Engine::GameObject* standing = board->GetTower(cell.x, cell.y);
    auto* boardTower = standing ? standing->GetComponent<TowerController>() : nullptr;
    if (boardTower) {
        auto* creater = TowerCreater::Instance();
        std::optional<std::string> merged;
        if (creater) merged = creater->GetNameLevelUp(dragged.towerName);
        // Both names are copied before either turret is destroyed, since the replacements are
        // built from them. Board and bench turrets are different components, so an exchange
        // creates new objects by name instead of moving the old ones.
        const std::string boardName = boardTower->towerName;
        const std::string benchName = dragged.towerName;
        board->DestroyTowerIE(*boardTower);
        DestroyTowerUi_IE(dragged);
        // Two equal turrets with no higher level have no merged name, so they take the exchange
        // branch like two different kinds.
        if (boardName == benchName && merged) {
            if (Engine::GameObject* made = board->CreateTower(*merged, cell.x, cell.y))
                if (auto* creater = TowerCreater::Instance())
                    PopMergedTower(*made, creater->GetLevel(*merged));
            PlayMergeEffects(
                MergeEffectsFor(MergePath::BenchToGrid,
                                {static_cast<float>(cell.x), static_cast<float>(cell.y), 0}));
        } else {
            // The bench turret takes the cell and the board turret takes its slot.
            board->CreateTower(benchName, cell.x, cell.y);
            CreateTowerUiByName(boardName, from.id, false);
        }
        return;
    }
    // During a lesson a bench turret may join or replace a standing turret but not take a free
    // cell; it goes back to its slot below.
    if (!InTutorial()) {
        board->CreateTower(dragged.towerName, cell.x, cell.y);
        DestroyTowerUi_IE(dragged);
        return;
    }
    from.SaveTowerUi(&dragged);
}

// Sets the pair an equal distance either side of the slot and flies both to its centre in the same
// time, so they meet there. The merged turret is not made until they arrive; until then the
// dragged turret's own slot is left as it was.
void MergeUiHandler::BenchMerge(TowerUi& resting, TowerUi& dragged, TowerUiBase& slot,
                                const std::string& mergeName) {
    const Engine::Vec3 at = slot.transform().position();
    resting.transform().SetPosition({at.x - kMergeOffset, at.y, at.z});
    dragged.transform().SetPosition({at.x + kMergeOffset, at.y, at.z});
    // The flight outlasts this call and either turret or the slot may be gone by its end, so the
    // entry holds Refs. The number lets several merges fly at once and each find its own entry.
    pending_.push_back({resting.SelfRef<TowerUi>(), dragged.SelfRef<TowerUi>(),
                        slot.SelfRef<TowerUiBase>(), mergeName, ++lastMerge_});
    const std::uint32_t id = lastMerge_;
    Engine::DOMove(resting.transform(), at, kMergeFly)
        .SetEase(Engine::Ease::InBack)
        .SetUpdate(true);
    // Both flights last equally long, so only this one carries the completion and the merge is
    // finished once.
    Engine::DOMove(dragged.transform(), at, kMergeFly)
        .SetEase(Engine::Ease::InBack)
        .SetUpdate(true)
        .OnComplete([this, id] { FinishBenchMerge(id); });
}

// Completes the flight numbered id; a number no longer in the list is ignored.
void MergeUiHandler::FinishBenchMerge(std::uint32_t id) {
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [id](const PendingMerge& p) { return p.id == id; });
    if (it == pending_.end()) return;
    // The entry is moved out and erased before anything is created, so the same merge cannot be
    // found again and no iterator is held across the calls below.
    PendingMerge merge = std::move(*it);
    pending_.erase(it);
    TowerUiBase* slot = merge.slot.Get();
    if (!slot) return;
    if (TowerUi* made = CreateTowerUiByName(merge.name, slot->id, false)) {
        slot->SaveTowerUi(made);
        if (auto* creater = TowerCreater::Instance())
            PopMergedTowerUi(made->gameObject(), creater->GetLevel(merge.name));
    }
    // The old pair goes after the new turret is in place. DestroyTowerUi_IE works on the list and
    // the object, so the slot keeps the new turret. Either Ref may be null if its turret vanished
    // during the flight.
    if (TowerUi* r = merge.resting.Get()) DestroyTowerUi_IE(*r);
    if (TowerUi* d = merge.dragged.Get()) DestroyTowerUi_IE(*d);
    // The flash is placed in the world while the slot lies on the canvas, hence the conversion.
    PlayMergeEffects(MergeEffectsFor(MergePath::BenchToBench, UiToWorld(slot->gameObject(), 0)));
}

}  // namespace Ostmere
