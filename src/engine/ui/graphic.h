// Things the interface draws. Graphic is the shared base: a tint and whether the element takes
// the pointer. The renderer draws every active, enabled Graphic of a canvas in tree order, in
// EffectiveColor (below); the geometry comes from the object's RectTransform.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace Engine {

class Graphic : public Component {
  public:
    static constexpr bool kIsGraphic = true;  // found by GameObject::GetComponent without a search
    Color color = Color::White();
    // Whether the pointer stops here. A Graphic that is not a target is skipped by hit tests but
    // still drawn.
    bool raycastTarget = true;
    // An extra alpha factor owned by the widgets (a Toggle's check mark fades through it), kept
    // apart from `color` so game code that sets colours does not fight the widget.
    float rendererAlpha = 1;
    // The state tint of a Selectable that uses this graphic (pressed, disabled); multiplied in.
    Color widgetTint = Color::White();

    // Whether this graphic takes a hit at a screen point that lies inside its rectangle. The
    // default is the whole rectangle; the cut-out mask refuses points inside its holes.
    virtual bool HitTestInside(Vec2 /*screenPoint*/) { return true; }
};

// The colour to draw with: color × widgetTint × rendererAlpha × the combined CanvasGroup alpha.
Color EffectiveColor(const Graphic& graphic);

// Nine-slice borders, in canvas pixels at scale 1.
struct ImageBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
};

class Image : public Graphic {
  public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // fillOrigin meaning by method:
    //   Horizontal: 0 left, 1 right.   Vertical: 0 bottom, 1 top.
    //   Radial360:  0 bottom, 1 right, 2 top, 3 left (where the sweep starts).
    enum OriginHorizontal { kOriginLeft = 0, kOriginRight = 1 };
    enum OriginVertical { kOriginBottom = 0, kOriginTop = 1 };
    enum Origin360 {
        kOrigin360Bottom = 0,
        kOrigin360Right = 1,
        kOrigin360Top = 2,
        kOrigin360Left = 3
    };

    // Art key into assets/manifest.json; empty draws a plain (optionally rounded) rectangle in
    // `color`.
    std::string sprite;
    Type type = Type::Simple;
    ImageBorder border;  // for Sliced
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;    // Radial360 only
    float fillAmount = 1;         // 0..1, for Filled; values outside are clamped when drawn
    bool preserveAspect = false;  // Simple/Filled: fit the sprite's aspect inside the rect
    // Rounded corners of a sprite-less panel, in canvas pixels (clamped to half the short side).
    float cornerRadius = 0;

    void SetFillAmount(float v) { fillAmount = Mathf::Clamp01(v); }
};

}  // namespace Engine
