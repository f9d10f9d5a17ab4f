// HeathBar: the health bar of the base, of every enemy and of the HUD's wave strip. It keeps the
// value and maximum itself and shows them on whichever bars it has: interface sliders (the HUD)
// or world sprites whose fill is scaled along x (the base and the enemies, which live in the
// world). A trailing bar, when used, follows the main bar after a short delay so a hit reads as
// a chunk falling off.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/utility/game_utility.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace Engine {
class Slider;
class Image;
class Text;
class SpriteRenderer;
class WorldText;
class GameObject;
}  // namespace Engine

namespace Ostmere {

class HeathBar : public Engine::Component {
  public:
    // ---- interface bars (optional) ----
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::Text> healthTxt;
    Engine::Ref<Engine::Slider> subHealthSlider;
    // ---- world bars (optional): fills anchored at their left end, full at x scale 1 ----
    Engine::Ref<Engine::SpriteRenderer> worldFill;
    Engine::Ref<Engine::SpriteRenderer> worldSubFill;
    Engine::Ref<Engine::WorldText> worldHealthTxt;

    std::array<std::string, 2> sprites{"ui/BarFill", "ui/BarFillRed"};
    bool useSubHealth = false;
    Engine::Ref<Engine::GameObject> iconSword;
    bool inDelay = false;
    static constexpr float timeDelay = 0.5f;

    void SetMaxHealth(int m);
    void SetHealth(int health, bool isBlink);
    void SetHealthDG(int health, bool isBlink);
    void SetColor(bool _isRed);
    void TurnOn(bool isOn);

    float value() const { return value_; }
    float maxValue() const { return max_; }
    float subValue() const { return sub_; }

    void OnEnable() override;

  private:
    void ShowMain(float v);
    void ShowSub(float v);
    void ShowText(float v);
    std::string NumberText(float x);
    void Blink();
    Engine::Routine StackDamage();

    float value_ = 0, max_ = 0, sub_ = 0;
    // "/max" as last written: the base is struck many times a second and its maximum never moves
    // between blows.
    std::string maxText_;
    float maxTextFor_ = -1;
    // The last short form printed, by what it printed.
    std::optional<Pellum::GameUtility::SimpleTextKey> shortKey_;
    std::string shortText_;
    bool firstActive_ = true;
    Engine::Tween mainTween_, subTween_;
    // The running flash of the bar's image and of its world fill. Nothing else animates either
    // colour, so the next blow replaces each flash by its handle instead of searching the running
    // tweens for the renderer's.
    Engine::Tween imageFlash_, fillFlash_;
};

}  // namespace Ostmere
