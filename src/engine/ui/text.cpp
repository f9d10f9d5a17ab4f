/*
 * Lays out the element's string on demand and finds which link lies under a screen point. Layout
 * rebuilds the stored runs only when a compared input or the engine generation differs, and the
 * hit test calls it first, so it works on current text. The returned reference is to the member,
 * so a later rebuild changes what the caller holds.
 */
#include "engine/ui/text.h"

#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"

namespace Engine {

const TextLayout& Text::Layout() {
    RectTransform& r = RectOf(gameObject());
    Rect box = r.rect();
    auto& service = runtime().Get<TextLayoutService>();
    Vec2 boxSize{box.w, box.h};
    // The cached generation starts at 0 and the service's at 1, so the first call does the work
    // even for an empty text.
    if (cachedGeneration_ == service.generation() && cachedText_ == text &&
        cachedSize_ == fontSize && cachedAlignment_ == alignment && cachedBold_ == bold &&
        cachedRich_ == richText && cachedWrap_ == wrap && cachedSpacing_ == lineSpacing &&
        cachedColor_ == color && cachedBox_ == boxSize)
        return layout_;
    TextLayoutInput in;
    in.text = text;
    in.fontSize = fontSize;
    in.color = color;
    in.bold = bold;
    in.richText = richText;
    in.wrap = wrap;
    in.lineSpacing = lineSpacing;
    in.alignment = alignment;
    in.boxSize = boxSize;
    LayoutText(service.engine(), in, layout_);
    cachedGeneration_ = service.generation();
    cachedText_ = text;
    cachedSize_ = fontSize;
    cachedAlignment_ = alignment;
    cachedBold_ = bold;
    cachedRich_ = richText;
    cachedWrap_ = wrap;
    cachedSpacing_ = lineSpacing;
    cachedColor_ = color;
    cachedBox_ = boxSize;
    return layout_;
}

std::string Text::FindIntersectingLink(Vec2 screenPoint) {
    const TextLayout& layout = Layout();
    if (layout.linkIds.empty() || !gameObject().activeInHierarchy()) return {};
    RectTransform& r = RectOf(gameObject());
    Vec2 local;
    if (!r.ScreenPointToLocalPoint(screenPoint, local)) return {};
    Rect box = r.rect();
    // Runs are placed from the rectangle's top-left corner, y down.
    float x = local.x - box.x;
    // Flips y-up local space to y-down: with box.y -20 and height 40, a local y of 15 lies -20 +
    // 40 - 15 = 5 below the top.
    float y = box.y + box.h - local.y;
    for (const TextRun& run : layout.runs) {
        if (run.link < 0) continue;
        if (x >= run.x && x <= run.x + run.width && y >= run.y && y <= run.y + run.height)
            return layout.linkIds[static_cast<std::size_t>(run.link)];
    }
    return {};
}

}  // namespace Engine
