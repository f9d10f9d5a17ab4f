// MatchManager: the battle board. It owns the square grid of (2g + 1)² cells centred on the world
// origin (one cell per world unit, cell (x, y) centred at world (x, y)), restores the record's
// turrets, lets the player drag a turret to another cell (move, swap, merge), onto a bench slot or
// onto the discard button, keeps the record's copy of the board current one frame after every
// change, lights the merge hint, tracks the highest turret level and the kinds ever owned, and
// holds the battle's three flags and the money and wave formulas.
//
// A turret that has been destroyed still sits in its cell until the end of the frame, and from
// then on every emptiness test treats it as nothing (the cells hold Refs).
#pragma once

#include <string>
#include <vector>

#include "board/board_layout.h"
#include "board/drag_lift.h"
#include "combat/combat_layers.h"
#include "combat/match_formulas.h"
#include "core/game_manager/singleton.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/pointer_events.h"

namespace Engine {
class GameObject;
}

namespace Ostmere {

struct TowerSO;
struct UserData;
class TowerController;

struct BoardCell {
    int x = 0, y = 0;
    bool operator==(const BoardCell&) const = default;
};

class MatchManager : public Singleton<MatchManager>, public MatchFormulas {
  public:
    // ---- formulas (the static ones come from MatchFormulas) ----
    using MatchFormulas::GetViritalWave;
    int GetViritalWave() const;

    // ---- designer data ----
    int gridSize = BoardLayout::kGridSize;
    std::string baseTile = "BoardTile";  // template of an empty cell's tile
    Engine::Ref<Engine::GameObject> baseHolder;
    Engine::Ref<Engine::GameObject> towerHolder;

    // ---- state ----
    std::vector<Engine::Ref<Engine::GameObject>> towers;  // [(x + g) * (2g + 1) + (y + g)]
    std::vector<Engine::Ref<TowerController>> currentTowers;
    bool isDrag = false;
    Engine::Ref<TowerController> initTowerController;
    int curXBoard = 0;
    int curYBoard = 0;
    bool startedMatch = false;
    bool matchEnd = false;

    // ---- player input ----
    // The board and the bench ignore the player while the input is locked. The board locks it
    // itself for a new monster's introduction and unlocks it when the introduction ends, so no
    // other part has to remember to give it back.
    void LockInput() { lockDownClick = true; }
    void UnlockInput() { lockDownClick = false; }
    bool InputLocked() const { return lockDownClick; }

    // ---- grid ----
    BoardCell PositionInCell(Engine::Vec3 pos) const;
    bool IsInGird(int xBoard, int yBoard) const;
    // The cell's turret, or null (also for a destroyed one). Callers test IsInGird first.
    Engine::GameObject* GetTower(int xBoard, int yBoard) const;
    void SetTower(Engine::GameObject* obj, int _xBoard, int _yBoard);
    void SetEmpty(int _xBoard, int _yBoard);

    Engine::GameObject* CreateTower(const std::string& towerName, int xBoard, int yBoard);
    void DestroyTower(TowerController& controller);
    void DestroyTowerIE(TowerController& controller);
    void SaveTower();
    void SpawnTowerInData(const UserData& userData);

    void MatchEnd() { matchEnd = true; }
    void MatchNotEnd() { matchEnd = false; }
    void OnNewMonsterShow();

    // ---- merge hint and owned kinds ----
    void ShowCadGlowRandom();
    void TurnOnCadGlow(const std::string& towerName);
    void TurnOffCadGlow(const std::string& towerName);
    void CheckCurrentMaxLevel(const TowerSO& towerSO);
    void CheckPurChasedTower(const TowerSO& towerSO);

    // ---- component ----
    void OnSingletonAwake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The release handler (also run when the wave ends mid-drag).
    void OnMouseUp();

    // The held turret's lift, shadow and lit landing cell.
    const DragLift& dragLift() const { return lift_; }

  private:
    int Index(int x, int y) const { return (x + gridSize) * (2 * gridSize + 1) + (y + gridSize); }
    void DropDecision(TowerController& dragged, Engine::Vec2 screenPoint);
    void DropOutsideGrid(TowerController& dragged, Engine::Vec2 screenPoint);
    Engine::Vec3 PointerWorld() const;
    Engine::Routine SaveTowerRoutine();
    Engine::Routine SaveTowerAtEndOfFrame();

    bool lockDownClick = false;
    Engine::EventToken report_ = 0;
    std::vector<Engine::RaycastResult> hits_;  // reused: a drag allocates nothing per frame
    DragLift lift_;
    void FollowPointer(Engine::Vec3 at);
};

}  // namespace Ostmere
