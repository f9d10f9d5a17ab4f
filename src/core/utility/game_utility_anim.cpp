// The two animations of GameUtility, on the runtime's tween service.
#include <cmath>

#include "core/utility/game_utility.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/text.h"

namespace Pellum {

Engine::Tween GameUtility::RewardTxtAnim(Engine::Text& text, double startValue, double endValue,
                                         float timer, Engine::TweenCallback OnAnimEnd,
                                         Engine::Ease ease) {
    // The tween drives a 0..1 progress; the value itself stays a double so large rewards keep
    // their digits and the last step lands exactly on endValue.
    Engine::Text* target = &text;
    Engine::Tween tween = text.runtime().Get<Engine::TweenManager>().Value(
        text, 0.0f, 1.0f, timer, [target, startValue, endValue](float t) {
            const double value = t >= 1.0f ? endValue : startValue + (endValue - startValue) * t;
            target->text = SimpleText(std::nearbyint(value), 1);
        });
    tween.SetEase(ease).SetUpdate(true);
    if (OnAnimEnd) tween.OnComplete(std::move(OnAnimEnd));
    return tween;
}

Engine::Tween GameUtility::Blink2DByDoTween(Engine::SpriteRenderer& spriteRenderer,
                                            Engine::Color oldColor, Engine::Color targetColor,
                                            float blinkIntensity, float blinkDuration) {
    auto& tweens = spriteRenderer.runtime().Get<Engine::TweenManager>();
    tweens.KillTarget(Engine::TweenTarget(spriteRenderer).key);
    spriteRenderer.color = targetColor * blinkIntensity;
    Engine::SpriteRenderer* target = &spriteRenderer;
    return tweens.To(
        spriteRenderer, [target] { return target->color; },
        [target](Engine::Color c) { target->color = c; }, oldColor, blinkDuration);
}

}  // namespace Pellum
