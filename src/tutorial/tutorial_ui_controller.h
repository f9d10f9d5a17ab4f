// Tutorial_UiController: the lessons' guidance over the gameplay screen. A pointing hand that taps
// or swipes, a dark overlay with spotlight holes that open onto a control or close in on it from
// the whole screen, the overlay's own second hand, and the switch that hides a designer's list of
// buttons during the merge lesson. It decides nothing: the lessons call it.
//
// Everything moves on real time, because a lesson holds the battle at time scale 0. Positions are
// canvas positions (Transform positions of interface elements), sizes canvas pixels.
//
//   ui.ShowUnmask(0, false);  // the darkness starts beyond the screen ...
//   ui.MaskFollow(buyPos, {250, 250}, 0.8f, 0, Engine::Ease::InOutSine);  // ... and closes in
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Ostmere {

class Tutorial_UiController {
  public:
    Engine::Ref<Engine::RectTransform> uiCanvas;  // its size is the whole screen's
    std::vector<Engine::Ref<Engine::GameObject>> hidenObjs;
    Engine::Ref<Engine::RectTransform> handRect;
    std::vector<Engine::Ref<Engine::RectTransform>> unmaskRects;
    Engine::Ref<Engine::RectTransform> maskHolder;
    Engine::Ref<Engine::RectTransform> maskHand;

    // What the lessons point at, wired to the controls themselves.
    Engine::Ref<Engine::RectTransform> buyBtn, merge1, merge2, followBuyBtn, followMerge,
        followUpgradeBtn, followHealthBar, followBoxBtn, followClaimBtn;
    Engine::Ref<Engine::RectTransform> upgradeBtn, attackGrid;  // wired, used by no step

    void HidenSomeButton(bool isHiden);
    void ShowHand(bool isShow);
    // A tap: the hand at `clickPos`, its scale pulsing 1 -> 0.8 and back without end.
    void HandClick(Engine::Vec3 clickPos);
    // A drag: the hand moving from `startPos` to `endPos` in `timer` seconds, over and over.
    void HandSwipe(Engine::Vec3 startPos, Engine::Vec3 endPos, float timer);
    // Resets a hole to closed (`isNormal`) or to twice the screen, and shows the overlay. An index
    // past the holes does nothing at all.
    void ShowUnmask(int unMaskId, bool isNormal);
    // Puts a hole on `followPos` and tweens its size to `sizeDelta`; an index past the holes is
    // ignored.
    void MaskFollow(Engine::Vec3 followPos, Engine::Vec2 sizeDelta, float timer, int unMaskId,
                    Engine::Ease ease);
    void ShowMaskHand(bool isShow);
    // Every hole closed, the overlay gone.
    void TurnOffMask();

    // The canvas position of an anchor (its pivot), or the origin when it is not wired.
    static Engine::Vec3 PositionOf(const Engine::Ref<Engine::RectTransform>& anchor);

  private:
    Engine::RectTransform* Hole(int unMaskId) const;
};

}  // namespace Ostmere
