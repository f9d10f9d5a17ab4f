/*
 * Plays a merge as three effects on the new turret: a punch of its scale, a glow that swells and
 * fades, and a level label that rises. The grid and bench entry points build different nodes in
 * different units, then share the same curves through Animate, which drives a temporary child node
 * and destroys it at the end. Nothing is stored between calls, as each tween carries the pointers
 * and settings it needs.
 */
#include "board/merge_pop.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "board/tower_ui.h"
#include "combat/tower_controller.h"
#include "core/scene_kit/scene_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Ostmere {

namespace {

constexpr Engine::Color kLevelColour{1, 0.87f, 0.3f, 1};

// Running tweens are killed and the scale is put back to 1 first, because a punch springs back to
// the scale it started from. A bench turret fresh from CreateTowerUiByName is at scale 0 with its
// grow-in tween under way; without the reset the punch would start from there.
void Punch(Engine::Transform& t, const MergePopSettings& s) {
    Engine::DOKill(t);
    t.SetLocalScale({1, 1, 1});
    Engine::DOPunchScale(t, {s.punch, s.punch, 0}, s.punchSeconds, s.punchVibrato, 0.6f)
        .SetUpdate(true);
}

// Runs step(t) for t from 0 to 1 over `seconds` of real time, then destroys `obj`.
template <class Step>
void Animate(Engine::GameObject& obj, float seconds, Step step) {
    Engine::GameObject* self = &obj;
    // Applied at once, so the node is not drawn at its default size and colour before the tween's
    // first update.
    step(0.0f);
    obj.runtime()
        .Get<Engine::TweenManager>()
        .Value(obj, 0, 1, seconds, [step](float t) mutable { step(t); })
        .SetEase(Engine::Ease::Linear)
        .SetUpdate(true)
        .OnComplete([self] { self->runtime().Destroy(self); });
}

float LevelAlpha(float t, float fadeShare) {
    if (t <= fadeShare) return 1;
    return std::max(0.0f, 1 - (t - fadeShare) / (1 - fadeShare));
}

// Quick at first and slowing towards the end: from 0.6 to 1.9, t = 0.5 has already covered 0.75 of
// the way and gives 1.575.
float FlashScale(float t, float from, float to) {
    return from + (to - from) * (1 - (1 - t) * (1 - t));
}

// The flash swells from the turret and fades; a world sprite or an interface image alike.
template <class Drawing>
void SwellAndFade(Engine::GameObject& flash, Drawing& glow, const MergePopSettings& s) {
    Drawing* g = &glow;
    Engine::Transform* ft = &flash.transform();
    Animate(flash, s.flashSeconds, [g, ft, from = s.flashFrom, to = s.flashTo](float t) {
        const float k = FlashScale(t, from, to);
        ft->SetLocalScale({k, k, 1});
        g->color = Engine::Color(1, 1, 0.92f, 1 - t);
    });
}

}  // namespace

float PopInScale(float t) {
    // Callers pass t / pop, which runs past 1 once the pop-in is over; the clamp then holds the
    // scale at 1. At t = 0 the curve gives 1 - 2.70158 + 1.70158 = 0.
    t = std::clamp(t, 0.0f, 1.0f);
    // The OutBack curve: a little past its end, then back onto it.
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    const float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

void PopMergedTower(Engine::GameObject& turret, int level, const MergePopSettings& s) {
    Engine::Runtime& rt = turret.runtime();
    if (auto* tower = turret.GetComponent<TowerController>())
        if (Engine::GameObject* vp = tower->visualParent.Get()) Punch(vp->transform(), s);

    // The flash and the label hang from the turret itself, while the punch goes to its
    // visualParent.
    auto& flash = Kit::WorldNode(rt, "MergeFlash", &turret);
    SwellAndFade(
        flash,
        Kit::AddSprite(flash, {.sprite = "fx/TowerGlow", .size = {1.1f, 1.1f}, .sortingOrder = 14}),
        s);

    auto& label = Kit::WorldNode(rt, "MergeLevel", &turret, {0, 0.3f, 0});
    auto& text = label.AddComponent<Engine::WorldText>();
    text.text = fmt::format("Lv.{}", level);
    text.fontSize = 0.22f;
    text.color = kLevelColour;
    text.sortingOrder = 15;
    Engine::WorldText* tx = &text;
    Engine::Transform* lt = &label.transform();
    Animate(label, s.levelSeconds,
            [tx, lt, pop = s.levelPopShare, fade = s.levelFadeShare](float t) {
                // With a pop share of 0.22 and a label of one second, full size is reached at 0.22
                // s. The label climbs from 0.3 to 0.75 units over the whole second.
                const float k = PopInScale(t / pop);
                lt->SetLocalScale({k, k, 1});
                lt->SetLocalPosition({0, 0.3f + 0.45f * t, 0});
                const float a = LevelAlpha(t, fade);
                tx->color.a = a;
                tx->outline.a = 0.8f * a;
            });
}

void PopMergedTowerUi(Engine::GameObject& benchTower, int level, const MergePopSettings& s) {
    Engine::Runtime& rt = benchTower.runtime();
    Punch(benchTower.transform(), s);
    if (auto* ui = benchTower.GetComponent<TowerUi>())
        if (Engine::GameObject* badge = ui->levelBg.Get()) Punch(badge->transform(), s);

    // The glow image is as wide as the bench turret, so flashFrom and flashTo act as shares of the
    // turret's size.
    const float side = Engine::RectOf(benchTower).size().x;
    auto& flash = Kit::UiNode(rt, "MergeFlash", &benchTower, {.size = {side, side}});
    SwellAndFade(flash, Kit::AddImage(flash, {.sprite = "ui/Glow"}), s);

    auto& label = Kit::UiNode(rt, "MergeLevel", &benchTower, {.size = {200, 60}, .pos = {0, 50}});
    auto& text = Kit::AddLabel(label, {.text = fmt::format("Lv.{}", level),
                                       .fontSize = 44,
                                       .color = kLevelColour,
                                       .outlineWidth = 4});
    Engine::Text* tx = &text;
    Engine::RectTransform* lr = &Engine::RectOf(label);
    Animate(label, s.levelSeconds,
            [tx, lr, pop = s.levelPopShare, fade = s.levelFadeShare](float t) {
                const float k = PopInScale(t / pop);
                lr->transform().SetLocalScale({k, k, 1});
                // Starts at the 50 the node was created with, so there is no jump, and ends at
                // 120.
                lr->SetAnchoredPosition({0, 50 + 70 * t});
                const float a = LevelAlpha(t, fade);
                tx->color.a = a;
                tx->outlineColor.a = a;
            });
}

}  // namespace Ostmere
