#include "app/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/render/ttf_text_layout.h"
#include "app/render/ui_painter.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"

namespace Ostmere::App {

namespace {
using Engine::Color;
using Engine::Vec2;

constexpr float kCapHeightPerEm = 0.729f;  // DejaVu Sans

SDL_Rect ToSdlRect(Engine::Rect r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, std::filesystem::path assetsRoot)
    : renderer_(renderer),
      art_(renderer, std::move(assetsRoot)),
      texts_(renderer, fonts_),
      batch_(renderer) {
    std::string err;
    layout_ = TtfTextLayout::Create(err);  // the font cache has already said what is missing
    ui_ = std::make_unique<UiPainter>(*this);
    // To compare pictures, or to rule the culling out when something is missing on screen.
    if (const char* all = std::getenv("OSTMERE_DRAW_HIDDEN"); all && *all && *all != '0')
        batch_.Cull(false);
    items_.reserve(1024);
}

Renderer::~Renderer() = default;

void Renderer::SetClip(const SDL_Rect* r) {
    batch_.SetClip(r);
}

void Renderer::Draw(Engine::Runtime& rt, const Engine::Viewport& vp) {
    stats_ = {};
    batch_.ResetStats();
    // A size change (full screen, a resize) reaches SDL's renderer only with the next events;
    // taking the drawable size now keeps this frame from drawing into the old viewport.
    SDL_RenderSetViewport(renderer_, nullptr);
    SetClip(nullptr);
    const SDL_Rect canvas = ToSdlRect(vp.area);
    const Engine::Camera* cam = Engine::MainCamera(rt);
    SDL_Color bg = ToSdlColor(cam ? cam->backgroundColor : Color::FromRgb(0x202020));
    // Clear to the background and paint only the bars black: a clear is far cheaper than a
    // full-window rectangle on a software rasteriser.
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(renderer_);
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(renderer_, &dw, &dh);
    const SDL_Rect bars[4] = {{0, 0, canvas.x, dh},
                              {canvas.x + canvas.w, 0, dw - canvas.x - canvas.w, dh},
                              {0, 0, dw, canvas.y},
                              {0, canvas.y + canvas.h, dw, dh - canvas.y - canvas.h}};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    for (const SDL_Rect& b : bars)
        if (b.w > 0 && b.h > 0) SDL_RenderFillRect(renderer_, &b);

    // Nothing may spill into the bars around the canvas.
    SetClip(&canvas);
    batch_.BeginFrame();
    if (cam && cam->isActiveAndEnabled()) DrawWorld(rt, vp, *cam);
    batch_.SplitHere();
    ui_->Draw(rt, vp, canvas);
    SetClip(nullptr);
    batch_.EndFrame({0, 0, dw, dh});
    stats_.worldCovered = batch_.coveredBeforeSplit();
    stats_.culled = batch_.culler().dropped();
    stats_.cut = batch_.culler().cut();
    texts_.EndFrame();
    stats_.drawCalls = batch_.drawCalls();
    stats_.covered = batch_.covered();
}

void Renderer::DrawWorld(Engine::Runtime& rt, const Engine::Viewport& vp,
                         const Engine::Camera& cam) {
    items_.clear();
    for (const auto& obj : rt.objects()) {
        if (!obj->drawnInWorld() || !obj->activeInHierarchy() || obj->pendingDestroy()) continue;
        for (const auto& c : obj->components()) {
            if (!c->enabled()) continue;
            if (auto* s = dynamic_cast<const Engine::SpriteRenderer*>(c.get())) {
                if (s->sprite.empty()) continue;
                items_.push_back({s->sortingOrder, obj->transform().position().y, obj->id(), 0, s});
            } else if (auto* t = dynamic_cast<const Engine::WorldText*>(c.get())) {
                if (t->text.empty()) continue;
                items_.push_back({t->sortingOrder, obj->transform().position().y, obj->id(), 1, t});
            }
        }
    }
    if (auto* world = rt.TryGet<Engine::ParticleWorld>())
        for (const auto* ps : world->systems())
            if (ps->particleCount() > 0 && ps->gameObject().activeInHierarchy())
                items_.push_back(
                    {ps->sortingOrder, ps->transform().position().y, ps->gameObject().id(), 2, ps});
    // The gathering order breaks the last ties, so a plain sort gives the stable order without
    // the temporary buffer that std::stable_sort allocates on every call. A NaN height would make
    // the order inconsistent, which std::sort does not survive: such an item sorts as y = 0.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i].gathered = static_cast<std::uint32_t>(i);
        if (std::isnan(items_[i].y)) items_[i].y = 0;
    }
    std::sort(items_.begin(), items_.end(), [](const WorldItem& a, const WorldItem& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.y != b.y) return a.y > b.y;  // lower y is nearer the viewer: drawn later
        if (a.creation != b.creation) return a.creation < b.creation;
        return a.gathered < b.gathered;
    });
    stats_.worldItems = static_cast<int>(items_.size());
    std::size_t backdrop = 0;
    while (backdrop < items_.size() && items_[backdrop].order < kBackdropOrder)
        ++backdrop;
    std::size_t first = 0;
    if (backdrop > 0 && !backdropBroken_) {
        DrawBackdrop(backdrop, vp, cam);
        first = backdrop;
    }
    for (std::size_t i = first; i < items_.size(); ++i)
        DrawItem(items_[i], vp, cam);
}

void Renderer::DrawBackdrop(std::size_t count, const Engine::Viewport& vp,
                            const Engine::Camera& cam) {
    const SDL_Rect canvas = ToSdlRect(vp.area);
    const BackdropKey key{canvas, ToSdlColor(cam.backgroundColor), art_.generation()};
    backdropNow_.Clear();
    batch_.RecordInto(&backdropNow_);
    for (std::size_t i = 0; i < count; ++i)
        DrawItem(items_[i], vp, cam);
    batch_.RecordInto(nullptr);
    // A backdrop that changes from frame to frame (a wall shaking under blows) gains nothing
    // from a composition: it is drawn directly until it holds still for a frame.
    const bool still = key == backdropKey_ && backdropNow_.SameAs(backdropLast_);
    std::swap(backdropNow_, backdropLast_);
    backdropKey_ = key;
    if (!still) {
        // Drawn again item by item rather than replayed in batches: each drawing is then culled
        // on its own, and the walls and tiles hide the floor under them.
        backdropComposed_ = false;
        for (std::size_t i = 0; i < count; ++i)
            DrawItem(items_[i], vp, cam);
        return;
    }
    if (!backdropComposed_) {
        int tw = 0, th = 0;
        if (backdrop_) SDL_QueryTexture(backdrop_.get(), nullptr, nullptr, &tw, &th);
        if (!backdrop_ || tw != canvas.w || th != canvas.h) {
            backdrop_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                              SDL_TEXTUREACCESS_TARGET, canvas.w, canvas.h));
            if (backdrop_) {
                // Copied pixel for pixel: no filtering can blur it.
                SDL_SetTextureScaleMode(backdrop_.get(), SDL_ScaleModeNearest);
                SDL_SetTextureBlendMode(backdrop_.get(), SDL_BLENDMODE_NONE);
            }
        }
        // Composed at once into its own target, not kept for the frame's end.
        batch_.Immediate(true);
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        if (!backdrop_ || SDL_SetRenderTarget(renderer_, backdrop_.get()) != 0) {
            // Without render targets the backdrop is simply drawn every frame.
            backdropBroken_ = true;
            backdrop_.reset();
            batch_.Immediate(false);
            batch_.Replay(backdropLast_, {0, 0});
            return;
        }
        const SDL_Rect whole{0, 0, canvas.w, canvas.h};
        batch_.SetClip(&whole);
        SDL_SetRenderDrawColor(renderer_, key.background.r, key.background.g, key.background.b,
                               255);
        SDL_RenderClear(renderer_);
        batch_.Replay(backdropLast_,
                      {-static_cast<float>(canvas.x), -static_cast<float>(canvas.y)});
        batch_.Flush();
        SDL_SetRenderTarget(renderer_, previous);
        batch_.SetClip(&canvas);
        batch_.Immediate(false);
        backdropComposed_ = true;
        ++stats_.backdropCompositions;
    }
    batch_.Rect(backdrop_.get(),
                {static_cast<float>(canvas.x), static_cast<float>(canvas.y),
                 static_cast<float>(canvas.w), static_cast<float>(canvas.h)},
                0, 0, 1, 1, {255, 255, 255, 255});
}

void Renderer::DrawItem(const WorldItem& it, const Engine::Viewport& vp,
                        const Engine::Camera& cam) {
    {
        switch (it.kind) {
            case 0:
                DrawSprite(*static_cast<const Engine::SpriteRenderer*>(it.what), vp, cam);
                break;
            case 1:
                DrawWorldText(*static_cast<const Engine::WorldText*>(it.what), vp, cam);
                break;
            default:
                DrawParticles(*static_cast<const Engine::ParticleSystem*>(it.what), vp, cam);
        }
    }
}

void Renderer::DrawSprite(const Engine::SpriteRenderer& s, const Engine::Viewport& vp,
                          const Engine::Camera& cam) {
    const Engine::Transform& tr = s.transform();
    Engine::Vec3 scale = tr.lossyScale();
    Engine::Vec3 euler = tr.eulerAngles();
    // Turning about y or x shows the sprite edge-on: a squash, the way a flat card turns.
    float w = s.size.x * scale.x * std::cos(euler.y * Engine::kDeg2Rad);
    float h = s.size.y * scale.y * std::cos(euler.x * Engine::kDeg2Rad);
    const float pxPerUnit = cam.PixelsPerUnit() * vp.scale;
    float shown = std::max(std::fabs(w), std::fabs(h)) * pxPerUnit;
    if (shown < 0.25f) return;
    ArtTexture tex = art_.Get(s.sprite, Vec2{w * pxPerUnit, h * pxPerUnit});
    if (!tex.texture) return;

    const float r = euler.z * Engine::kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    // Only the covered part of the drawing is drawn: fx/fy are its edges as fractions of the shown
    // quad from its left and top, mirrored when the sprite is flipped.
    const float fx0 = s.flipX ? 1 - tex.contentRight : tex.contentLeft;
    const float fx1 = s.flipX ? 1 - tex.contentLeft : tex.contentRight;
    const float fy0 = s.flipY ? 1 - tex.contentBottom : tex.contentTop;
    const float fy1 = s.flipY ? 1 - tex.contentTop : tex.contentBottom;
    const float left = -s.pivot.x * w, top = (1 - s.pivot.y) * h;
    const float x0 = left + fx0 * w, x1 = left + fx1 * w;
    const float y1 = top - fy0 * h, y0 = top - fy1 * h;
    const Engine::Vec3 p = tr.position();
    const Vec2 local[4] = {{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}};  // top-left first
    Vec2 pts[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 wpt{p.x + local[i].x * cs - local[i].y * sn, p.y + local[i].x * sn + local[i].y * cs};
        pts[i] = vp.ReferenceToDrawable(cam.WorldToScreenPoint(wpt));
    }
    const float u0 = tex.U(s.flipX ? tex.contentRight : tex.contentLeft);
    const float u1 = tex.U(s.flipX ? tex.contentLeft : tex.contentRight);
    const float v0 = tex.V(s.flipY ? tex.contentBottom : tex.contentTop);
    const float v1 = tex.V(s.flipY ? tex.contentTop : tex.contentBottom);
    const Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const SDL_Color colour = ToSdlColor(s.color);
    if (tex.opaque) batch_.SetBlending(tex.texture, colour.a < 255);
    // A point of the drawing, as fractions from its left and top, on the screen.
    auto onScreen = [&](Vec2 f) {
        const float lx = left + (s.flipX ? 1 - f.x : f.x) * w;
        const float ly = top - (s.flipY ? 1 - f.y : f.y) * h;
        Vec2 wpt{p.x + lx * cs - ly * sn, p.y + lx * sn + ly * cs};
        return vp.ReferenceToDrawable(cam.WorldToScreenPoint(wpt));
    };
    if (colour.a == 255)
        for (int k = 0; k < tex.interiorCount; ++k) {
            const Engine::Rect& in = tex.interior[k];
            const Vec2 quad[4] = {onScreen({in.x, in.y}), onScreen({in.x + in.w, in.y}),
                                  onScreen({in.x + in.w, in.y + in.h}),
                                  onScreen({in.x, in.y + in.h})};
            batch_.HidesBehind(quad);
        }
    if (tex.outline.count >= 3) {
        // The same corners of the same drawing, fewer of its empty pixels: positions and texture
        // coordinates follow from the fractions exactly as the box's corners do.
        const int n = tex.outline.count;
        Vec2 opts[kMaxOutlinePoints], ouv[kMaxOutlinePoints];
        for (int i = 0; i < n; ++i) {
            const Vec2 f = tex.outline.points[i];
            opts[i] = onScreen(f);
            ouv[i] = {tex.U(f.x), tex.V(f.y)};
        }
        batch_.Polygon(tex.texture, opts, ouv, n, colour);
        return;
    }
    batch_.Quad(tex.texture, pts, uv, colour);
}

void Renderer::DrawTextRuns(const std::vector<ColorRun>& runs, Vec2 centre, float emPx, bool bold,
                            Color outline, float outlineEm, float alphaMul) {
    if (runs.empty() || emPx < 1) return;
    // Rasterise at a bucketed size and scale the quads, so a text that punches or pulses does not
    // rasterise a new size every frame.
    const int px = std::min(ArtLibrary::Bucket(emPx), 512);
    const float k = emPx / static_cast<float>(px);
    const int outlinePx = outline.a > 0 && outlineEm > 0
                              ? std::max(1, static_cast<int>(std::lround(px * outlineEm)))
                              : 0;
    float total = 0;
    for (const ColorRun& run : runs)
        total += texts_.Advance(run.text, px, bold);
    const float left = centre.x - total * k / 2;
    const float top = centre.y - static_cast<float>(texts_.FontHeight(px, bold)) * k / 2;
    auto glyph = [&](const GlyphImage& g, float x, SDL_Color c) {
        batch_.Rect(g.texture,
                    {left + (x + static_cast<float>(g.dx)) * k, top + static_cast<float>(g.dy) * k,
                     static_cast<float>(g.w) * k, static_cast<float>(g.h) * k},
                    g.u0, g.v0, g.u1, g.v1, c);
    };
    // All outlines first, so no outline covers a neighbouring letter's fill.
    if (outlinePx > 0) {
        const SDL_Color oc = ToSdlColor(outline, alphaMul);
        float pen = 0;
        for (const ColorRun& run : runs)
            pen = texts_.ForEachGlyph(run.text, px, bold, outlinePx, pen,
                                      [&](const GlyphImage& g, float x) { glyph(g, x, oc); });
    }
    float pen = 0;
    for (const ColorRun& run : runs) {
        const SDL_Color c = ToSdlColor(run.color, alphaMul);
        pen = texts_.ForEachGlyph(run.text, px, bold, 0, pen,
                                  [&](const GlyphImage& g, float x) { glyph(g, x, c); });
    }
}

void Renderer::DrawWorldText(const Engine::WorldText& t, const Engine::Viewport& vp,
                             const Engine::Camera& cam) {
    const Engine::Transform& tr = t.transform();
    Engine::Vec3 scale = tr.lossyScale();
    float em = t.fontSize / kCapHeightPerEm * std::fabs(scale.y) * cam.PixelsPerUnit() * vp.scale;
    Vec2 c = vp.ReferenceToDrawable(cam.WorldToScreenPoint(tr.position()));
    Engine::ParseRichText(t.text, t.bold, spanScratch_, linkScratch_);
    // Assigned into the runs kept from the last text, not moved: both keep their buffers, so a
    // frame of world texts allocates nothing.
    runScratch_.resize(spanScratch_.size());
    for (std::size_t i = 0; i < spanScratch_.size(); ++i) {
        runScratch_[i].text.assign(spanScratch_[i].text);
        runScratch_[i].color = spanScratch_[i].hasColor ? spanScratch_[i].color : t.color;
    }
    DrawTextRuns(runScratch_, c, em, t.bold, t.outline, 0.08f, 1.0f);
}

void Renderer::DrawParticles(const Engine::ParticleSystem& ps, const Engine::Viewport& vp,
                             const Engine::Camera& cam) {
    const float pxPerUnit = cam.PixelsPerUnit() * vp.scale;
    float biggest = 0;
    for (const auto& p : ps.particles())
        biggest = std::max(biggest, p.size);
    ArtTexture tex = ps.sprite.empty() ? art_.SoftDot() : art_.Get(ps.sprite, biggest * pxPerUnit);
    if (!tex.texture) return;
    if (tex.opaque) batch_.SetBlending(tex.texture, true);  // particles fade out
    const Vec2 uv[4] = {{tex.u0, tex.v0}, {tex.u1, tex.v0}, {tex.u1, tex.v1}, {tex.u0, tex.v1}};
    for (const auto& p : ps.particles()) {
        float half = ps.CurrentSize(p) * pxPerUnit / 2;
        if (half < 0.1f) continue;
        Vec2 c = vp.ReferenceToDrawable(cam.WorldToScreenPoint(ps.WorldPosition(p)));
        float r = -p.rotation * Engine::kDeg2Rad;  // screen y points down
        float cs = std::cos(r) * half, sn = std::sin(r) * half;
        const Vec2 pts[4] = {{c.x - cs + sn, c.y - sn - cs},
                             {c.x + cs + sn, c.y + sn - cs},
                             {c.x + cs - sn, c.y + sn + cs},
                             {c.x - cs - sn, c.y - sn + cs}};
        batch_.Quad(tex.texture, pts, uv, ToSdlColor(ps.CurrentColor(p)));
    }
}

}  // namespace Ostmere::App
