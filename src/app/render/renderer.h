// Draws a runtime's node tree: first the world under the main camera (sprites, world texts and
// particles, by sorting order, then lower y in front, then creation order), then the interface
// canvases in their sorting order. The game never draws; it only arranges objects.
#pragma once

#include <SDL2/SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/render/art_library.h"
#include "app/render/geometry_batch.h"
#include "app/render/text_cache.h"
#include "engine/render/viewport.h"
#include "engine/ui/text_layout.h"

namespace Engine {
class Runtime;
class Camera;
class SpriteRenderer;
class WorldText;
class ParticleSystem;
}  // namespace Engine

namespace Ostmere::App {

class UiPainter;
class TtfTextLayout;

struct ColorRun {
    std::string text;
    Engine::Color color;
};

struct RenderStats {
    int worldItems = 0;
    int uiItems = 0;
    int drawCalls = 0;
    int backdropCompositions = 0;
    int culled = 0, cut = 0;     // drawings left out or cut back as hidden by opaque ones
    CoveredPixels covered;       // counted only while CountOverdraw is on
    CoveredPixels worldCovered;  // the part of it under the main camera
};

class Renderer {
  public:
    Renderer(SDL_Renderer* renderer, std::filesystem::path assetsRoot);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws one frame into the current target; the caller presents or reads it back.
    void Draw(Engine::Runtime& rt, const Engine::Viewport& viewport);

    ArtLibrary& art() { return art_; }
    FontCache& fonts() { return fonts_; }
    TextCache& texts() { return texts_; }
    GeometryBatch& batch() { return batch_; }
    // Metrics for laying out interface texts the way they are drawn; null without fonts.
    TtfTextLayout* layout() { return layout_.get(); }
    SDL_Renderer* sdl() const { return renderer_; }
    const RenderStats& stats() const { return stats_; }
    std::size_t artTextureBytes() const { return art_.TextureBytes(); }
    std::size_t artPages() const { return art_.pageCount(); }
    std::size_t glyphPages() const { return texts_.pages(); }
    // Counts the pixels each frame's triangles cover, into stats().covered.
    void CountOverdraw(bool on) { batch_.CountCoverage(on); }
    // Leaves out what opaque drawings in front hide (on unless switched off to compare).
    void CullHidden(bool on) { batch_.Cull(on); }

    // Text drawn centred on a point (drawable pixels), as runs of colour. emPx: font size in
    // drawable pixels. Used for world texts and by the interface painter.
    void DrawTextRuns(const std::vector<ColorRun>& runs, Engine::Vec2 centre, float emPx, bool bold,
                      Engine::Color outline, float outlineEm, float alphaMul);
    // Sets (or with null clears) the clip rectangle, flushing what is queued under the old one.
    void SetClip(const SDL_Rect* r);

  private:
    struct WorldItem {
        int order;
        float y;
        std::uint64_t creation;
        int kind;  // 0 sprite, 1 text, 2 particles
        const void* what;
        std::uint32_t gathered = 0;
    };
    void DrawWorld(Engine::Runtime& rt, const Engine::Viewport& vp, const Engine::Camera& cam);
    void DrawSprite(const Engine::SpriteRenderer& s, const Engine::Viewport& vp,
                    const Engine::Camera& cam);
    void DrawWorldText(const Engine::WorldText& t, const Engine::Viewport& vp,
                       const Engine::Camera& cam);
    void DrawParticles(const Engine::ParticleSystem& ps, const Engine::Viewport& vp,
                       const Engine::Camera& cam);

    // The world items under order 0 (floor, walls, tiles) are the backdrop: they change only
    // when a wall is hit or the base grows, so they are composed into one texture and drawn as
    // one opaque copy, and composed again only when what they submit differs from last time.
    static constexpr int kBackdropOrder = 0;
    void DrawBackdrop(std::size_t count, const Engine::Viewport& vp, const Engine::Camera& cam);
    void DrawItem(const WorldItem& it, const Engine::Viewport& vp, const Engine::Camera& cam);
    struct BackdropKey {
        SDL_Rect canvas{0, 0, 0, 0};
        SDL_Color background{0, 0, 0, 0};
        int artGeneration = -1;  // a texture of the last composition may be gone
        bool operator==(const BackdropKey& o) const {
            return canvas.x == o.canvas.x && canvas.y == o.canvas.y && canvas.w == o.canvas.w &&
                   canvas.h == o.canvas.h && background.r == o.background.r &&
                   background.g == o.background.g && background.b == o.background.b &&
                   artGeneration == o.artGeneration;
        }
    };

    SDL_Renderer* renderer_;
    ArtLibrary art_;
    FontCache fonts_;
    TextCache texts_;
    GeometryBatch batch_;
    std::unique_ptr<TtfTextLayout> layout_;
    std::unique_ptr<UiPainter> ui_;
    std::vector<WorldItem> items_;
    std::vector<ColorRun> runScratch_;
    std::vector<Engine::RichSpan> spanScratch_;
    std::vector<std::string> linkScratch_;
    RenderStats stats_;
    TexturePtr backdrop_;
    BackdropKey backdropKey_;
    RecordedGeometry backdropNow_, backdropLast_;
    bool backdropComposed_ = false;  // backdrop_ shows backdropLast_
    bool backdropBroken_ = false;    // no render targets here: draw the backdrop directly
};

}  // namespace Ostmere::App
