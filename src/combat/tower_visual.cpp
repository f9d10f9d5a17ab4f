#include "combat/tower_visual.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"

namespace Ostmere {

// Templates wire cadVfx after adding the component, so the first-activation hide waits for the
// first frame; a hint lit before then stays lit.
void TowerVisual::Start() {
    if (auto* fx = cadVfx.Get(); fx && !isShowCadGlow) fx->SetActive(false);
}

void TowerVisual::ShowCadGlow() {
    isShowCadGlow = true;
    Engine::GameObject* fx = cadVfx.Get();
    if (!fx) return;
    fx->SetActive(true);
    Engine::DOKill(fx->transform());
    Engine::DOScale(fx->transform(), 1.1f, 0.35f)
        .SetEase(Engine::Ease::Linear)
        .SetUpdate(true)
        .SetLoops(-1, Engine::LoopType::Yoyo);
}

void TowerVisual::ShowOffCadGlow() {
    isShowCadGlow = false;
    Engine::GameObject* fx = cadVfx.Get();
    if (!fx) return;
    Engine::DOKill(fx->transform());
    fx->transform().SetLocalScale({1, 1, 1});
    fx->SetActive(false);
}

float TowerVisual::LookAtEnemy(const Engine::GameObject& enemy) {
    Engine::GameObject* pivot = visualParent.Get();
    if (!pivot) return 0;
    auto& t = pivot->transform();
    const Engine::Vec3 d = enemy.transform().position() - t.position();
    // Compared as bits: -0 and +0 give different arc tangents.
    if (!aimKnown_ || std::bit_cast<std::uint32_t>(d.x) != std::bit_cast<std::uint32_t>(aimX_) ||
        std::bit_cast<std::uint32_t>(d.y) != std::bit_cast<std::uint32_t>(aimY_)) {
        // Up (+y) towards the enemy: the angle of the direction less a quarter turn.
        aim_ = std::atan2(d.y, d.x) * Engine::kRad2Deg - 90.0f;
        aimX_ = d.x;
        aimY_ = d.y;
        aimKnown_ = true;
    }
    toRotation = aim_;
    const float now = t.rotationZ();
    const float parentZ = now - t.localEulerAngles().z;
    const float step = kTurnSpeed * runtime().time().deltaTime();
    const float turned = Engine::Mathf::MoveTowardsAngle(now, toRotation, step);
    Engine::Vec3 e = t.localEulerAngles();
    e.z = turned - parentZ;
    t.SetLocalEulerAngles(e);
    return std::fabs(Engine::Mathf::DeltaAngle(turned, toRotation));
}

void TowerVisual::ScaleOnAttack() {
    Engine::GameObject* pivot = visualParent.Get();
    if (!pivot) return;
    Engine::Transform* t = &pivot->transform();
    Engine::DOScale(*t, 1.1f, 0.1f).OnComplete([t] { Engine::DOScale(*t, 1.0f, 0.1f); });
}

}  // namespace Ostmere
