/*
 * Gives the discard button its looping icon wiggle and its feedback after a drop: a sound, smoke,
 * a pop and an interstitial request; the dropped turret itself is not touched here.
 */
#include "board/sell_btn.h"

#include "board/board_links.h"
#include "board/merge_ui_handler.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/pool/object_pooler_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"

namespace Ostmere {

void SellBtn::Start() {
    if (!recycleIcon) return;
    auto seq = runtime().Get<Engine::TweenManager>().CreateSequence();
    seq.SetTarget(recycleIcon->transform());
    seq.AppendInterval(1.0f)
        .Append(Engine::DOShakeRotation(recycleIcon->transform(), 0.3f, {0, 0, 25}, 5, 1))
        .SetLoops(-1, Engine::LoopType::Yoyo)
        .SetUpdate(true);
}

void SellBtn::Sell() {
    BoardCalls::PlaySfx(GameConfig::DISCARD_SOUND, 0.9f);
    if (auto* pools = ObjectPoolerManager::Instance())
        pools->GetVFX(ObjectPoolerManager::SmokeVfx, UiToWorld(gameObject(), -1));
    // A second discard can arrive during the 0.6 s pop, so the running tween is ended and the
    // scale put back to 1; otherwise the new pop would swing back to a half-grown size.
    Engine::DOKill(transform());
    transform().SetLocalScale({1, 1, 1});
    Engine::DOScale(transform(), 1.2f, 0.3f).SetLoops(2, Engine::LoopType::Yoyo).SetUpdate(true);
    if (auto* gm = GameManager::Instance()) gm->ShowInterAds("");
}

}  // namespace Ostmere
