// TutorialManager: the three guided lessons over the normal game, each holding the battle at time
// scale 0 in the `Tutorial` game state while the overlay shows where to press or drag:
//
//   merge lesson        the first play (level 1, first wave): buy a turret, merge the two bench
//                       turrets, merge the two board turrets, drop the bench turret onto the
//                       board's; each step is written to the record as it shows, so a player who
//                       quits comes back to the same step
//   base-upgrade lesson the first blow that leaves the base at 90 health or less: press the
//                       upgrade button
//   auto-spawn lesson   the start of level 1's second wave: press the box, then its panel's start
//
// The board, the bench, the buttons, the base and the speed-up panel report the player's action
// through the step actions below (their links are connected here). Each lesson ends in `Normal`
// at time scale 1 with its done flag in the record.
#pragma once

#include <array>
#include <string>

#include "board/board_links.h"
#include "core/game_manager/singleton.h"
#include "core/user_data/user_data.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace Ostmere {

class Tutorial_UiController;

class TutorialManager : public Singleton<TutorialManager> {
  public:
    enum class Lesson { None, Merge, UpgradeBase, AutoSpawn };

    // ---- step actions, raised by the parts the player acts on ----
    Engine::Event<> Tutorial_BuyTowerSuccess;
    Engine::Event<> Tutorial_MergeUiSuccess;
    Engine::Event<> Tutorial_MergeSuccess;
    Engine::Event<> Tutorial_ToAttackGridSuccess;
    Engine::Event<> Tutorial_StartUpgradeBase;
    Engine::Event<> Tutorial_SuccessUpgradeBase;
    Engine::Event<> Tutorial_ClickBtnSuccess;
    Engine::Event<> Tutorial_ClickClaimSuccess;

    UserData* userData = nullptr;
    Tutorial_UiController* tutorial_UiController = nullptr;

    // Spotlight sizes in canvas pixels (designer data).
    Engine::Vec2 followBuyBtnSize{250, 250};
    Engine::Vec2 followMergeSize{250, 250};
    Engine::Vec2 followGridSize{250, 250};
    Engine::Vec2 followUpgradeBtnSize{250, 250};
    Engine::Vec2 followHealthBarSize{250, 250};
    Engine::Vec2 followBoxBtnSize{250, 250};
    Engine::Vec2 followClaimSize{250, 250};

    // Entry points of the base (first blow to 90 or less) and of the wave spawner.
    void Tutorial_UpgradeBase();
    void Start_AutoSpawnTutorial();

    Lesson CurrentLesson() const { return lesson_; }
    // What the hand and each hole point at, as names a script can click or drag: an element's
    // name, or a world position written @X,Y. Empty where nothing is pointed at.
    struct Pointing {
        std::string motion;  // "tap", "swipe" or empty
        std::string tap, from, to;
        std::array<std::string, 2> holes;
    };
    const Pointing& pointing() const { return pointing_; }
    // The hand is out and the overlay waits for the player (not standing aside for a panel).
    bool WaitsForPlayer() const;
    // A panel opened over the upgrade lesson; the overlay lets it be answered.
    bool StandsAside() const { return coveredByPanel_; }
    // Whether the overlay darkens a screen point (outside every open hole).
    bool Covers(Engine::Vec2 screenPoint) const;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

  protected:
    void OnSingletonAwake() override;

  private:
    void StartTutorial();
    void AddAction();
    void SubtractAction();
    Engine::Routine BuyTowerStep();
    void MergeUiStep();
    void MergeStep();
    void ToAttackGrid();
    void EndTutorial();
    Engine::Routine UpgradeBaseRoutine();
    void SuccessUpgradeTutorial();
    void LeaveUpgradeTutorial();
    static bool CanUpgradeBase();
    void AddAction_AutoSpawn();
    void SubtractAction_AutoSpawn();
    void ClickBtnStep();
    void ShowAutoSpawnPopupStep();
    void End_AutoSpawnTutorial();

    void Enter(Lesson lesson);
    void Leave();
    void ShowHand();
    void OpenHole(int hole, Engine::Vec3 pos, Engine::Vec2 size, float seconds, bool fromNothing,
                  const std::string& target);
    void ClearPointing();
    // The base and the cell left of it, as the interface sees them.
    Engine::Vec3 BaseUiPos() const;
    Engine::Vec3 LeftOfBaseUiPos() const;
    std::string BaseToken() const;
    std::string LeftOfBaseToken() const;
    void ConnectLinks();
    void DisconnectLinks();

    Lesson lesson_ = Lesson::None;
    Pointing pointing_;
    bool coveredByPanel_ = false;
    Engine::Connection merge_[4];
    Engine::Connection upgrade_;
    Engine::Connection autoSpawn_[2];
    Engine::RoutineHandle lessonRoutine_;
    Engine::EventToken report_ = 0;
};

}  // namespace Ostmere
