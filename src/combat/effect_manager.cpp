/*
 * Plays the large skill effects and the quest reward flight from pooled objects, and animates the
 * sword icon of the wave bar. A bomb volley runs as a chain: a routine starts the drops one after
 * another, each drop tweens a pooled bomb down to a random spot, and the end of that tween sets
 * off the explosion there. Pooled objects carry their own key and lifetime, and the code here only
 * starts their return timer. That lifetime therefore has to outlast the animation it covers.
 */
#include "combat/effect_manager.h"

#include "combat/combat_links.h"
#include "core/game_config.h"
#include "core/pool/pool_supporter.h"
#include "core/pool/pool_system.h"
#include "core/utility/game_utility.h"
#include "core/utility/log_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/rect_transform.h"

namespace Ostmere {

namespace {

// Take from the keyed pool, or build one that returns itself there after `timer` seconds.
Engine::GameObject* TakeTimed(Engine::Runtime& rt, const std::string& key, const std::string& templ,
                              Engine::GameObject* parent, float timer, Engine::Vec3 at) {
    Engine::GameObject* obj = Pellum::PoolSystem::GetFromPool(key);
    // Key and timer are written only when the object is built. A reused one keeps the values it
    // was made with, so passing another timer later for the same key does not change it.
    if (!obj) {
        obj = rt.Instantiate(templ, parent);
        if (!obj) return nullptr;
        auto& s = obj->AddComponent<Pellum::PoolSupporter>();
        s.key = key;
        s.timer = timer;
    }
    obj->transform().SetPosition(at);
    if (auto* s = obj->GetComponent<Pellum::PoolSupporter>()) s->AutoReturn_IE();
    return obj;
}

}  // namespace

void EffectManager::ShowSnowStorm() {
    CombatCalls::PlaySfx(GameConfig::FREEZE_SOUND, 1.0f, false);
    Engine::GameObject* storm = snowStormVfx.Get();
    if (!storm) return;
    storm->SetActive(true);
    std::vector<Engine::ParticleSystem*> ps;
    storm->GetComponentsInChildren<Engine::ParticleSystem>(ps, true);
    for (auto* p : ps)
        p->Play(false);
}

Engine::Vec2 EffectManager::GetBoomPos() {
    auto& rng = runtime().random();
    // Each coordinate lands 2 to 3.5 units from zero on either side, so no bomb falls within 2
    // units of an axis. A first draw of 0.7 picks the negative range, 0.3 the positive one.
    auto side = [&rng] {
        return rng.Range(0.0f, 1.0f) > 0.5f ? rng.Range(-3.5f, -2.0f) : rng.Range(2.0f, 3.5f);
    };
    const float x = side();
    const float y = side();
    return {x, y};
}

void EffectManager::ShowBoomVfxNew() {
    StartAsync(BoomTurn());
}

Engine::Routine EffectManager::BoomTurn() {
    // The drops start about 0, 0.15, 0.3, 0.45 and 0.6 s after the call. The wait counts real
    // time, so the time scale does not stretch the gaps.
    for (int i = 0; i < 5; ++i) {
        DropOne();
        co_await Engine::WaitRealtime(0.15f);
    }
}

void EffectManager::DropOne() {
    const Engine::Vec2 p = GetBoomPos();
    const Engine::Vec3 start{p.x, p.y + 10, 0};
    // The lifetime of 1.25 s covers the fall of 1 s, so the bomb is still out of the pool when the
    // completion callback reads its position.
    Engine::GameObject* bomb = TakeTimed(runtime(), boomKey, boomVfx, &gameObject(), 1.25f, start);
    CombatCalls::PlaySfx(GameConfig::NUCLEAR_DROP_SOUND, 1.0f, true);
    if (!bomb) return;
    Engine::Transform* t = &bomb->transform();
    EffectManager* self = this;
    // With p = (-2.5, 3) the bomb falls from y = 13 to y = 3 at a steady 10 units per second.
    Engine::DOMove(*t, {p.x, p.y, 0}, 1.0f).SetEase(Engine::Ease::Linear).OnComplete([self, t] {
        self->Explode(t->position());
    });
}

void EffectManager::Explode(Engine::Vec3 at) {
    Engine::GameObject* fx = TakeTimed(runtime(), exploKey, explosionVfx, &gameObject(), 0.5f, at);
    CombatCalls::PlaySfx(GameConfig::NUCLEAR_EXPLOSION_SOUND, 1.0f, true);
    CombatCalls::Haptic(0.15f, 0.65f);
    if (auto* cam = Pellum::GameUtility::Camera())
        Engine::DOPunchPosition(cam->transform(), {0.2f, 0.2f, 0.2f}, 0.1f, 7, 1);
    if (fx)
        if (auto* ps = fx->GetComponent<Engine::ParticleSystem>()) ps->Play(true);
}

// Takes or builds like TakeTimed, with a lifetime of 2 s, but leaves placing the object to the
// caller, who must also expect null when the template cannot be built.
Engine::GameObject* EffectManager::GetQuestRewardAnim() {
    Engine::GameObject* obj = Pellum::PoolSystem::GetFromPool(animKey);
    if (!obj) {
        obj = runtime().Instantiate(giveQuestRewardAnim, giveQuestRewardParent.Get());
        if (!obj) return nullptr;
        auto& s = obj->AddComponent<Pellum::PoolSupporter>();
        s.key = animKey;
        s.timer = 2.0f;
    }
    if (auto* s = obj->GetComponent<Pellum::PoolSupporter>()) s->AutoReturn_IE();
    LogUtils::Log(obj->parent() ? obj->parent()->name() : std::string("(no parent)"));
    return obj;
}

// ---- the wave bar's sword ----

void IconSword::OnEnable() {
    // Enabling the icon again must not build a second endless sequence on the same transform.
    if (built_) return;
    built_ = true;
    pars.clear();
    if (auto* v = vfx.Get()) v->GetComponentsInChildren<Engine::ParticleSystem>(pars, true);
    auto& tweens = runtime().Get<Engine::TweenManager>();
    sequence = tweens.CreateSequence();
    IconSword* self = this;
    // One rock is two loops of 0.4 s, out to endZ and back. The particles hang on the rock's
    // completion because the outer sequence repeats without end and never completes.
    Engine::Tween rock = Engine::DOLocalRotate(transform(), {0, 0, endZ}, 0.4f)
                             .SetEase(Engine::Ease::InOutCirc)
                             .SetLoops(2, Engine::LoopType::Yoyo)
                             .OnComplete([self] {
                                 for (auto* p : self->pars)
                                     p->Play(true);
                             });
    sequence.Append(rock).SetTarget(*this).SetLoops(-1, Engine::LoopType::Restart);
}

void IconSwordHolder::Update() {
    Engine::GameObject* c = rightCenter.Get();
    if (!c) return;
    // An interface node's place follows its parent's size only when laid out: the fill has just
    // grown this frame.
    if (auto* r = c->GetComponent<Engine::RectTransform>()) r->Sync();
    transform().SetPosition(c->transform().position());
}

}  // namespace Ostmere
