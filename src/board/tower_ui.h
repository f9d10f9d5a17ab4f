// The bench's pieces: TowerUiBase is one slot, TowerUi one bench turret (icon, level badge, the
// crate it may still be boxed in, and the merge-hint glow). A boxed turret shakes its crate now
// and then and opens by itself 5.2 s after it arrived, or at once when tapped.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace Engine {
class Image;
class Text;
class RectTransform;
}  // namespace Engine

namespace Ostmere {

class TowerUi;

class TowerUiBase : public Engine::Component {
  public:
    Engine::Ref<TowerUi> towerUi;  // the slot's turret; a destroyed one counts as none
    int id = 0;

    TowerUi* Tower() const { return towerUi.Get(); }
    // The slot takes the turret: it moves onto the slot and takes the slot's id.
    void SaveTowerUi(TowerUi* _tower);
    void SetEmpty() { towerUi.Reset(); }
};

class TowerUi : public Engine::Component {
  public:
    // Crate: wait 1 s, shake 0.3 s; four times, then it opens (5.2 s in all).
    static constexpr float kBoxWait = 1.0f;
    static constexpr float kBoxShake = 0.3f;
    static constexpr int kBoxLoops = 4;

    // ---- parts, set by the template ----
    Engine::Image* avatar = nullptr;
    Engine::Ref<Engine::GameObject> levelBg;
    Engine::Text* levelTxt = nullptr;
    Engine::Ref<Engine::GameObject> box;
    Engine::Ref<Engine::GameObject> cadVfx;

    bool isShowCadGlow = false;
    std::string towerName;
    int index = 0;
    bool isInBox = false;

    void SetAvatar(const std::string& sprite);
    void SetupInformation(const std::string& _towerName, int _level, int _index);
    void SetBox(bool inBox);
    void UnBox();
    void ShowCadGlow();
    void ShowOffCadGlow();
    Engine::RectTransform& Rect();

    void Awake() override;

  private:
    Engine::Sequence boxAnim_;
    Engine::Tween glow_;
};

}  // namespace Ostmere
