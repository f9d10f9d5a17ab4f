/*
 * Keeps a bench slot and its turret in step, and drives the two looks a bench turret can take on:
 * boxed and glowing. A boxed turret hides its icon and level while a looping sequence runs, and
 * the end of that sequence opens the box. The glow is a separate endless pulse with its own tween
 * handle, so either effect can start or stop without the other.
 */
#include "board/tower_ui.h"

#include "board/board_links.h"
#include "board/merge_ui_handler.h"
#include "core/game_config.h"
#include "core/pool/object_pooler_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Ostmere {

// Links both sides at once: the slot refers to the turret, and the turret takes the slot's
// position and id. Passing null empties the slot only. A slot the turret stood in before is not
// cleared here, so the caller has to do that.
void TowerUiBase::SaveTowerUi(TowerUi* _tower) {
    if (!_tower) {
        towerUi.Reset();
        return;
    }
    towerUi = _tower->SelfRef<TowerUi>();
    _tower->transform().SetPosition(transform().position());
    _tower->index = id;
}

void TowerUi::Awake() {
    if (cadVfx) cadVfx->SetActive(false);
}

Engine::RectTransform& TowerUi::Rect() {
    return Engine::RectOf(gameObject());
}

void TowerUi::SetAvatar(const std::string& sprite) {
    if (avatar) avatar->sprite = sprite;
}

void TowerUi::SetupInformation(const std::string& _towerName, int _level, int _index) {
    towerName = _towerName;
    index = _index;
    if (levelTxt) levelTxt->text = std::to_string(_level);
}

void TowerUi::SetBox(bool inBox) {
    isInBox = inBox;
    if (!inBox) {
        if (box) box->SetActive(false);
        return;
    }
    if (box) {
        box->SetActive(true);
        // UnBox shrinks the box to 0, so one that is shown again needs its full size back.
        box->transform().SetLocalScale({1, 1, 1});
    }
    if (avatar) avatar->gameObject().SetActive(false);
    if (levelBg) levelBg->SetActive(false);
    auto& tweens = runtime().Get<Engine::TweenManager>();
    // Boxing again restarts the wait; with the old sequence left running, its completion would
    // open the box early.
    boxAnim_.Kill();
    boxAnim_ = tweens.CreateSequence();
    boxAnim_.SetTarget(*this);
    if (box) {
        boxAnim_.AppendInterval(kBoxWait).Append(
            Engine::DOShakeRotation(box->transform(), kBoxShake, {0, 0, 10}, 10, 90));
    } else {
        // Without a box object the shake's time is still waited out, so the turret opens after
        // kBoxLoops times (kBoxWait + kBoxShake) either way.
        boxAnim_.AppendInterval(kBoxWait + kBoxShake);
    }
    boxAnim_.SetLoops(kBoxLoops).OnComplete([this] { UnBox(); });
}

void TowerUi::UnBox() {
    isInBox = false;
    boxAnim_.Kill();
    if (avatar) avatar->gameObject().SetActive(true);
    if (levelBg) levelBg->SetActive(true);
    if (box) {
        Engine::GameObject* b = box.Get();
        box->transform().SetLocalEulerAngles({0, 0, 0});
        Engine::DOScale(b->transform(), 0.0f, 0.2f).OnComplete([b] { b->SetActive(false); });
    }
    if (auto* pools = ObjectPoolerManager::Instance())
        pools->GetVFX(ObjectPoolerManager::SmokeVfx, UiToWorld(gameObject(), -1));
    BoardCalls::PlaySfx(GameConfig::APPEAR_SOUND, 0.7f);
}

void TowerUi::ShowCadGlow() {
    // Set before the null check, so the flag is right even for a turret that has no glow object.
    isShowCadGlow = true;
    if (!cadVfx) return;
    cadVfx->SetActive(true);
    // Showing a glow that is already pulsing must start from scale 1 again, or the pulse would run
    // between its current size and 1.1.
    glow_.Kill();
    Engine::DOKill(cadVfx->transform());
    cadVfx->transform().SetLocalScale({1, 1, 1});
    glow_ = Engine::DOScale(cadVfx->transform(), 1.1f, 0.35f)
                .SetEase(Engine::Ease::Linear)
                .SetUpdate(true)
                .SetLoops(-1, Engine::LoopType::Yoyo);
}

void TowerUi::ShowOffCadGlow() {
    isShowCadGlow = false;
    glow_.Kill();
    if (!cadVfx) return;
    Engine::DOKill(cadVfx->transform());
    cadVfx->transform().SetLocalScale({1, 1, 1});
    cadVfx->SetActive(false);
}

}  // namespace Ostmere
