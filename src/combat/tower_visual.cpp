#include "combat/tower_visual.h"

#include "engine/core/game_object.h"

namespace Ostmere {

void TowerVisual::ShowCadGlow() {
    isShowCadGlow = true;
}
void TowerVisual::ShowOffCadGlow() {
    isShowCadGlow = false;
}
float TowerVisual::LookAtEnemy(const Engine::GameObject&) {
    return 180.0f;
}
void TowerVisual::ScaleOnAttack() {}
void TowerVisual::OnEnable() {}

}  // namespace Ostmere
