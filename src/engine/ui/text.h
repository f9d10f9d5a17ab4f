// An interface text: a string drawn inside the element's rectangle, with rich-text colours and
// links. The layout is cached and redone only when an input changes.
#pragma once

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/text_layout.h"

namespace Engine {

class Text : public Graphic {
  public:
    std::string text;
    float fontSize = 36;  // canvas pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1;
    // Drawn around every glyph when outlineWidth > 0 (canvas pixels).
    Color outlineColor = Color(0, 0, 0, 1);
    float outlineWidth = 0;

    Text() { raycastTarget = false; }  // labels do not swallow the pointer unless asked to

    // The current layout (lines, runs and link ids), recomputed when the text, its settings, the
    // rectangle's size or the runtime's text engine changed since the last call.
    const TextLayout& Layout();
    // The width and height the text needs at the current size (for fitting backgrounds).
    Vec2 PreferredSize() { return {Layout().width, Layout().height}; }

    // The id of the <link> under a screen point, or empty when the point is on no link text.
    std::string FindIntersectingLink(Vec2 screenPoint);

  private:
    TextLayout layout_;
    std::string cachedText_;
    float cachedSize_ = -1;
    TextAnchor cachedAlignment_{};
    bool cachedBold_ = false, cachedRich_ = false, cachedWrap_ = false;
    float cachedSpacing_ = 0;
    Color cachedColor_{};
    Vec2 cachedBox_{-1, -1};
    std::uint32_t cachedGeneration_ = 0;
};

}  // namespace Engine
