/*
 * Owns the battle grid: which turret stands in which cell, the dragging of turrets, and the record
 * of them in the player data. Start sizes the grid and rebuilds the saved turrets; after that
 * Update picks a turret up, moves it and hands the release to OnMouseUp, where DropDecision moves,
 * swaps or merges it, or passes it to DropOutsideGrid for the bench and the sell button. Two
 * structures must agree: towers maps cells to objects, while currentTowers lists the controllers
 * that are saved and searched for merge hints. Changes end in SaveTower, which waits for the end
 * of the frame before rewriting the record.
 */
#include "board/match_manager.h"

#include <optional>

#include "board/board_links.h"
#include "board/merge_pop.h"
#include "board/merge_rule.h"
#include "board/merge_ui_handler.h"
#include "board/sell_btn.h"
#include "board/tower_creater.h"
#include "board/tower_ui.h"
#include "combat/battle_flags.h"
#include "combat/enemy_controller.h"
#include "combat/enemy_creater.h"
#include "combat/tower_controller.h"
#include "core/event_manager.h"
#include "core/game_manager/game_manager.h"
#include "core/quest_messages.h"
#include "core/utility/extensions.h"
#include "core/utility/game_utility.h"
#include "core/utility/log_utils.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "engine/input/input.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"

namespace Ostmere {

namespace {

GameManager* Manager() {
    return GameManager::Instance();
}

bool InTutorial() {
    auto* gm = Manager();
    return gm && gm->currentGameState == GameStates::Tutorial;
}

}  // namespace

// ---- formulas ----

int MatchManager::GetViritalWave() const {
    auto* gm = Manager();
    // Without a game manager the wave counts as 0.
    return gm ? GetViritalWave(gm->WaveIndex(), gm->GameIndex()) : 0;
}

// ---- singleton and lifecycle ----

void MatchManager::OnSingletonAwake() {
    // The battle below reads and sets the flags through its links; they look the board up each
    // time, so they never outlive it.
    auto& flags = BattleFlagLinks::Current();
    flags.matchStarted = [] {
        auto* m = MatchManager::Instance();
        return m && m->startedMatch;
    };
    flags.matchEnded = [] {
        auto* m = MatchManager::Instance();
        return m && m->matchEnd;
    };
    flags.setMatchStarted = [](bool started) {
        if (auto* m = MatchManager::Instance()) m->startedMatch = started;
    };
    hits_.reserve(16);
    // The callback captures this, so OnDestroy has to remove it through report_ before the board
    // is gone.
    report_ = runtime().Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
        nlohmann::json cells = nlohmann::json::array();
        for (int x = -gridSize; x <= gridSize; ++x)
            for (int y = -gridSize; y <= gridSize; ++y) {
                Engine::GameObject* t = towers.empty() ? nullptr : GetTower(x, y);
                auto* c = t ? t->GetComponent<TowerController>() : nullptr;
                if (c) cells.push_back({{"x", x}, {"y", y}, {"tower", c->towerName}});
            }
        out["board"] = std::move(cells);
        out["matchEnd"] = matchEnd;
        out["startedMatch"] = startedMatch;
        out["lockDownClick"] = lockDownClick;
    });
}

void MatchManager::OnDestroy() {
    runtime().Get<Engine::StateReport>().Remove(report_);
}

void MatchManager::OnEnable() {
    // A won and a lost wave end the match in the same way.
    ListenWhileEnabled(EventManager::OnWaveComplete().Connect([this] { MatchEnd(); }));
    ListenWhileEnabled(EventManager::OnWaveFaile().Connect([this] { MatchEnd(); }));
    ListenWhileEnabled(EventManager::OnSpawnNewTower().Connect(
        [this](const TowerSO& so) { CheckCurrentMaxLevel(so); }));
    ListenWhileEnabled(EventManager::OnSpawnNewTower().Connect(
        [this](const TowerSO& so) { CheckPurChasedTower(so); }));
    // A new monster's introduction holds the player's input on the board, and its end gives it
    // back: the board owns the lock, so no other part has to remember to release it.
    ListenWhileEnabled(EnemyController::OnNewMonsterIntroStart().Connect([this] {
        // The lock stops new presses only, so a turret already in the hand has to be let go
        // separately by OnNewMonsterShow.
        LockInput();
        OnNewMonsterShow();
    }));
    ListenWhileEnabled(EnemyController::OnNewMonsterIntroEnd().Connect([this] { UnlockInput(); }));
}

void MatchManager::Start() {
    auto& layers = runtime().Get<Engine::PhysicsLayers>();
    layers.IgnoreLayerCollision(BoardLayers::kBullet, BoardLayers::kBullet);
    layers.IgnoreLayerCollision(BoardLayers::kTower, BoardLayers::kTower);
    layers.IgnoreLayerCollision(BoardLayers::kTower, BoardLayers::kBullet);

    const int side = 2 * gridSize + 1;
    // Sized before any turret is made, because SetTower ignores calls while towers is empty. A
    // half-width of 1 gives a side of 3 and 9 cells.
    towers.assign(static_cast<std::size_t>(side * side), nullptr);
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) {
            Engine::GameObject* tile = runtime().Instantiate(baseTile, baseHolder.Get());
            if (tile)
                tile->transform().SetPosition(
                    {static_cast<float>(i - gridSize), static_cast<float>(j - gridSize), 0});
        }
    // The lift's shadow and cell light go under the tile holder, or under the board itself when
    // there is none.
    lift_.Build(baseHolder ? *baseHolder.Get() : gameObject());
    // Comes last: restoring the record needs the sized grid.
    if (auto* gm = Manager()) SpawnTowerInData(gm->m_PlayerData);
}

// ---- grid ----

BoardCell MatchManager::PositionInCell(Engine::Vec3 pos) const {
    // Rounds to the nearest cell centre, each cell reaching half a unit either way. With a
    // half-width of 1, x = 0.6 gives floor(2.1) - 1 = 1 and x = 1.5 gives 2, off the grid. Floor
    // matters on the low side: x = -1.6 gives floor(-0.1) - 1 = -2, whereas a plain cast would
    // turn -0.1 into 0 and report cell -1.
    const float g = static_cast<float>(gridSize);
    float sx = pos.x + g;
    sx = sx + 0.5f;
    float sy = pos.y + g;
    sy = sy + 0.5f;
    return {static_cast<int>(std::floor(sx)) - gridSize,
            static_cast<int>(std::floor(sy)) - gridSize};
}

bool MatchManager::IsInGird(int xBoard, int yBoard) const {
    return -gridSize <= xBoard && xBoard <= gridSize && -gridSize <= yBoard && yBoard <= gridSize;
}

// Checks only the range of the flat index, not the coordinates, so callers whose cell may lie off
// the board test IsInGird first.
Engine::GameObject* MatchManager::GetTower(int xBoard, int yBoard) const {
    const int i = Index(xBoard, yBoard);
    if (i < 0 || i >= static_cast<int>(towers.size())) return nullptr;
    return towers[static_cast<std::size_t>(i)].Get();
}

// Writes the target cell, the turret's own coordinates and its position together, but does not
// clear the cell the turret came from; a move calls SetEmpty on that one first. A null object
// empties the cell.
void MatchManager::SetTower(Engine::GameObject* obj, int _xBoard, int _yBoard) {
    if (!IsInGird(_xBoard, _yBoard) || towers.empty()) return;
    towers[static_cast<std::size_t>(Index(_xBoard, _yBoard))] = obj ? obj->SelfRef() : nullptr;
    if (!obj) return;
    if (auto* c = obj->GetComponent<TowerController>()) c->SetGridPos(_xBoard, _yBoard);
    obj->transform().SetPosition({static_cast<float>(_xBoard), static_cast<float>(_yBoard), 0});
}

// Only the cell forgets the turret; the object, its x_Board and y_Board, and its entry in
// currentTowers stay.
void MatchManager::SetEmpty(int _xBoard, int _yBoard) {
    if (!IsInGird(_xBoard, _yBoard) || towers.empty()) return;
    towers[static_cast<std::size_t>(Index(_xBoard, _yBoard))].Reset();
}

// Returns null, with nothing placed or saved, for a cell off the grid, without a creater, or when
// the creater makes nothing. A turret already in the cell is not checked for: its entry is
// overwritten, which the merge and exchange paths rely on.
Engine::GameObject* MatchManager::CreateTower(const std::string& towerName, int xBoard,
                                              int yBoard) {
    if (!IsInGird(xBoard, yBoard)) {
        // A damaged record could name a cell the board does not have.
        LogUtils::Log(fmt::format("no board cell ({}, {}) for {}", xBoard, yBoard, towerName));
        return nullptr;
    }
    auto* creater = TowerCreater::Instance();
    if (!creater) return nullptr;
    Engine::GameObject* tower = creater->CreateTowerByName(towerName, xBoard, yBoard);
    if (!tower) return nullptr;
    tower->SetParent(towerHolder.Get());
    SetTower(tower, xBoard, yBoard);
    if (auto* c = tower->GetComponent<TowerController>())
        currentTowers.push_back(c->SelfRef<TowerController>());
    SaveTower();
    return tower;
}

void MatchManager::DestroyTower(TowerController& controller) {
    DestroyTowerIE(controller);
}

// Takes the turret out of currentTowers but does not reset its grid cell.
void MatchManager::DestroyTowerIE(TowerController& controller) {
    controller.ShowOffCadGlow();
    runtime().Destroy(controller.gameObject());
    // Compares raw pointers, so the entry is found whether or not its ref already reads as empty,
    // and sweeps out other dead refs in the same pass.
    std::erase_if(currentTowers, [&](const Engine::Ref<TowerController>& r) {
        return r.Raw() == &controller || !r;
    });
    StartRoutine(SaveTowerAtEndOfFrame());
}

Engine::Routine MatchManager::SaveTowerAtEndOfFrame() {
    co_await Engine::EndOfFrame();
    SaveTower();
}

void MatchManager::SaveTower() {
    StartRoutine(SaveTowerRoutine());
}

// Waiting for the end of the frame lets a merge's two removals and one creation settle first. Each
// run rebuilds the whole record from currentTowers, so several requests in one frame do not add up
// to duplicates.
Engine::Routine MatchManager::SaveTowerRoutine() {
    co_await Engine::EndOfFrame();
    auto* gm = Manager();
    if (!gm) co_return;
    std::vector<std::string> names;
    std::vector<std::int32_t> xs, ys;
    // The three arrays are parallel: entry k of each describes one turret, so they are filled
    // together and dead refs are skipped in all of them.
    for (auto& ref : currentTowers) {
        if (TowerController* c = ref.Get()) {
            names.push_back(c->towerName);
            xs.push_back(c->x_Board);
            ys.push_back(c->y_Board);
        }
    }
    gm->m_PlayerData.towerNames = std::move(names);
    gm->m_PlayerData.tower_XBoard = std::move(xs);
    gm->m_PlayerData.tower_YBoard = std::move(ys);
    // The hint is refreshed here because a changed board may have gained or lost a pair.
    ShowCadGlowRandom();
}

void MatchManager::SpawnTowerInData(const UserData& userData) {
    // Copies: every creation refreshes the record's arrays at the end of the frame.
    const auto names = userData.towerNames;
    const auto xs = userData.tower_XBoard;
    const auto ys = userData.tower_YBoard;
    for (std::size_t k = 0; k < names.size(); ++k) {
        // The arrays are read by the same index, so once a coordinate array has run out no later
        // name has a cell either. Three names with two x values restore two turrets.
        if (k >= xs.size() || k >= ys.size()) {
            LogUtils::Log(fmt::format("board record: no cell for {}", names[k]));
            break;
        }
        // The loader holds the record to the grid already; a record handed over in play is not.
        if (IsInGird(xs[k], ys[k]) && GetTower(xs[k], ys[k])) {
            LogUtils::Log(fmt::format("board record: cell ({}, {}) is taken; {} dropped", xs[k],
                                      ys[k], names[k]));
            // The first turret recorded for a cell keeps it, and the rest of the list is still
            // read.
            continue;
        }
        // A cell off the grid also gets here; CreateTower logs it and makes nothing.
        CreateTower(names[k], xs[k], ys[k]);
    }
}

// ---- merge hint and owned kinds ----

void MatchManager::ShowCadGlowRandom() {
    // Lights a single pair of equal turrets as a merge hint, after putting out the old glow on
    // board and bench. The choice is not random: purchasedTower is searched in order and the first
    // kind with two usable copies wins.
    auto* bench = MergeUiHandler::Instance();
    for (auto& ref : currentTowers)
        if (TowerController* c = ref.Get())
            if (c->IsShowCadGlow()) c->ShowOffCadGlow();
    if (bench)
        for (auto& ref : bench->currentTowerUis)
            if (TowerUi* t = ref.Get())
                if (t->isShowCadGlow) t->ShowOffCadGlow();
    auto* gm = Manager();
    if (!gm) return;
    for (const std::string& name : gm->m_PlayerData.purchasedTower) {
        TowerController* b[2] = {nullptr, nullptr};
        TowerUi* u[2] = {nullptr, nullptr};
        int nb = 0, nu = 0;
        // The first two copies are kept while the count runs on. Boxed bench turrets are left out
        // below, as they cannot be merged into while boxed.
        for (auto& ref : currentTowers)
            if (TowerController* c = ref.Get(); c && c->towerName == name) {
                if (nb < 2) b[nb] = c;
                ++nb;
            }
        if (bench)
            for (auto& ref : bench->currentTowerUis)
                if (TowerUi* t = ref.Get(); t && t->towerName == name && !t->isInBox) {
                    if (nu < 2) u[nu] = t;
                    ++nu;
                }
        // Copies on the board and the bench count together, so one of each is already a pair.
        if (nb + nu < 2) continue;
        auto glow = [](TowerController* c) { c->ShowCadGlow(); };
        // Prefers a mixed pair when both places have a copy: with two on the board and one on the
        // bench, one of each glows. With none on the bench, the test above guarantees that b[1] is
        // set; with none on the board, that u[1] is.
        if (nb > 0) {
            glow(b[0]);
            if (nu > 0)
                u[0]->ShowCadGlow();
            else
                glow(b[1]);
        } else {
            u[0]->ShowCadGlow();
            u[1]->ShowCadGlow();
        }
        return;
    }
}

// Acts on all board turrets of the kind and leaves the bench alone.
void MatchManager::TurnOnCadGlow(const std::string& towerName) {
    for (auto& ref : currentTowers)
        if (TowerController* c = ref.Get(); c && c->towerName == towerName) c->ShowCadGlow();
}

void MatchManager::TurnOffCadGlow(const std::string& towerName) {
    for (auto& ref : currentTowers)
        if (TowerController* c = ref.Get(); c && c->towerName == towerName) c->ShowOffCadGlow();
}

void MatchManager::CheckCurrentMaxLevel(const TowerSO& towerSO) {
    auto* gm = Manager();
    if (!gm || gm->HighestLevel() >= towerSO.level) return;
    // Stored before the event is raised, because the buy button and the box read the level back
    // from the manager in their handlers. A new highest level of 9 makes them offer levels 4 and
    // 3.
    gm->SetHighestLevel(towerSO.level);
    EventManager::OnNewHighestTowerLevel().Raise();
    QuestMessages::SendMessageToSystem("HighestTurretLevel", towerSO.level,
                                       QuestValueUpdateType::SetToMessageValue);
}

void MatchManager::CheckPurChasedTower(const TowerSO& towerSO) {
    auto* gm = Manager();
    if (!gm) return;
    auto& owned = gm->m_PlayerData.purchasedTower;
    // Each kind is entered once and raises its event once. New names are added to the existing
    // list, whose order decides which pair ShowCadGlowRandom lights.
    if (std::find(owned.begin(), owned.end(), towerSO.towerName) != owned.end()) return;
    owned = Pellum::Extensions::AddItemToArray(owned, towerSO.towerName);
    EventManager::OnPurchasedNewTower().Raise(towerSO);
}

void MatchManager::OnNewMonsterShow() {
    // Ends the drag as a release at the present pointer position would, drop decision included.
    if (initTowerController) OnMouseUp();
}

// ---- input ----

Engine::Vec3 MatchManager::PointerWorld() const {
    Engine::Camera* cam = Engine::MainCamera(runtime());
    Engine::Vec2 p = runtime().Get<Engine::Input>().mousePosition();
    // Without a camera the pointer counts as being at the world's origin.
    if (!cam) return {0, 0, 0};
    Engine::Vec3 w = cam->ScreenToWorldPoint(p);
    return {w.x, w.y, 0};
}

void MatchManager::Update() {
    auto* gm = Manager();
    // During the tutorial the board answers the pointer only at step 3.
    if (InTutorial() && gm && gm->m_PlayerData.tutorialStep != 3) return;
    auto& input = runtime().Get<Engine::Input>();
    if (input.GetMouseButtonDown()) {
        // Checked on the press alone; a drag already under way is not stopped by the lock.
        if (lockDownClick) return;
        isDrag = true;
        Pellum::GameUtility::GetEventSystemRaycastResults(hits_);
        // A press on the UI above the grid must not also pick up the turret behind it.
        if (Pellum::GameUtility::IsPointerOverUIElement(hits_)) return;
        BoardCell cell = PositionInCell(PointerWorld());
        if (!IsInGird(cell.x, cell.y)) return;
        Engine::GameObject* t = GetTower(cell.x, cell.y);
        auto* c = t ? t->GetComponent<TowerController>() : nullptr;
        if (!c) return;
        initTowerController = c->SelfRef<TowerController>();
        c->isPushing = true;
        // The turret leaves the kTower layer while held; OnMouseUp puts it back.
        Pellum::Extensions::SetLayersRecursively(*t, BoardLayers::kDragTower, true);
        lift_.Lift(*t);
        FollowPointer(t->transform().position());
    }
    // Also covers a turret destroyed while in the hand, whose ref is then empty.
    if (!initTowerController) return;
    if (input.GetMouseButtonUp()) {
        OnMouseUp();
        return;
    }
    if (!isDrag) return;
    // A match that ends during the drag forces the drop without waiting for the button.
    if (matchEnd) {
        OnMouseUp();
        return;
    }
    Engine::Vec3 w = PointerWorld();
    initTowerController->transform().SetPosition(w);
    BoardCell cell = PositionInCell(w);
    // Off the grid the last valid cell is kept. DropDecision takes its target from curXBoard and
    // curYBoard, while the pointer's own position decides whether the drop is on the grid at all.
    if (IsInGird(cell.x, cell.y)) {
        curXBoard = cell.x;
        curYBoard = cell.y;
    }
    FollowPointer(w);
}

void MatchManager::FollowPointer(Engine::Vec3 at) {
    BoardCell cell = PositionInCell(at);
    std::optional<Engine::Vec2> lit;
    if (IsInGird(cell.x, cell.y))
        lit = Engine::Vec2{static_cast<float>(cell.x), static_cast<float>(cell.y)};
    lift_.Follow(at, lit);
}

void MatchManager::OnMouseUp() {
    isDrag = false;
    // Must come before the drop decision, which may destroy the turret or place it elsewhere: its
    // draw orders and scale are restored while it still exists.
    lift_.Drop();
    TowerController* dragged = initTowerController.Get();
    if (dragged) {
        Pellum::Extensions::SetLayersRecursively(dragged->gameObject(), BoardLayers::kTower, true);
        dragged->isPushing = false;
        DropDecision(*dragged, runtime().Get<Engine::Input>().mousePosition());
    }
    // A move or exchange only calls SetTower, which does not save, so the new coordinates reach
    // the record through this call.
    SaveTower();
    initTowerController.Reset();
}

void MatchManager::DropDecision(TowerController& dragged, Engine::Vec2 screenPoint) {
    Engine::Camera* cam = Engine::MainCamera(runtime());
    Engine::Vec3 world = cam ? cam->ScreenToWorldPoint(screenPoint) : Engine::Vec3{};
    BoardCell release = PositionInCell(world);
    const int dx = dragged.x_Board, dy = dragged.y_Board;
    if (BoardCalls::LessonCovers(screenPoint)) {
        // Back to its own cell: SetTower snaps the object from the pointer to the cell's centre.
        SetEmpty(dx, dy);
        SetTower(&dragged.gameObject(), dx, dy);
        return;
    }
    if (!IsInGird(release.x, release.y)) {
        DropOutsideGrid(dragged, screenPoint);
        return;
    }
    Engine::GameObject* targetObj = GetTower(curXBoard, curYBoard);
    auto* target = targetObj ? targetObj->GetComponent<TowerController>() : nullptr;
    if (!target) {
        SetEmpty(dx, dy);
        SetTower(&dragged.gameObject(), curXBoard, curYBoard);
        return;
    }
    auto* creater = TowerCreater::Instance();
    // The first test keeps a turret dropped on its own cell from merging with itself.
    if (target != &dragged && target->towerName == dragged.towerName && creater) {
        if (auto merged = creater->GetNameLevelUp(dragged.towerName)) {
            const int x = curXBoard, y = curYBoard;
            // Both originals go, and the next level is made in the target's cell rather than the
            // dragged one's.
            DestroyTower(dragged);
            DestroyTower(*target);
            if (Engine::GameObject* made = CreateTower(*merged, x, y))
                PopMergedTower(*made, creater->GetLevel(*merged));
            PlayMergeEffects(MergeEffectsFor(MergePath::GridToGrid,
                                             {static_cast<float>(x), static_cast<float>(y), 0}));
            return;
        }
    }
    // Another kind, the highest kind, or its own cell: the two change places.
    SetTower(&target->gameObject(), dx, dy);
    // With turrets from (0, 0) and (1, 1), each ends in the other's cell. On its own cell target
    // and dragged are the same object, so both calls write the same place and the turret snaps
    // home.
    SetTower(&dragged.gameObject(), curXBoard, curYBoard);
}

void MatchManager::DropOutsideGrid(TowerController& dragged, Engine::Vec2 screenPoint) {
    // Copied now because the exchange below needs the home cell after the dragged turret has been
    // destroyed.
    const int dx = dragged.x_Board, dy = dragged.y_Board;
    auto* bench = MergeUiHandler::Instance();
    std::vector<Engine::RaycastResult> hits;
    if (bench) hits = bench->GetResults(screenPoint);
    // A bench slot is looked for before the sell button, so it wins if the pointer hits both.
    if (TowerUiBase* slot = MergeUiHandler::GetTowerUiBase(hits)) {
        TowerUi* resting = slot->Tower();
        if (!resting) {
            // The bench copy is made first, since its name is read from the dragged turret. The
            // last argument is false for an unboxed turret; the auto-spawn box passes true.
            bench->CreateTowerUiByName(dragged.towerName, slot->id, false);
            DestroyTower(dragged);
            return;
        }
        if (!resting->isInBox) {
            auto* creater = TowerCreater::Instance();
            std::optional<std::string> merged;
            if (creater) merged = creater->GetNameLevelUp(dragged.towerName);
            // Both names are copied before the turrets that hold them are destroyed.
            const std::string boardName = dragged.towerName;
            const std::string benchName = resting->towerName;
            DestroyTower(dragged);
            bench->DestroyTowerUi_IE(*resting);
            // Equal kinds with a next level merge into the slot. Otherwise the two change places
            // by being made anew on the other side, which also covers two turrets of the highest
            // kind.
            if (benchName == boardName && merged) {
                if (TowerUi* made = bench->CreateTowerUiByName(*merged, slot->id, false))
                    if (auto* creater = TowerCreater::Instance())
                        PopMergedTowerUi(made->gameObject(), creater->GetLevel(*merged));
                PlayMergeEffects(
                    MergeEffectsFor(MergePath::GridToBench, UiToWorld(slot->gameObject(), 0)));
            } else {
                CreateTower(benchName, dx, dy);
                bench->CreateTowerUiByName(boardName, slot->id, false);
            }
            return;
        }
        // A boxed turret is no target: the dragged one goes home.
    } else if (SellBtn* sell = MergeUiHandler::CheckSellBtn(hits)) {
        // Removed from the board before the sale is carried out, and the return keeps it from
        // being placed home again below.
        DestroyTower(dragged);
        sell->Sell();
        return;
    }
    // Reached when nothing took the turret: a boxed one in the slot, or neither slot nor sell
    // button under the pointer. It returns to the cell it was lifted from.
    SetEmpty(dx, dy);
    SetTower(&dragged.gameObject(), dx, dy);
}

}  // namespace Ostmere
