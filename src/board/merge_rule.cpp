/*
 * Turns a merge path into a plain set of effects, then plays that set. Keeping the choice apart
 * from the playing lets the board and the bench share one sequence and differ only in the data.
 */
#include "board/merge_rule.h"

#include "core/game_manager/game_manager.h"
#include "core/pool/object_pooler_manager.h"
#include "core/quest_messages.h"

namespace Ostmere {

MergeEffects MergeEffectsFor(MergePath path, Engine::Vec3 at) {
    MergeEffects effects;
    effects.vfxAt = at;
    switch (path) {
        case MergePath::GridToGrid:
            effects.tutorialSignal = TutorialSignal::Tutorial_MergeSuccess;
            break;
        case MergePath::GridToBench:
            break;
        case MergePath::BenchToGrid:
            effects.tutorialSignal = TutorialSignal::Tutorial_ToAttackGridSuccess;
            break;
        case MergePath::BenchToBench:
            effects.tutorialSignal = TutorialSignal::Tutorial_MergeUiSuccess;
            break;
    }
    return effects;
}

void PlayMergeEffects(const MergeEffects& effects) {
    // A missing pool manager costs only the flash, and a missing GameManager only the ad and the
    // lesson signal; the sound and the quest message go out regardless.
    if (auto* pools = ObjectPoolerManager::Instance())
        pools->GetVFX(ObjectPoolerManager::MergeVfx, effects.vfxAt);
    BoardCalls::PlaySfx(effects.sound, effects.soundVolume);
    auto* gm = GameManager::Instance();
    if (gm) gm->ShowInterAds(effects.adPlacement);
    QuestMessages::SendMessageToCurrentQuest(effects.questKey, effects.questAmount,
                                             QuestValueUpdateType::ModifyByMessageValue);
    // The signal is filled in for a path whether or not a lesson is running, so the game state is
    // tested here.
    if (effects.tutorialSignal && gm && gm->currentGameState == GameStates::Tutorial)
        BoardCalls::Tutorial(*effects.tutorialSignal);
}

}  // namespace Ostmere
