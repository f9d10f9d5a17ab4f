/*
 * Plays the "new" sound and swings a button's object with one tween, which supplies the shrinking
 * size of the swing while the runtime's unscaled clock supplies its phase.
 */
#include "ui/new_item_wobble.h"

#include <cmath>

#include "core/game_config.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_manager.h"
#include "ui/sound_manager.h"

namespace Ostmere {

void NewItemWobble::Start(Engine::Component& button, Engine::Ref<Engine::GameObject> ping) {
    Sounds::Play(GameConfig::SHOP_NEW_SOUND, 0.8f, true);
    auto& rt = button.runtime();
    Engine::GameObject* self = &button.gameObject();
    const double t0 = rt.time().unscaledTime();
    Engine::Runtime* r = &rt;
    // A second Start during a wobble ends the first one; otherwise two tweens would set the same
    // angle.
    amplitude_.Kill();
    amplitude_ = rt.Get<Engine::TweenManager>()
                     .Value(*self, kAmplitude, 0, kSeconds,
                            [self, r, t0](float a) {
                                const double t = r->time().unscaledTime() - t0;
                                Engine::Vec3 e = self->transform().localEulerAngles();
                                // Half a second in at normal game speed, InExpo has barely lowered
                                // a from 30 (about 29.7), and sin(3.5) is about -0.35, so y is
                                // about 10.4 degrees. The x and z angles are kept.
                                e.y = static_cast<float>(-std::sin(t * kSwingSpeed) * a);
                                self->transform().SetLocalEulerAngles(e);
                            })
                     .SetEase(Engine::Ease::InExpo)
                     .OnComplete([ping] {
                         if (auto* p = ping.Get()) p->SetActive(true);
                     });
}

}  // namespace Ostmere
