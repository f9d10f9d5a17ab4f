/*
 * Plays a reward icon's flight: it appears at the quest's reward icon, grows, moves to the target,
 * then runs the caller's action and is hidden by a zero scale.
 */
#include "combat/give_quest_reward_anim.h"

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/graphic.h"

namespace Ostmere {

void GiveQuestRewardAnim::GiveSkillAnim(Engine::Transform& target, const std::string& sprite,
                                        std::function<void()> action) {
    if (auto* img = icon.Get()) img->sprite = sprite;
    if (auto* from = questRewardIcon.Get()) transform().SetPosition(from->transform().position());
    // A finished run leaves the scale at 0, so it is reset before the growth to 1.5 starts.
    transform().SetLocalScale({1, 1, 1});
    gameObject().SetActive(true);
    arrived_ = std::move(action);
    target_ = target.gameObject().SelfRef();
    // The tweens die with this object, so they may hold it.
    GiveQuestRewardAnim* self = this;
    Engine::DOScale(transform(), 1.5f, kGrowSeconds)
        .SetEase(Engine::Ease::InSine)
        .OnComplete([self] {
            // The button may have gone meanwhile: the icon then lands where it is.
            Engine::GameObject* to = self->target_.Get();
            // The position is read when the growth ends, so the flight heads for where the target
            // is by then. Without a target the move still completes, so the action still runs.
            const Engine::Vec3 end = to ? to->transform().position() : self->transform().position();
            Engine::DOMove(self->transform(), end, kFlySeconds)
                .SetEase(Engine::Ease::InOutCubic)
                .OnComplete([self] {
                    auto done = std::move(self->arrived_);
                    // Cleared explicitly because a moved-from std::function is not guaranteed to
                    // be empty.
                    self->arrived_ = nullptr;
                    if (done) done();
                    self->transform().SetLocalScale({0, 0, 0});
                });
        });
}

}  // namespace Ostmere
