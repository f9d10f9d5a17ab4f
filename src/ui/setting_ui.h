// The settings panel: three sliding switches for sound effects, music and vibration. The choices
// live in the player record (soundOn, musicOn, vibrateOn) and reach the save file the next time
// the record is written. A tap while the knob is still sliding is ignored, so two quick taps
// change the switch once; the tap sound plays after the change (switching sound off is silent).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "ui/ui_handler.h"

namespace Engine {
class Image;
class RectTransform;
}  // namespace Engine

namespace Ostmere {

class SettingToggleController : public Engine::Component {
  public:
    Engine::Ref<Engine::RectTransform> handleRect;
    std::string toggleOnImg = "ui/ToggleTrackOn";
    std::string toggleOffImg = "ui/ToggleTrackOff";
    Engine::Ref<Engine::Image> toggleImg;
    float handlePosition = 0;
    bool isAnimating = false;

    static constexpr float kSlideSeconds = 0.3f;

    virtual bool Value() const { return m_Value; }
    virtual void SetValue(bool v);
    void Start() override;
    virtual void SetSoundBtn();
    virtual void OnClick();

  protected:
    bool m_Value = true;
};

class SoundController : public SettingToggleController {
  public:
    void SetValue(bool v) override;
    void Start() override;
};

class MusicController : public SettingToggleController {
  public:
    void SetValue(bool v) override;
    void Start() override;
};

class VibrateController : public SettingToggleController {
  public:
    void SetValue(bool v) override;
    void Start() override;
};

class SettingUIHandler : public UiHandler {
  public:
    Engine::Ref<Engine::RectTransform> popRect;
    Engine::Ref<Engine::RectTransform> btnHolder;  // not used

    void TurnOff() override;
    void CloseBtn();
    // Leaves the battle for the home screen through the loading bar.
    void HomeBtn();

  protected:
    Engine::Routine OnTurnOn(std::string value) override;
};

}  // namespace Ostmere
