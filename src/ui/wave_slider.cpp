/*
 * Shows how far the player is through a level. A new-wave event resets the kill count and redraws
 * the bar, labels, icons and markers; each enemy death after that moves only the bar. The game
 * manager's wave index counts from 0, while labels and icons use that index plus 1. The looping
 * tweens on icons and markers do not end by themselves, so every redraw stops the old ones before
 * setting the resting look.
 */
#include "ui/wave_slider.h"

#include <fmt/format.h>

#include "combat/match_formulas.h"
#include "combat/heath_bar.h"
#include "core/event_manager.h"
#include "core/game_manager/game_manager.h"
#include "core/utility/saturating.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "ui/back_ground_controller.h"

namespace Ostmere {

namespace {
const Engine::Color kGreyShade(0.55f, 0.55f, 0.55f, 1);
}

// ---- current and next wave icons ----

WaveSliderT1Type WaveSliderType1Icon::GetIconType(int _waveId) {
    // Number 11 is asked for as the icon after wave 10: at wave index 9 the current icon gets 10
    // (boss) and the next one gets 11 (next map).
    if (_waveId == 5 || _waveId == 10) return WaveSliderT1Type::Boss;
    if (_waveId == 11) return WaveSliderT1Type::NextMap;
    return WaveSliderT1Type::Normal;
}

void WaveSliderType1Icon::IconUpdate(int _waveId) {
    Engine::Text* number = waveIdTxt.Get();
    if (number) number->text = std::to_string(_waveId);
    iconType = GetIconType(_waveId);
    Engine::Image* img = icon.Get();
    // The pulse runs on the image's transform, or on this component's own when there is no image.
    Engine::Transform& t = img ? img->transform() : transform();
    // A boss pulse from an earlier wave loops forever; left running, it would overwrite the scale
    // reset below and keep a normal icon pulsing.
    Engine::DOKill(t);
    t.SetLocalScale({1, 1, 1});
    switch (iconType) {
        case WaveSliderT1Type::Normal:
            if (img) img->sprite = normalSpr;
            if (number) number->gameObject().SetActive(true);
            break;
        case WaveSliderT1Type::Boss:
            if (img) img->sprite = bossSpr;
            if (number) number->gameObject().SetActive(false);
            // Swings between scale 1 and 1.2, half a second each way, until the next IconUpdate
            // kills it.
            if (scaleinBoss)
                Engine::DOScale(t, 1.2f, 0.5f)
                    .SetEase(Engine::Ease::Linear)
                    .SetLoops(-1, Engine::LoopType::Yoyo);
            break;
        case WaveSliderT1Type::NextMap:
            if (img)
                if (auto* bg = BackGroundController::Instance()) img->sprite = bg->nextIconMap;
            if (number) number->gameObject().SetActive(false);
            break;
    }
}

// ---- markers ----

void WaveSliderType_2::ShowGray(bool isGray) {
    Engine::Image* img = image.Get();
    if (!img) return;
    // Ends a blink before the colour is restored, or the marker of a past wave would go on turning
    // orange.
    Engine::DOKill(*img);
    img->color = Engine::Color::White();
    grayScale = isGray;
    img->widgetTint = isGray ? kGreyShade : Engine::Color::White();
    img->transform().SetLocalScale(isGray && !isBoss ? Engine::Vec3{1, 0.65f, 1}
                                                     : Engine::Vec3{1, 1, 1});
}

// Does not stop an earlier blink itself; InitNewWave calls ShowGray first, which does.
void WaveSliderType_2::Blink() {
    Engine::Image* img = image.Get();
    if (!img) return;
    img->color = Engine::Color::White();
    Engine::DOColor(*img, _orange, 0.3f)
        .SetEase(Engine::Ease::Linear)
        .SetUpdate(true)
        .SetLoops(-1, Engine::LoopType::Yoyo);
}

// ---- the strip ----

void WaveSliderController::OnEnable() {
    ListenWhileEnabled(EventManager::OnStartNewWave().Connect(
        [this](int id, int total) { InitNewWave(id, total); }));
    ListenWhileEnabled(EventManager::OnEnemyDie().Connect(
        [this](const std::string& name) { UpdateSlider(name); }));
}

void WaveSliderController::InitNewWave(int _id, int _totalEnemy) {
    auto* gm = GameManager::Instance();
    const int gameIndex = gm ? gm->GameIndex() : 1;
    const int waveIndex = gm ? gm->WaveIndex() : _id;
    if (auto* bar = heathBar.Get()) {
        // The bar's maximum is the number of enemies, and its value is the number killed, so it
        // starts empty and with 20 enemies is half full after 10 deaths.
        bar->SetMaxHealth(_totalEnemy);
        bar->SetHealth(0, false);
    }
    currentEnemy = 0;
    // Saturating addition keeps an index at the integer limit from overflowing, here and for the
    // next icon.
    const int waveNumber = Pellum::SaturatingAdd(waveIndex, 1);
    if (auto* t = waveIdTxtType1.Get()) t->text = fmt::format("Wave {}", waveNumber);
    if (auto* c = t1IconCurrent.Get()) c->IconUpdate(waveNumber);
    if (auto* n = t1IconNext.Get()) n->IconUpdate(Pellum::SaturatingAdd(waveNumber, 1));
    if (auto* t = waveIdTxtType2.Get())
        t->text = fmt::format("Wave {}", MatchFormulas::MathLevel(gameIndex, _id));
    for (std::size_t i = 0; i < waveSliderType_2s.size(); ++i) {
        WaveSliderType_2* marker = waveSliderType_2s[i].Get();
        if (!marker) continue;
        // With wave index 2, markers 0 to 2 keep their colour, 3 and up turn grey, and marker 2
        // blinks.
        marker->ShowGray(waveIndex < static_cast<int>(i));
        if (static_cast<int>(i) == waveIndex) marker->Blink();
    }
}

void WaveSliderController::UpdateSlider(const std::string& /*_enemyName*/) {
    // Every reported death counts as one, whatever the enemy's name.
    ++currentEnemy;
    if (auto* bar = heathBar.Get()) bar->SetHealthDG(currentEnemy, false);
}

void WaveSliderController::SetMapIcon(const std::string& icon, const std::string& mapName) {
    if (auto* i = currentMapType1.Get()) i->sprite = icon;
    if (auto* i = currentMapType2.Get()) i->sprite = icon;
    if (auto* t = currentMapNameType1.Get()) t->text = mapName;
    if (auto* t = currentMapNameType2.Get()) t->text = mapName;
}

std::string WaveSliderController::WaveLabel() const {
    auto* t = waveIdTxtType1.Get();
    return t ? t->text : std::string();
}

}  // namespace Ostmere
