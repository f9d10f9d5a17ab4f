/*
 * Keeps a bar's value, maximum and trailing value, and copies them to whichever sliders, world
 * fills and labels are wired. SetMaxHealth comes first: it fills the bar and gives the maximum
 * that every world fill is divided by. After that SetHealth jumps to a new value and SetHealthDG
 * glides to it. Both start the delayed trailing bar, and write the label at once. ShowMain and
 * ShowSub store the number they draw, so the tweens read their starting point from the same
 * fields.
 */
#include "combat/heath_bar.h"

#include <fmt/format.h>

#include "core/utility/game_utility.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace Ostmere {

namespace {

// Scales only x and keeps y and z: 30 of 120 gives 0.25, and a value above the maximum stays at 1.
// A maximum of 0, as before SetMaxHealth, gives an empty bar instead of a division by zero.
void SetWorldFill(Engine::SpriteRenderer* fill, float v, float max) {
    if (!fill) return;
    auto& t = fill->transform();
    Engine::Vec3 s = t.localScale();
    s.x = max > 0 ? Engine::Mathf::Clamp01(v / max) : 0.0f;
    t.SetLocalScale(s);
}

}  // namespace

// Only the first activation applies useSubHealth, so it must be set before then. Turning the bar
// off and on later leaves the trailing bars as they are.
void HeathBar::OnEnable() {
    if (!firstActive_) return;
    firstActive_ = false;
    if (auto* sub = subHealthSlider.Get()) sub->gameObject().SetActive(useSubHealth);
    if (auto* sub = worldSubFill.Get()) sub->gameObject().SetActive(useSubHealth);
}

void HeathBar::ShowMain(float v) {
    value_ = v;
    if (auto* s = slider.Get()) s->SetValue(v);
    SetWorldFill(worldFill.Get(), v, max_);
}

void HeathBar::ShowSub(float v) {
    sub_ = v;
    if (auto* s = subHealthSlider.Get()) s->SetValue(v);
    SetWorldFill(worldSubFill.Get(), v, max_);
}

// The fraction is cut off, not rounded. 999,999 is still printed in full; the short form starts at
// 1,000,000.
std::string HeathBar::NumberText(float x) {
    const int whole = static_cast<int>(x);
    if (whole < 1000000) return fmt::format("{}", whole);
    // The short form moves only every hundred thousand or so, while the base takes several blows
    // a frame: its text is kept as long as the rounded figure stays.
    const auto key = Pellum::GameUtility::SimpleTextKeyOf(whole, 1);
    // A figure without a key cannot be compared with the last one, so it is formatted afresh and
    // the kept text stays untouched.
    if (!key) return Pellum::GameUtility::SimpleText(whole, 1);
    if (!(shortKey_ && *shortKey_ == *key)) {
        shortText_ = Pellum::GameUtility::SimpleText(whole, 1);
        shortKey_ = key;
    }
    return shortText_;
}

void HeathBar::ShowText(float v) {
    if (!healthTxt && !worldHealthTxt) return;
    // Late bases hold billions: past six digits the short money form keeps the line on the bar.
    if (maxTextFor_ != max_ || maxText_.empty()) {
        // The "/max" half is rebuilt only when the maximum differs from the one it was written
        // for.
        maxText_ = "/" + NumberText(max_);
        maxTextFor_ = max_;
    }
    std::string t = NumberText(v) + maxText_;
    if (auto* txt = healthTxt.Get()) txt->text = t;
    // The move must come last, since the interface label above still needs the whole text.
    if (auto* txt = worldHealthTxt.Get()) txt->text = std::move(t);
}

void HeathBar::SetMaxHealth(int m) {
    // A glide still running from SetHealthDG would otherwise write its old value over the full
    // bar.
    mainTween_.Kill();
    max_ = static_cast<float>(m);
    if (auto* s = slider.Get()) {
        s->SetMaxValue(max_);
        s->SetValue(max_);
    }
    ShowMain(max_);
    if (subHealthSlider || worldSubFill) {
        subTween_.Kill();
        if (auto* s = subHealthSlider.Get()) {
            s->SetMaxValue(max_);
            s->SetValue(max_);
        }
        ShowSub(max_);
    }
    ShowText(max_);
}

void HeathBar::SetHealth(int health, bool isBlink) {
    ShowMain(static_cast<float>(health));
    // While one StackDamage waits, further hits start no second one; it picks up their damage when
    // it reads value_ after the wait.
    if ((subHealthSlider || worldSubFill) && !inDelay) StartRoutine(StackDamage());
    ShowText(static_cast<float>(health));
    if (isBlink) Blink();
}

void HeathBar::SetHealthDG(int health, bool isBlink) {
    const float to = static_cast<float>(health);
    mainTween_.Kill();
    HeathBar* self = this;
    // The new glide starts from value_, wherever the last one had got to. If a fall from 100 to 40
    // is struck at 70, the next glide sets out from 70 without a jump.
    mainTween_ = runtime()
                     .Get<Engine::TweenManager>()
                     .To(
                         *this, [self] { return self->value_; },
                         [self](float v) { self->ShowMain(v); }, to, 0.2f)
                     .SetEase(Engine::Ease::Linear);
    if ((subHealthSlider || worldSubFill) && !inDelay) StartRoutine(StackDamage());
    ShowText(to);
    // The sword shows only between empty and full. The exact comparison holds because both sides
    // are converted from int in the same way.
    if (auto* icon = iconSword.Get()) icon->SetActive(health != 0 && to != max_);
    if (isBlink) Blink();
}

void HeathBar::Blink() {
    auto* img = image.Get();
    auto* spr = worldFill.Get();
    auto& tweens = runtime().Get<Engine::TweenManager>();
    const Engine::Color flash = Engine::Color(0, 1, 0, 1) * 100.0f;
    if (img) {
        // The old fade is stopped before the colour is set, or it could overwrite the flash. The
        // new one ends at white, whatever the colour was before.
        imageFlash_.Kill();
        img->color = flash;
        imageFlash_ = tweens.To(
            *img, [img] { return img->color; }, [img](Engine::Color c) { img->color = c; },
            Engine::Color::White(), 0.3f);
    }
    if (spr) {
        fillFlash_.Kill();
        spr->color = flash;
        fillFlash_ = tweens.To(
            *spr, [spr] { return spr->color; }, [spr](Engine::Color c) { spr->color = c; },
            Engine::Color::White(), 0.3f);
    }
}

// Gathers the hits of half a second into one fall: 100 to 80 to 50 within the wait moves the
// trailing bar once, from 100 to 50. inDelay is cleared before the glide, so a hit during the
// glide can start the next wait.
Engine::Routine HeathBar::StackDamage() {
    inDelay = true;
    co_await Engine::Wait(timeDelay);
    inDelay = false;
    // Finishing the previous fall first makes the new one start from where that fall was to end,
    // not from halfway.
    subTween_.Complete();
    subTween_.Kill();
    HeathBar* self = this;
    subTween_ = runtime().Get<Engine::TweenManager>().To(
        *this, [self] { return self->sub_; }, [self](float v) { self->ShowSub(v); }, value_, 0.4f);
}

void HeathBar::SetColor(bool _isRed) {
    const std::string& pic = sprites[_isRed ? 1 : 0];
    if (auto* img = image.Get()) img->sprite = pic;
    if (auto* spr = worldFill.Get()) spr->sprite = pic;
}

void HeathBar::TurnOn(bool isOn) {
    gameObject().SetActive(isOn);
}

}  // namespace Ostmere
