/*
 * Turns the interface canvases into textured geometry for the renderer's batch. Draw stores the
 * runtime and viewport, then Walk descends each tree, drawing a node before its children and
 * handing down group alpha and the clip rectangle. Images and texts are laid out in local space
 * with y upwards, and a Frame maps their points to drawable pixels; cutout layers are built in
 * drawable pixels directly. Areas that opaque art hides are announced to the batch just before the
 * drawing they belong to. clip_ mirrors the clip last set while walking.
 */
#include "app/render/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/render/renderer.h"
#include "app/render/ttf_text_layout.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Ostmere::App {

namespace {
using Engine::Vec2;

constexpr float kPxPerWorldUnit = 192;  // how the manifest's world sizes map to canvas pixels

SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out{};
    // Rectangles that do not meet become a zero-sized one, which Walk's size test treats as
    // nothing to draw.
    if (!SDL_IntersectRect(&a, &b, &out)) return {a.x, a.y, 0, 0};
    return out;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The sprite's own size in canvas pixels, for nine-slice borders and aspect fitting.
Vec2 NaturalSize(const ArtEntry* e, const ArtTexture& t) {
    // A world sprite 0.5 units wide counts as 96 canvas pixels.
    if (e) return e->worldSpace ? e->size * kPxPerWorldUnit : e->size;
    return {static_cast<float>(t.width), static_cast<float>(t.height)};
}
}  // namespace

SDL_Rect UiPainter::ScreenToDrawable(Engine::Rect s) const {
    Vec2 a = vp_.ReferenceToDrawable({s.x, s.y});
    Vec2 b = vp_.ReferenceToDrawable({s.x + s.w, s.y + s.h});
    // Rounds outwards so that partly covered pixels belong to the rectangle: 10.3 to 20.2 becomes
    // 10 to 21, a width of 11.
    int x0 = static_cast<int>(std::floor(a.x)), y0 = static_cast<int>(std::floor(a.y));
    int x1 = static_cast<int>(std::ceil(b.x)), y1 = static_cast<int>(std::ceil(b.y));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

UiPainter::Frame UiPainter::FrameOf(Engine::GameObject& o) const {
    const Engine::Transform& tr = o.transform();
    auto toDrawable = [&](Vec2 local) {
        Engine::Vec3 c = tr.TransformPoint({local.x, local.y, 0});
        return vp_.ReferenceToDrawable(rt_->canvas().CanvasToScreen(c.xy()));
    };
    Frame f;
    // The images of three local points give an origin and the drawable vector of one local unit
    // along each axis, so position, rotation and scale are all contained in them.
    f.origin = toDrawable({0, 0});
    f.ex = toDrawable({1, 0}) - f.origin;
    f.ey = toDrawable({0, 1}) - f.origin;
    // Turning about y (a card flip) or x shows the element edge-on.
    Engine::Vec3 e = tr.eulerAngles();
    // A turn of 60 degrees about y halves the width, 90 leaves almost none, and beyond that the
    // cosine is negative and the element shows mirrored.
    f.ex = f.ex * std::cos(e.y * Engine::kDeg2Rad);
    f.ey = f.ey * std::cos(e.x * Engine::kDeg2Rad);
    return f;
}

void UiPainter::Piece(const Frame& f, SDL_Texture* tex, float lx0, float ly0, float lx1, float ly1,
                      float u0, float v0, float u1, float v1, SDL_Color c) {
    if (lx1 <= lx0 || ly1 <= ly0) {
        r_.batch().ForgetHidden();  // what was said to hide belongs to no drawing
        return;
    }
    // Corners run from the top left through top right and bottom right. Local y grows upwards but
    // v grows downwards, so ly1 goes with v0.
    const Vec2 p[4] = {f({lx0, ly1}), f({lx1, ly1}), f({lx1, ly0}), f({lx0, ly0})};
    const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    r_.batch().Quad(tex, p, uv, c);
}

void UiPainter::HideUnder(const Frame& f, const ArtTexture& tex, float lx0, float ly0, float lx1,
                          float ly1, float u0, float v0, float u1, float v1, SDL_Color c) {
    // A faded drawing lets what is behind show through, so it hides nothing. The size tests also
    // keep the divisions below away from zero.
    if (c.a != 255 || u1 <= u0 || v1 <= v0) return;
    for (int k = 0; k < tex.interiorCount; ++k) {
        const Engine::Rect& in = tex.interior[k];
        // Only the part of the opaque interior inside the shown share counts, as the rest is not
        // drawn.
        const float a0 = std::max(u0, in.x), a1 = std::min(u1, in.x + in.w);
        const float b0 = std::max(v0, in.y), b1 = std::min(v1, in.y + in.h);
        if (a1 <= a0 || b1 <= b0) continue;
        // Maps a share of the drawing to its place in the piece. With u from 0.5 to 1 over x 0 to
        // 200, an interior from 0.6 to 0.8 lands on 40 to 120.
        auto x = [&](float u) { return lx0 + (u - u0) / (u1 - u0) * (lx1 - lx0); };
        auto y = [&](float v) { return ly1 - (v - v0) / (v1 - v0) * (ly1 - ly0); };
        const Vec2 quad[4] = {f({x(a0), y(b0)}), f({x(a1), y(b0)}), f({x(a1), y(b1)}),
                              f({x(a0), y(b1)})};
        r_.batch().HidesBehind(quad);
    }
}

void UiPainter::Whole(const Frame& f, const ArtTexture& tex, float lx0, float ly0, float lx1,
                      float ly1, SDL_Color c) {
    // Fewer than three points make no polygon, so such a drawing goes out as a plain box.
    if (tex.outline.count < 3 || lx1 <= lx0 || ly1 <= ly0) {
        // The covered box only: the rest of the drawing is transparent.
        const float x0 = lx0 + tex.contentLeft * (lx1 - lx0);
        const float x1 = lx0 + tex.contentRight * (lx1 - lx0);
        // Content shares count from the top while y counts from the bottom: in a box from 0 to
        // 100, a contentTop of 0.1 puts the upper edge at 90.
        const float y1 = ly1 - tex.contentTop * (ly1 - ly0);
        const float y0 = ly1 - tex.contentBottom * (ly1 - ly0);
        // Takes the full box, not the trimmed one, because the interiors are shares of the whole
        // drawing.
        HideUnder(f, tex, lx0, ly0, lx1, ly1, 0, 0, 1, 1, c);
        Piece(f, tex.texture, x0, y0, x1, y1, tex.U(tex.contentLeft), tex.V(tex.contentTop),
              tex.U(tex.contentRight), tex.V(tex.contentBottom), c);
        return;
    }
    // The tight polygon around the covered pixels, as world sprites are drawn.
    Vec2 pts[kMaxOutlinePoints], uv[kMaxOutlinePoints];
    // outline.count must not exceed kMaxOutlinePoints, the size of both arrays.
    for (int i = 0; i < tex.outline.count; ++i) {
        const Vec2 fr = tex.outline.points[i];
        pts[i] = f({lx0 + fr.x * (lx1 - lx0), ly1 - fr.y * (ly1 - ly0)});
        uv[i] = {tex.U(fr.x), tex.V(fr.y)};
    }
    HideUnder(f, tex, lx0, ly0, lx1, ly1, 0, 0, 1, 1, c);
    r_.batch().Polygon(tex.texture, pts, uv, tex.outline.count, c);
}

void UiPainter::PieceArt(const Frame& f, const ArtTexture& tex, float lx0, float ly0, float lx1,
                         float ly1, float u0, float v0, float u1, float v1, SDL_Color c) {
    // HideUnder works in shares of the drawing, Piece in texture coordinates, so the shares go
    // through U and V just for the second call.
    HideUnder(f, tex, lx0, ly0, lx1, ly1, u0, v0, u1, v1, c);
    Piece(f, tex.texture, lx0, ly0, lx1, ly1, tex.U(u0), tex.V(v0), tex.U(u1), tex.V(v1), c);
}

void UiPainter::Draw(Engine::Runtime& rt, const Engine::Viewport& vp, const SDL_Rect& canvasClip) {
    rt_ = &rt;
    vp_ = vp;
    items_ = 0;
    // Stamps the layouts used in this frame, so that the cleanup below can tell which have gone
    // out of use.
    ++frame_;
    canvases_.clear();
    Engine::SortedCanvases(rt, canvases_);
    for (Engine::Canvas* c : canvases_) {
        Engine::GameObject& o = c->gameObject();
        if (!o.activeInHierarchy()) continue;
        // Walk starts at the canvas itself and applies the groups from there down, so the ones
        // above a nested canvas are gathered here.
        float alpha = o.parent() ? Engine::CombinedGroupState(*o.parent()).alpha : 1.0f;
        // Each canvas starts from the full canvas area, so a nested one drawn in its own turn is
        // not clipped by masks above it.
        clip_ = canvasClip;
        r_.SetClip(&clip_);
        Walk(o, alpha, canvasClip);
    }
    r_.SetClip(&canvasClip);
    // Every 120 frames, layouts unused for more than two frames are dropped; otherwise the entries
    // of destroyed texts would pile up.
    if (frame_ % 120 == 0)
        std::erase_if(layouts_, [this](const auto& kv) { return frame_ - kv.second.frame > 2; });
}

void UiPainter::Walk(Engine::GameObject& o, float alpha, SDL_Rect clip) {
    if (!o.activeInHierarchy() || o.pendingDestroy()) return;
    Engine::Mask* mask = nullptr;
    // Groups and masks are collected before anything is drawn, so their place among the components
    // does not matter. A group of 0.5 inside another of 0.5 gives 0.25, or 0.5 if it ignores its
    // parents.
    for (const auto& c : o.components()) {
        if (auto* g = dynamic_cast<Engine::CanvasGroup*>(c.get())) {
            if (g->enabled()) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
        } else if (auto* m = dynamic_cast<Engine::Mask*>(c.get())) {
            if (m->enabled()) mask = m;
        }
    }
    // This skips just the node's own graphics. The children are still walked, because a group
    // further down may ignore its parents and become visible again, and a mask with a hidden
    // graphic still clips.
    if (alpha > 0.0f && clip.w > 0 && clip.h > 0 && (!mask || mask->showMaskGraphic)) {
        for (const auto& c : o.components()) {
            auto* g = dynamic_cast<Engine::Graphic*>(c.get());
            if (!g || !g->enabled()) continue;
            const float a = alpha * g->rendererAlpha;
            if (auto* cut = dynamic_cast<Engine::CutoutMask*>(g))
                DrawCutout(*cut, a);
            else if (auto* img = dynamic_cast<Engine::Image*>(g))
                DrawImage(*img, a);
            else if (auto* txt = dynamic_cast<Engine::Text*>(g))
                DrawText(*txt, a);
            ++items_;
        }
    }
    SDL_Rect inner = clip;
    if (mask) {
        inner = Intersect(clip, ScreenToDrawable(Engine::RectOf(o).ScreenRect()));
        // SetClip flushes the queued geometry, so an unchanged rectangle is not set again; that
        // would split the batch for nothing.
        if (!SameRect(inner, clip_)) {
            clip_ = inner;
            r_.SetClip(&clip_);
        }
    }
    for (Engine::GameObject* child : o.children()) {
        // A nested canvas with its own sorting order is drawn in its own turn.
        if (auto* cv = child->GetComponent<Engine::Canvas>(); cv && cv->overrideSorting) continue;
        Walk(*child, alpha, inner);
    }
    // Puts back the clip this node was given, so that siblings walked next are not cut by its
    // mask.
    if (mask && !SameRect(clip, clip_)) {
        clip_ = clip;
        r_.SetClip(&clip_);
    }
}

namespace {

// The shown part of a horizontally or vertically filled image inside `box`, with the share of the
// drawing it takes (v0 at the top); nothing for the radial methods.
struct LinearFill {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

std::optional<LinearFill> LinearFillOf(const Engine::Image& img, const Engine::Rect& box) {
    using FM = Engine::Image::FillMethod;
    const float t = Engine::Mathf::Clamp01(img.fillAmount);
    const float x0 = box.x, y0 = box.y, x1 = box.x + box.w, y1 = box.y + box.h;
    if (img.fillMethod == FM::Horizontal) {
        if (img.fillOrigin == Engine::Image::kOriginRight)
            return LinearFill{x1 - box.w * t, y0, x1, y1, 1 - t, 0, 1, 1};
        return LinearFill{x0, y0, x0 + box.w * t, y1, 0, 0, t, 1};
    }
    if (img.fillMethod == FM::Vertical) {
        if (img.fillOrigin == Engine::Image::kOriginTop)
            return LinearFill{x0, y1 - box.h * t, x1, y1, 0, 0, 1, t};
        // Growing from the bottom takes the last t of v, because v counts from the top.
        return LinearFill{x0, y0, x1, y0 + box.h * t, 0, 1 - t, 1, 1};
    }
    // Callers choose for themselves what a radial fill becomes: DrawPlain keeps the whole bar,
    // DrawSprite goes on to its radial drawing.
    return std::nullopt;
}

}  // namespace

void UiPainter::DrawImage(Engine::Image& img, float alpha) {
    SDL_Color col = ToSdlColor(img.color, alpha);
    if (col.a == 0) return;
    const Engine::Rect rect = Engine::RectOf(img.gameObject()).rect();
    // The drawing methods divide by the sides of the rectangle, so an empty one has to stop here.
    if (rect.w <= 0 || rect.h <= 0) return;
    const Frame f = FrameOf(img.gameObject());
    if (img.sprite.empty())
        DrawPlain(img, f, rect, col);
    else
        DrawSprite(img, f, rect, col);
}

void UiPainter::DrawPlain(const Engine::Image& img, const Frame& f, const Engine::Rect& rect,
                          SDL_Color col) {
    ArtTexture white = r_.art().White();
    // At most half the shorter side, or the corner arcs would overlap: a radius of 40 on an 80 by
    // 30 panel becomes 15.
    const float radius = std::min({img.cornerRadius, rect.w / 2, rect.h / 2});
    float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.w, y1 = rect.y + rect.h;
    // A plain bar fills like a sprite would (health and progress bars); radially it stays whole.
    if (img.type == Engine::Image::Type::Filled)
        if (auto fill = LinearFillOf(img, rect)) {
            x0 = fill->x0;
            y0 = fill->y0;
            x1 = fill->x1;
            y1 = fill->y1;
        }
    if (radius <= 0.5f) {
        HideUnder(f, white, x0, y0, x1, y1, 0, 0, 1, 1, col);
        // All corners sample the middle of the white texture, so the colour alone decides what is
        // seen.
        Piece(f, white.texture, x0, y0, x1, y1, 0.5f, 0.5f, 0.5f, 0.5f, col);
        return;
    }
    // A convex outline with quarter circles at the corners, drawn as one fan.
    const float rr = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
    // The number of steps per corner follows the radius on screen: 24 drawable pixels take 8
    // steps, and it stays between 3 and 12.
    const int seg = std::clamp(static_cast<int>(rr * f.ScaleX() / 3), 3, 12);
    // Top right, top left, bottom left, bottom right, matching the quarter turns of the loop
    // below, which run from 0 degrees counterclockwise in local space.
    const Vec2 centres[4] = {
        {x1 - rr, y1 - rr}, {x0 + rr, y1 - rr}, {x0 + rr, y0 + rr}, {x1 - rr, y0 + rr}};
    rim_.clear();
    rimUv_.clear();
    for (int q = 0; q < 4; ++q)
        for (int i = 0; i <= seg; ++i) {
            float a = (q * 90.0f + 90.0f * i / seg) * Engine::kDeg2Rad;
            rim_.push_back(f({centres[q].x + std::cos(a) * rr, centres[q].y + std::sin(a) * rr}));
            rimUv_.push_back({0.5f, 0.5f});
        }
    // Repeating the first point closes the fan. The straight sides need no points of their own;
    // they join the end of one arc to the start of the next.
    rim_.push_back(rim_.front());
    rimUv_.push_back({0.5f, 0.5f});
    r_.batch().Fan(white.texture, f({(x0 + x1) / 2, (y0 + y1) / 2}), {0.5f, 0.5f}, rim_, rimUv_,
                   col);
}

void UiPainter::DrawSprite(const Engine::Image& img, const Frame& f, const Engine::Rect& rect,
                           SDL_Color col) {
    const float sx = f.ScaleX(), sy = f.ScaleY();
    ArtLibrary& art = r_.art();
    const ArtEntry* entry = art.Find(img.sprite);
    // Rasterise at the size shown; a sliced sprite keeps its borders at their own scale.
    float shown = std::max(rect.w * sx, rect.h * sy);
    Vec2 natural = entry ? NaturalSize(entry, {}) : Vec2{rect.w, rect.h};
    // A square sprite of 64 stretched to 600 at scale 2 is asked for at 128, not 1200.
    if (img.type == Engine::Image::Type::Sliced) shown = std::max(natural.x * sx, natural.y * sy);
    ArtTexture tex = art.Get(img.sprite, shown);
    if (!tex.texture) return;
    // A world sprite may have switched this texture to plain copying; panels fade, so here it
    // always blends.
    if (tex.opaque) r_.batch().SetBlending(tex.texture, true);
    if (!entry) natural = {rect.w, rect.h};

    Engine::Rect box = rect;
    if (img.preserveAspect && img.type != Engine::Image::Type::Sliced && natural.x > 0 &&
        natural.y > 0) {
        // The smaller ratio makes the drawing fit both ways, and the spare room is split evenly. A
        // 50 by 50 drawing in a 200 by 100 rectangle is scaled by 2 and starts 50 from the left.
        float k = std::min(rect.w / natural.x, rect.h / natural.y);
        box = {rect.x + (rect.w - natural.x * k) / 2, rect.y + (rect.h - natural.y * k) / 2,
               natural.x * k, natural.y * k};
    }
    const float bx0 = box.x, by0 = box.y, bx1 = box.x + box.w, by1 = box.y + box.h;

    switch (img.type) {
        case Engine::Image::Type::Simple:
            Whole(f, tex, bx0, by0, bx1, by1, col);
            return;
        case Engine::Image::Type::Sliced:
            DrawSliced(img, f, tex, entry, natural, box, col);
            return;
        case Engine::Image::Type::Filled:
            break;
    }
    const float t = Engine::Mathf::Clamp01(img.fillAmount);
    if (t <= 0) return;
    if (auto fill = LinearFillOf(img, box)) {
        PieceArt(f, tex, fill->x0, fill->y0, fill->x1, fill->y1, fill->u0, fill->v0, fill->u1,
                 fill->v1, col);
        return;
    }
    // A complete turn is simply the whole drawing, which can use the tight outline and hide what
    // lies behind it.
    if (t >= 1) {
        Whole(f, tex, bx0, by0, bx1, by1, col);
        return;
    }
    DrawRadial(img, f, tex, box, t, col);
}

void UiPainter::DrawSliced(const Engine::Image& img, const Frame& f, const ArtTexture& tex,
                           const ArtEntry* entry, Vec2 natural, const Engine::Rect& box,
                           SDL_Color col) {
    const float bx0 = box.x, by0 = box.y, bx1 = box.x + box.w, by1 = box.y + box.h;
    Engine::ImageBorder b = img.border;
    // Without borders of its own the image takes the ones its drawing was made with.
    if (entry && b.left == 0 && b.right == 0 && b.top == 0 && b.bottom == 0)
        b = {entry->slice[0], entry->slice[3], entry->slice[2], entry->slice[1]};
    // Borders shrink together when the rectangle is smaller than both of them.
    float kx = std::min(1.0f, box.w / std::max(b.left + b.right, 1e-3f));
    // Borders of 40 and 40 in a box 60 high give 0.75, so each is drawn 30 high. The lower bound
    // avoids dividing by zero when there are no borders.
    float ky = std::min(1.0f, box.h / std::max(b.top + b.bottom, 1e-3f));
    const float xs[4] = {bx0, bx0 + b.left * kx, bx1 - b.right * kx, bx1};
    const float ys[4] = {by1, by1 - b.top * ky, by0 + b.bottom * ky, by0};  // top first
    // The shares come from the unshrunk borders: when a border is drawn smaller, its whole picture
    // is scaled down and not cut. A border of 16 on a drawing 64 wide ends at 0.25.
    const float us[4] = {0, b.left / natural.x, 1 - b.right / natural.x, 1};
    const float vs[4] = {0, b.top / natural.y, 1 - b.bottom / natural.y, 1};
    // The drawing's opaque interiors across all nine pieces, said once with the first piece: the
    // stretch is monotone along each axis, so a rectangle of the drawing stays one on screen.
    auto along = [](const float* from, const float* to, float t) {
        // Finds the segment holding t and interpolates within it. With borders of 16, a natural
        // width of 64 and a box of 200, t = 0.5 gives 16 + 0.25 / 0.5 * 168 = 100. The last
        // segment also takes a t that rounding pushed past 1.
        for (int i = 0; i < 3; ++i)
            if (t <= from[i + 1] || i == 2) {
                const float span = from[i + 1] - from[i];
                return span > 0 ? to[i] + (t - from[i]) / span * (to[i + 1] - to[i]) : to[i];
            }
        return to[3];
    };
    if (col.a == 255)
        for (int k = 0; k < tex.interiorCount; ++k) {
            const Engine::Rect& in = tex.interior[k];
            const float lx0 = along(us, xs, in.x), lx1 = along(us, xs, in.x + in.w);
            const float ly0 = along(vs, ys, in.y), ly1 = along(vs, ys, in.y + in.h);
            if (lx1 <= lx0 || ly0 <= ly1) continue;  // ys run downwards from the top
            const Vec2 quad[4] = {f({lx0, ly0}), f({lx1, ly0}), f({lx1, ly1}), f({lx0, ly1})};
            r_.batch().HidesBehind(quad);
        }
    // Rows run from the top, so ys[j + 1] is the lower edge of a piece. Pieces without width or
    // height are dropped by Piece.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            Piece(f, tex.texture, xs[i], ys[j + 1], xs[i + 1], ys[j], tex.U(us[i]), tex.V(vs[j]),
                  tex.U(us[i + 1]), tex.V(vs[j + 1]), col);
}

void UiPainter::DrawRadial(const Engine::Image& img, const Frame& f, const ArtTexture& tex,
                           const Engine::Rect& box, float t, SDL_Color col) {
    // A fan from the centre through the start ray, every corner the sweep passes and the end ray.
    // Points between them lie on straight edges, so this is exact.
    const float bx0 = box.x, by0 = box.y, bx1 = box.x + box.w, by1 = box.y + box.h;
    const Vec2 c{(bx0 + bx1) / 2, (by0 + by1) / 2};
    const float hw = box.w / 2, hh = box.h / 2;
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    const float start = kStart[std::clamp(img.fillOrigin, 0, 3)] * Engine::kDeg2Rad;
    // Angles grow counterclockwise in local space, so a clockwise fill runs through them
    // backwards.
    const float dir = img.fillClockwise ? -1.0f : 1.0f;
    const float sweep = t * 2 * Engine::kPi;
    auto edgePoint = [&](float a) {
        float cs = std::cos(a), sn = std::sin(a);
        // Distance along the ray to whichever side it meets first. With half sizes 50 and 20 at 45
        // degrees the choice is between 70.7 and 28.3, giving the point (20, 20) from the centre.
        // A ray parallel to a side gets a huge distance for it.
        float k = std::min(std::fabs(cs) > 1e-6f ? hw / std::fabs(cs) : 1e9f,
                           std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : 1e9f);
        return Vec2{c.x + cs * k, c.y + sn * k};
    };
    // Room for the start ray, up to four corners and the end ray.
    float stops[6];
    int n = 0;
    stops[n++] = 0;
    const float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw),
                              std::atan2(-hh, hw)};
    float cornerStops[4];
    int m = 0;
    for (float ca : corners) {
        // How far the sweep has turned when it reaches this corner, brought into one full turn.
        // For a square filled clockwise from the bottom, the corners come at 45, 135, 225 and 315
        // degrees, so a half fill keeps the first two.
        float s = std::fmod(dir * (ca - start), 2 * Engine::kPi);
        if (s < 0) s += 2 * Engine::kPi;
        // Strict on both ends, so a corner lying on the start or end ray is not added twice.
        if (s > 0 && s < sweep) cornerStops[m++] = s;
    }
    for (int i = 1; i < m; ++i)  // at most four: an insertion sort
        for (int j = i; j > 0 && cornerStops[j] < cornerStops[j - 1]; --j)
            std::swap(cornerStops[j], cornerStops[j - 1]);
    for (int i = 0; i < m; ++i)
        stops[n++] = cornerStops[i];
    stops[n++] = sweep;
    rim_.clear();
    rimUv_.clear();
    for (int i = 0; i < n; ++i) {
        Vec2 l = edgePoint(start + dir * stops[i]);
        rim_.push_back(f(l));
        // Texture coordinates follow from the position in the box, so the picture stands still
        // while the sweep uncovers it.
        rimUv_.push_back({tex.U((l.x - bx0) / box.w), tex.V(1 - (l.y - by0) / box.h)});
    }
    r_.batch().Fan(tex.texture, f(c), {tex.U(0.5f), tex.V(0.5f)}, rim_, rimUv_, col);
}

const Engine::TextLayout& UiPainter::LayoutOf(Engine::Text& text) {
    // When the runtime measures with the drawing fonts the Text's own cached layout is right;
    // otherwise lay it out here with them, so drawn glyphs never overlap.
    auto& service = rt_->Get<Engine::TextLayoutService>();
    if (dynamic_cast<TtfTextLayout*>(&service.engine()) || !r_.layout()) return text.Layout();
    Engine::RectTransform& rt = Engine::RectOf(text.gameObject());
    Vec2 box = rt.size();
    CachedLayout& c = layouts_[&text];
    // Marks the entry as in use, which keeps it through the cleanup in Draw.
    c.frame = frame_;
    // Compares the inputs handed to LayoutText, so a change to one of them brings a new layout.
    // Colour is among them because the runs carry their own colours. An empty result is laid out
    // again each time.
    if (c.text != text.text || c.size != text.fontSize || c.alignment != text.alignment ||
        c.bold != text.bold || c.rich != text.richText || c.wrap != text.wrap ||
        c.spacing != text.lineSpacing || !(c.color == text.color) || !(c.box == box) ||
        c.layout.runs.empty()) {
        c.text = text.text;
        c.size = text.fontSize;
        c.alignment = text.alignment;
        c.bold = text.bold;
        c.rich = text.richText;
        c.wrap = text.wrap;
        c.spacing = text.lineSpacing;
        c.color = text.color;
        c.box = box;
        Engine::TextLayoutInput in;
        in.text = text.text;
        in.fontSize = text.fontSize;
        in.color = text.color;
        in.bold = text.bold;
        in.richText = text.richText;
        in.wrap = text.wrap;
        in.lineSpacing = text.lineSpacing;
        in.alignment = text.alignment;
        in.boxSize = box;
        Engine::LayoutText(*r_.layout(), in, c.layout);
    }
    return c.layout;
}

void UiPainter::DrawText(Engine::Text& text, float alpha) {
    if (text.text.empty() || alpha <= 0) return;
    const Engine::TextLayout& layout = LayoutOf(text);
    if (layout.runs.empty()) return;
    const Engine::Rect rect = Engine::RectOf(text.gameObject()).rect();
    const Frame f = FrameOf(text.gameObject());
    const float sy = f.ScaleY();
    TextCache& cache = r_.texts();
    const bool outlined = text.outlineWidth > 0 && text.outlineColor.a > 0;
    const float left = rect.x, top = rect.y + rect.h;
    // The outlines of all runs go down before the first fill, so the outline of one run does not
    // cover the letters of its neighbour. Without an outline just the second pass runs.
    for (int pass = outlined ? 0 : 1; pass < 2; ++pass) {
        for (const Engine::TextRun& run : layout.runs) {
            if (run.text.empty() || run.fontSize <= 0) continue;
            const float emDrawable = run.fontSize * sy;
            if (emDrawable < 1) continue;
            // Glyphs are rasterised at a bucketed size and scaled by k to the exact one, so a text
            // that changes size gradually can reuse images.
            const int px = std::min(ArtLibrary::Bucket(emDrawable), 512);
            // A run of size 30 drawn from 40 pixel glyphs has k = 0.75, so an image 20 texture
            // pixels wide covers 15 canvas pixels.
            const float k = run.fontSize / static_cast<float>(px);  // canvas px per texture px
            // The outline width is set in canvas pixels but rasterised in texture pixels: 3 at k =
            // 0.75 becomes 4. A thin outline still gets one pixel.
            const int outlinePx =
                outlined ? std::max(1, static_cast<int>(std::lround(text.outlineWidth / k))) : 0;
            const float h = static_cast<float>(cache.FontHeight(px, run.bold)) * k;
            const float x0 = left + run.x;
            // run.y counts down from the top of the rectangle. The glyph box is centred in the
            // run's height: a box of 30 in a run of 40 starts 5 lower.
            const float y0 = top - (run.y + (run.height - h) / 2);  // top of the glyph box
            const SDL_Color c =
                pass == 0 ? ToSdlColor(text.outlineColor, alpha) : ToSdlColor(run.color, alpha);
            // Both passes start the pen at 0 and advance by the fill glyphs, so each outline lies
            // under its own letter.
            cache.ForEachGlyph(run.text, px, run.bold, pass == 0 ? outlinePx : 0, 0,
                               [&](const GlyphImage& g, float x) {
                                   const float gx = x0 + (x + static_cast<float>(g.dx)) * k;
                                   const float gy = y0 - static_cast<float>(g.dy) * k;
                                   Piece(f, g.texture, gx, gy - static_cast<float>(g.h) * k,
                                         gx + static_cast<float>(g.w) * k, gy, g.u0, g.v0, g.u1,
                                         g.v1, c);
                               });
        }
    }
}

void UiPainter::DrawCutout(Engine::CutoutMask& mask, float alpha) {
    SDL_Color col = ToSdlColor(mask.color, alpha);
    if (col.a == 0) return;
    // Works in whole drawable pixels: neighbouring cells share exact edges, so a translucent layer
    // shows neither gaps nor doubled strips.
    const SDL_Rect outer = ScreenToDrawable(Engine::RectOf(mask.gameObject()).ScreenRect());
    std::vector<SDL_Rect> holes;
    for (const auto& h : mask.holes) {
        if (!h || !h->gameObject().activeInHierarchy()) continue;
        SDL_Rect r = ScreenToDrawable(h->ScreenRect());
        SDL_Rect clipped{};
        // Holes are cut to the layer, so their edges cannot add cells outside it.
        if (r.w > 0 && r.h > 0 && SDL_IntersectRect(&r, &outer, &clipped)) holes.push_back(clipped);
    }
    // Split the layer along every hole edge and fill the cells no hole covers.
    std::vector<int> xs{outer.x, outer.x + outer.w}, ys{outer.y, outer.y + outer.h};
    for (const SDL_Rect& h : holes) {
        xs.push_back(h.x);
        xs.push_back(h.x + h.w);
        ys.push_back(h.y);
        ys.push_back(h.y + h.h);
    }
    std::sort(xs.begin(), xs.end());
    // Dropping repeated edges leaves no cells of zero width. A layer without width keeps a single
    // edge and draws nothing.
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    ArtTexture white = r_.art().White();
    for (std::size_t j = 0; j + 1 < ys.size(); ++j)
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            // No hole edge runs through the inside of a cell, so one point speaks for all of it. A
            // layer from 0 to 100 with a hole from 30 to 60 both ways makes nine cells; the one
            // around (45, 45) is left out and eight are drawn.
            SDL_Point mid{(xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2};
            bool inHole = false;
            for (const SDL_Rect& h : holes)
                if (mid.x >= h.x && mid.x < h.x + h.w && mid.y >= h.y && mid.y < h.y + h.h)
                    inHole = true;
            if (inHole) continue;
            r_.batch().Rect(
                white.texture,
                {static_cast<float>(xs[i]), static_cast<float>(ys[j]),
                 static_cast<float>(xs[i + 1] - xs[i]), static_cast<float>(ys[j + 1] - ys[j])},
                0.5f, 0.5f, 0.5f, 0.5f, col);
        }
}

}  // namespace Ostmere::App
