// The wave strip of the battle screen: the wave label, a bar that fills as the wave's enemies die,
// the icons of the current and the next wave (boss waves and the next map have their own), and a
// row of per-wave markers in which waves still to come are greyed (and flattened, unless they are
// boss markers) and the current one blinks. Two presentations of the same facts are filled
// (Type 1: label, icons; Type 2: overall wave number, markers); the layout shows either.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

namespace Ostmere {

class HeathBar;

enum class WaveSliderT1Type { Normal = 0, Boss = 1, NextMap = 2 };

class WaveSliderType1Icon : public Engine::Component {
  public:
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> waveIdTxt;
    std::string normalSpr = "ui/WaveMarker";
    std::string bossSpr = "ui/IconBoss";
    bool scaleinBoss = true;  // designer data: the boss icon pulses
    WaveSliderT1Type iconType = WaveSliderT1Type::Normal;

    // _waveId counts from 1 within the level.
    void IconUpdate(int _waveId);
    static WaveSliderT1Type GetIconType(int _waveId);
};

class WaveSliderType_2 : public Engine::Component {
  public:
    Engine::Ref<Engine::Image> image;
    bool grayScale = false;  // the grey shading of the image (drawn as a grey tint)
    bool isBoss = false;     // designer data
    Engine::Color _orange{1, 0.64f, 0, 1};

    void ShowGray(bool isGray);
    void Blink();
};

class WaveSliderController : public Engine::Component {
  public:
    Engine::Ref<HeathBar> heathBar;
    Engine::Ref<Engine::Text> waveIdTxtType1, waveIdTxtType2;
    Engine::Ref<WaveSliderType1Icon> t1IconCurrent, t1IconNext;
    std::vector<Engine::Ref<WaveSliderType_2>> waveSliderType_2s;
    Engine::Ref<Engine::Image> currentMapType1, currentMapType2;
    Engine::Ref<Engine::Text> currentMapNameType1, currentMapNameType2;
    int currentEnemy = 0;

    void InitNewWave(int _id, int _totalEnemy);
    void UpdateSlider(const std::string& _enemyName);
    void SetMapIcon(const std::string& icon, const std::string& mapName);

    // The label as `print state` shows it.
    std::string WaveLabel() const;

    void OnEnable() override;

  private:
};

}  // namespace Ostmere
