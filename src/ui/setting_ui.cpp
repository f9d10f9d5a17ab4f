/*
 * Drives the three setting switches and the panel that holds them. A tap flips the value through
 * the virtual SetValue: the base class redraws the track and slides the knob, then the subclass
 * passes the choice to SoundManager. Start takes the same path with the value from the player
 * record, so the saved choice is both shown and applied when a switch starts.
 */
#include "ui/setting_ui.h"

#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_tweens.h"
#include "ui/sound_manager.h"

namespace Ostmere {

namespace {

const UserData* Record() {
    // Points into the manager's own data, not at a copy; null without a manager, and the switches
    // then start as on.
    auto* gm = GameManager::Instance();
    return gm ? &gm->m_PlayerData : nullptr;
}

}  // namespace

// ---- one switch ----

void SettingToggleController::Start() {
    // The knob has to be laid out in its "on" place, since that x is taken as "on" and its
    // negative as "off": 24 gives 24 and -24. Subclasses call this before SetValue, or the knob
    // would slide to 0 in both states.
    if (auto* h = handleRect.Get()) handlePosition = h->anchoredPosition().x;
}

void SettingToggleController::SetValue(bool v) {
    m_Value = v;
    SetSoundBtn();
}

void SettingToggleController::SetSoundBtn() {
    if (auto* img = toggleImg.Get()) img->sprite = m_Value ? toggleOnImg : toggleOffImg;
    Engine::RectTransform* h = handleRect.Get();
    if (!h) {
        // With no knob there is no slide whose end could clear the flag, and OnClick would ignore
        // later taps.
        isAnimating = false;
        return;
    }
    // An earlier slide is dropped first, so two tweens do not pull the knob to opposite sides.
    Engine::DOKill(h->transform());
    SettingToggleController* self = this;
    Engine::DOAnchorPosX(*h, m_Value ? handlePosition : -handlePosition, kSlideSeconds)
        .SetUpdate(true)
        .OnComplete([self] { self->isAnimating = false; });
}

void SettingToggleController::OnClick() {
    if (isAnimating) return;
    isAnimating = true;
    // Goes to the subclass override, so the new choice has reached SoundManager before the tap
    // sound is asked for.
    SetValue(!Value());
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
}

void SoundController::SetValue(bool v) {
    SettingToggleController::SetValue(v);
    if (auto* sm = SoundManager::Instance()) sm->SetSoundOn(v);
}
void SoundController::Start() {
    SettingToggleController::Start();
    const UserData* r = Record();
    SetValue(r ? r->soundOn : true);
}

void MusicController::SetValue(bool v) {
    SettingToggleController::SetValue(v);
    if (auto* sm = SoundManager::Instance()) sm->SetMusicOn(v);
}
void MusicController::Start() {
    SettingToggleController::Start();
    const UserData* r = Record();
    SetValue(r ? r->musicOn : true);
}

void VibrateController::SetValue(bool v) {
    SettingToggleController::SetValue(v);
    if (auto* sm = SoundManager::Instance()) sm->SetVibrateOn(v);
}
void VibrateController::Start() {
    SettingToggleController::Start();
    const UserData* r = Record();
    SetValue(r ? r->vibrateOn : true);
}

// ---- the panel ----

Engine::Routine SettingUIHandler::OnTurnOn(std::string /*value*/) {
    co_await Engine::NextFrame();
    if (auto* p = popRect.Get()) {
        // Starting from zero lets the popup grow in on each opening; OutBack carries it slightly
        // past full size before it settles.
        p->transform().SetLocalScale({0, 0, 0});
        Engine::DOScale(p->transform(), 1.0f, 0.3f).SetEase(Engine::Ease::OutBack).SetUpdate(true);
    }
}

void SettingUIHandler::TurnOff() {
    if (auto* p = popRect.Get()) Engine::DOScale(p->transform(), 0.0f, fadeOutDur).SetUpdate(true);
    UiHandler::TurnOff();
}

void SettingUIHandler::HomeBtn() {
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    TurnOff();
    if (auto* gm = GameManager::Instance()) gm->LoadScene(std::string(GameConfig::kHomeScene));
}

void SettingUIHandler::CloseBtn() {
    Sounds::Play(GameConfig::TAP_SOUND, 0.7f);
    TurnOff();
}

}  // namespace Ostmere
