/*
 * Shows floating numbers at world positions and recycles their objects. The manager takes an
 * object from the pool or instantiates one, and ShowLogTxt then runs its flight and puts it back
 * from the last tween's callback. Damage numbers are also remembered for a short time, so that
 * hits close together stack in rows and, once the stack is full, add up in the top number. Since a
 * pooled object can return with tweens and looks from its last use, each flight begins with
 * Restart.
 */
#include "ui/world_log_manager.h"

#include <algorithm>

#include "core/pool/object_pooler_manager.h"
#include "core/utility/game_utility.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"

namespace Ostmere {

namespace {

// Without the battle's pool manager (a bare scene, tests) the texts wait here between uses.
struct SpareLogTexts {
    PoolMap pools;
};

// Picks between the two pools by the same test as TakeFromPool; the two must agree, or returned
// texts would not be found again.
void ReturnToPool(Engine::GameObject& obj) {
    if (auto* pooler = ObjectPoolerManager::Instance())
        pooler->ObjectToPool(ObjectPoolerManager::LogTxt, obj);
    else
        PoolOps::PutBack(obj.runtime().Get<SpareLogTexts>().pools, ObjectPoolerManager::LogTxt,
                         obj);
}

Engine::GameObject* TakeFromPool(Engine::Runtime& rt) {
    if (auto* pooler = ObjectPoolerManager::Instance())
        return pooler->GetFromPool(ObjectPoolerManager::LogTxt);
    return PoolOps::TakeOut<IPooledObject>(rt.Get<SpareLogTexts>().pools,
                                           ObjectPoolerManager::LogTxt);
}

}  // namespace

// ---- ShowLogTxt ----

void ShowLogTxt::Awake() {
    if (!logTxt)
        if (auto* t = gameObject().GetComponentInChildren<Engine::WorldText>(true))
            logTxt = t->SelfRef<Engine::WorldText>();
    if (!icon)
        if (auto* s = gameObject().GetComponentInChildren<Engine::SpriteRenderer>(true))
            icon = s->SelfRef<Engine::SpriteRenderer>();
}

// Alpha is computed from the stored colour, not the current one, so repeated calls during a fade
// do not compound. At opacity 0.5 an opaque text gets alpha 0.5 and its outline 0.4.
void ShowLogTxt::ApplyOpacity() {
    if (auto* t = logTxt.Get()) {
        t->color = textColor_;
        t->color.a = textColor_.a * canvasGroup;
        t->outline.a = 0.8f * canvasGroup;
    }
    if (auto* i = icon.Get()) i->color.a = canvasGroup;
}

void ShowLogTxt::ToPool() {
    ReturnToPool(gameObject());
}

Engine::WorldText* ShowLogTxt::Restart(const std::string& log, Engine::Color color, bool withIcon) {
    Engine::WorldText* text = logTxt.Get();
    if (!text) return nullptr;
    // A text taken from the pool may still be running its last flight.
    Engine::DOKill(transform());
    // Three targets carry tweens: this transform the movement, the text's transform the shrinking,
    // and the component the fade. A survivor could move or fade the new text, or send it back to
    // the pool in mid-flight.
    Engine::DOKill(text->transform());
    runtime().Get<Engine::TweenManager>().KillTarget(this);
    text->gameObject().SetActive(true);
    if (icon) icon->gameObject().SetActive(withIcon);
    textColor_ = color;
    text->text = log;
    canvasGroup = 1;
    ApplyOpacity();
    // A finished ShowText leaves the text at scale 0, so without this a reused object would stay
    // invisible.
    text->transform().SetLocalScale({1, 1, 1});
    return text;
}

void ShowLogTxt::SetLog(const std::string& log) {
    if (auto* t = logTxt.Get()) t->text = log;
}

// Drifts for 0.6 s, then fades and shrinks together for 0.4 s, 1 s in all. With the default spread
// it rises by 0.2 to 0.7 units.
void ShowLogTxt::ShowText(const std::string& log, Engine::Vec3 pos, Engine::Color color) {
    Engine::WorldText* text = Restart(log, color, false);
    if (!text) return;
    transform().SetPosition(pos);

    auto& rng = runtime().random();
    float dx = rng.Range(-spreadX, spreadX);
    float dy = rng.Range(0.2f, spread + 0.2f);
    Engine::Transform* textT = &text->transform();
    ShowLogTxt* self = this;
    Engine::DOMove(transform(), pos + Engine::Vec3{dx, dy, 0}, 0.6f)
        .SetEase(Engine::Ease::OutSine)
        .SetUpdate(true)
        .OnComplete([self, textT] {
            self->runtime()
                .Get<Engine::TweenManager>()
                .Value(*self, 1, 0, 0.4f,
                       [self](float a) {
                           self->canvasGroup = a;
                           self->ApplyOpacity();
                       })
                .SetEase(Engine::Ease::OutQuint)
                .SetUpdate(true);
            // Only the shrink returns the object; it lasts as long as the fade, so changing one
            // duration alone would cut the fade short or leave the object waiting.
            Engine::DOScale(*textT, 0.0f, 0.4f).SetUpdate(true).OnComplete([self] {
                self->ToPool();
            });
        });
}

void ShowLogTxt::ShowIconPhysic(const std::string& log, Engine::Vec3 pos, Engine::Color color,
                                int direct) {
    Engine::WorldText* text = Restart(log, color, true);
    if (!text) return;
    transform().SetPosition(pos);

    // direct sets side and distance: 1 ends 0.85 units to the right, -1 as far to the left. Both
    // axes take 1 s, so the return to the pool can hang on the vertical tween alone.
    ShowLogTxt* self = this;
    Engine::DOMoveX(transform(), pos.x + 0.85f * static_cast<float>(direct), 1)
        .SetEase(Engine::Ease::Linear)
        .SetUpdate(true);
    Engine::DOMoveY(transform(), pos.y - 1, 1)
        .SetEase(Engine::Ease::OutBounce)
        .SetUpdate(true)
        .OnComplete([self] { self->ToPool(); });
}

// ---- WorldLogManager ----

ShowLogTxt* WorldLogManager::Take(Engine::Vec3 spwanPos) {
    Engine::GameObject* obj = TakeFromPool(runtime());
    if (!obj) {
        auto* pooler = ObjectPoolerManager::Instance();
        std::string templ = pooler && !pooler->logTxt.empty() ? pooler->logTxt : kLogTxtTemplate;
        obj = runtime().Instantiate(templ, &gameObject());
        if (!obj) return nullptr;
        obj->SetName(templ);
        obj->transform().SetPosition(spwanPos);
    } else {
        obj->SetParent(&gameObject());
    }
    return obj->GetComponent<ShowLogTxt>();
}

void WorldLogManager::ShowLogDamege(int damege, Engine::Vec3 spwanPos) {
    const double now = runtime().time().unscaledTime();
    // Old entries go first because top points into this vector; nothing may be added or removed
    // until the last use of top.
    std::erase_if(recent_, [now](const Recent& r) { return now - r.shownAt > kStackSeconds; });
    int row = 0;
    Recent* top = nullptr;
    for (Recent& r : recent_)
        if (Engine::Vec3::Distance(r.at, spwanPos) <= kNearby && r.row + 1 > row) {
            row = r.row + 1;
            top = &r;
        }
    // A number lives 1 s, longer than it stays in a stack, so the top one is still its own.
    if (row >= kMaxRows && top && top->text) {
        // With rows 0 to 2 taken, a fourth hit of 5 on a top number of 10 makes it show 15. The
        // entry's time is not renewed, so it still leaves the stack 0.6 s after it first appeared.
        top->damage += damege;
        top->text->SetLog(Pellum::GameUtility::SimpleText(top->damage, 1));
        return;
    }
    Engine::Vec3 at = spwanPos + Engine::Vec3{0, kRowHeight * static_cast<float>(row), 0};
    // The number below has been rising since it appeared; a row counted from the hit alone would
    // start inside it, so the new one starts a row above where that number stands now.
    if (top && top->text) at.y = std::max(at.y, top->text->transform().position().y + kRowHeight);
    ShowLogTxt* t = Take(at);
    if (t) t->ShowText(DamageText(damege), at, Engine::Color::White());
    recent_.push_back({spwanPos, now, row, static_cast<double>(damege),
                       t ? t->SelfRef<ShowLogTxt>() : Engine::Ref<ShowLogTxt>()});
}

// A ring of eight texts: the ninth different figure overwrites the first. The returned reference
// points into a slot that a later call may rewrite, so use it at once.
const std::string& WorldLogManager::DamageText(int damege) {
    for (std::size_t i = 0; i < printedCount_; ++i)
        if (printed_[i].damage == damege) return printed_[i].text;
    PrintedDamage& slot = printed_[printedNext_];
    printedNext_ = (printedNext_ + 1) % printed_.size();
    // Bounds the search to filled slots; an unused one holds damage 0 with an empty text and would
    // wrongly match a hit of 0.
    if (printedCount_ < printed_.size()) ++printedCount_;
    slot.damage = damege;
    slot.text = Pellum::GameUtility::SimpleText(damege, 1);
    return slot.text;
}

// Coin texts take no part in the stacking, so several at one place can overlap.
void WorldLogManager::ShowLogIcon(double coin, Engine::Vec3 spwanPos, int direct) {
    if (auto* t = Take(spwanPos))
        t->ShowIconPhysic(Pellum::GameUtility::SimpleText(coin, 1), spwanPos,
                          Engine::Color(1, 0.92f, 0.016f, 1), direct);
}

}  // namespace Ostmere
