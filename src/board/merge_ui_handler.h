// MergeUiHandler: the merge bench. New turrets (bought, granted, delivered by the box) land in the
// first free slot in slot order; the player drags a bench turret onto another slot (move, swap,
// merge), onto a board cell (place, swap, merge) or onto the discard button. The bench takes the
// pointer's down, drag and up events of its own area; the record's copy of the bench is refreshed
// at the end of the frame after every change (the boxed state is not kept).
#pragma once

#include <string>
#include <vector>

#include "core/game_manager/singleton.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/pointer_events.h"

namespace Engine {
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Ostmere {

class TowerUi;
class TowerUiBase;
class SellBtn;

class MergeUiHandler : public Singleton<MergeUiHandler>,
                       public Engine::IPointerDownHandler,
                       public Engine::IInitializePotentialDragHandler,
                       public Engine::IDragHandler,
                       public Engine::IPointerUpHandler {
  public:
    // The bench merge: both turrets fly together over 0.2 s of real time.
    static constexpr float kMergeFly = 0.2f;

    // ---- designer data ----
    std::vector<Engine::Ref<TowerUiBase>> towerUiBases;  // slot order = where new turrets land
    Engine::Ref<Engine::RectTransform> holder;  // the dragged turret follows the pointer in it
    Engine::Ref<Engine::GameObject> towerUiHolder;
    std::string towerUiTemplate = "BenchTower";

    // ---- state ----
    std::vector<Engine::Ref<TowerUi>> currentTowerUis;  // creation order = save order
    Engine::Ref<TowerUiBase> oldBase;
    Engine::Ref<Engine::RectTransform> towerRect;

    TowerUi* CreateTowerUiByName(const std::string& towerName, int index, bool isInBox);
    void DestroyTowerUi_IE(TowerUi& _towerUi);
    void DestroyTowerUi(TowerUi& _towerUi) { DestroyTowerUi_IE(_towerUi); }
    bool HaveBaseEmpty() const;
    int BaseEmptyIndex() const;
    // The bench canvas's hit list at a screen point (a new list each call).
    std::vector<Engine::RaycastResult> GetResults(Engine::Vec2 screenPoint) const;
    static TowerUiBase* GetTowerUiBase(const std::vector<Engine::RaycastResult>& hits);
    static SellBtn* CheckSellBtn(const std::vector<Engine::RaycastResult>& hits);
    static bool HaveUiHanderEnable(const std::vector<Engine::RaycastResult>& hits);
    void SaveTowerUi();
    void DequenueTower();
    void TurnOnCadGlow(const std::string& towerName);
    void TurnOffCadGlow(const std::string& towerName);
    const std::vector<Engine::Ref<TowerUiBase>>& GetTowerUiBases() const { return towerUiBases; }
    TowerUiBase* Slot(int id) const;

    // ---- pointer ----
    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    // A new monster kind is being introduced: end any drag where the pointer is.
    void OnNewMonsterShow();
    void OnEnable() override;

    void OnSingletonAwake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void PointerUp(Engine::Vec2 screenPoint);
    void DropDecision(TowerUi& dragged, TowerUiBase& from, Engine::Vec2 screenPoint);
    void BenchMerge(TowerUi& resting, TowerUi& dragged, TowerUiBase& slot,
                    const std::string& mergeName);
    void DropOnBoard(TowerUi& dragged, TowerUiBase& from, Engine::Vec2 screenPoint);
    bool DragAllowed() const;
    Engine::Routine RestoreFromRecord();
    void FinishBenchMerge(std::uint32_t id);
    Engine::Routine SaveAtEndOfFrame();
    Engine::Routine SaveTowerUiRoutine();

    // Bench merges whose turrets are still flying together.
    struct PendingMerge {
        Engine::Ref<TowerUi> resting, dragged;
        Engine::Ref<TowerUiBase> slot;
        std::string name;
        std::uint32_t id = 0;
    };
    std::vector<PendingMerge> pending_;
    std::uint32_t lastMerge_ = 0;
    Engine::EventToken report_ = 0;
};

// Interface position -> world position through the battle camera (effects shown over the bench).
Engine::Vec3 UiToWorld(Engine::GameObject& uiObject, float z);

}  // namespace Ostmere
