// ArmyBaseManager: the walled fort at the world origin. Enemies that reach it strike it; at 0
// health the wave fails and the fort falls. It refills at every wave start, can be upgraded to
// a level with more health, and gives feedback on every blow: sound, a haptic and the wall on
// the attacker's side shaking with a red flash.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_manager/singleton.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"

namespace Engine {
class GameObject;
class WorldText;
class BoxCollider2D;
class SpriteRenderer;
class ParticleSystem;
}  // namespace Engine

namespace Ostmere {

class HeathBar;

struct ArmyBaseSO {
    std::string armyBaseName;
    int level = 0;
    double upgradePrice = 0;
    std::string avatar;
    int health = 0;
};

// data/army_bases.json: levels 1, 2, 3, ... without gaps, unique names, upgrade prices rising.
std::vector<ArmyBaseSO> ParseArmyBaseSOs(const std::string& text, const std::string& name);
std::vector<ArmyBaseSO> LoadArmyBaseSOs(const std::filesystem::path& file);

enum class BaseWallStates { Normal = 0, Broken = 1 };

class BaseWallVibrate : public Engine::Component {
  public:
    Engine::Vec3 direct{0, 1, 0};
    float intensity = 0.08f;
    Engine::SpriteRenderer* spriteRenderer = nullptr;
    std::string spriteByStates[2];
    Engine::Vec3 initPos{};

    void WallVibrate();
    void SetSpriteByState(BaseWallStates state);
    void OnEnable() override;

  private:
    bool captured_ = false;
    Engine::Tween move_;
    // The running red flash. Nothing else animates the wall's colour, so the next blow replaces
    // the flash by its handle instead of searching the running tweens for the renderer's.
    Engine::Tween flash_;
};

class ArmyBaseManager : public Singleton<ArmyBaseManager> {
  public:
    std::vector<ArmyBaseSO> armyBaseSOs;
    const ArmyBaseSO* currentArmyBase = nullptr;
    Engine::Ref<Engine::WorldText> levelTxt;
    HeathBar* heathBar = nullptr;
    Engine::BoxCollider2D* boxCollider = nullptr;
    std::vector<BaseWallVibrate*> baseWallVibrates;  // top, bottom, right, left
    Engine::Ref<Engine::GameObject> vfx;
    std::vector<Engine::ParticleSystem*> particleSystems;
    std::vector<Engine::Ref<Engine::GameObject>> brokenVfx;
    std::vector<Engine::Ref<Engine::GameObject>> confettiVfx;
    std::vector<Engine::Ref<Engine::GameObject>> flags;
    Engine::Ref<Engine::GameObject> flameVfx;
    // The level's look: its floor (the record's avatar) and the matching corner towers.
    Engine::Ref<Engine::SpriteRenderer> floorRenderer;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> cornerRenderers;
    bool armyBaseIsDestroyed = false;
    int maxHealth = 0;
    int level = 1;
    bool bonusSkillOnWith50Per = false;
    bool upgradeBaseOnWith10Per = false;
    bool tutorialOn = false;

    int ArmyBaseHealth() const { return armyBaseHealth_; }
    void SetArmyBaseHealth(int value);

    void TakeDamege(int damege, Engine::Vec3 enemyPos);
    void FullHealthOnNewWave(int, int);
    void UpgradeBase();
    const ArmyBaseSO* GetNextLevel() const;
    // Whether a level above the current one exists, asked without GetNextLevel's log line for
    // "none": the upgrade button asks every frame, and at the top level it would flood the log.
    bool HasNextLevel() const;
    double GetUpgradePrice() const;
    const ArmyBaseSO* GetArmyBaseByName(const std::string& name) const;
    void ShowConfettiVfx();
    void HideFlags();
    void ShowFlameVfx();
    void ShowAttackRange() {}
    // Dresses the fort in the current level's floor and corner towers.
    void ShowLevelLook();
    // "base/Floor_Lv2" -> "base/Corner_Lv2"; empty when the floor key is not of that form.
    static std::string CornerKeyFor(const std::string& floorKey);
    // The wall facing an attacker at p: 0 top, 1 bottom, 2 right, 3 left.
    static int WallIndexFor(Engine::Vec3 p, Engine::Vec2 boxSize);

    void OnSingletonAwake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void Initialize();
    void WallVibrate(Engine::Vec3 p);
    void ArmyBaseDestroy();
    void ShowVfx(Engine::GameObject* obj);
    void ShowFlags();
    Engine::Routine BrokenVfx_IE();
    Engine::Routine BrokenBaseWall_IE();
    Engine::Routine ShowConfetti_IE();
    Engine::Routine Flame_IE();

    int armyBaseHealth_ = 0;
    Engine::EventToken report_ = 0;
    Engine::Tween refill_;
};

}  // namespace Ostmere
