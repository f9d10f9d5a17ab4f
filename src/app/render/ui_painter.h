// Draws the interface: canvases in sorting order, each tree depth first (parents under their
// children, later siblings on top), with group opacity, mask clipping and the tutorial's cut-out
// layer. Images cover simple, nine-sliced and filled (horizontal, vertical, radial) sprites and
// plain or rounded panels; texts draw their laid-out runs from cached rasterisations.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/viewport.h"
#include "engine/ui/text_layout.h"

namespace Engine {
class Runtime;
class GameObject;
class Canvas;
class Image;
class Text;
class CutoutMask;
class RectTransform;
}  // namespace Engine

namespace Ostmere::App {

class Renderer;
struct ArtTexture;
struct ArtEntry;

class UiPainter {
  public:
    explicit UiPainter(Renderer& renderer) : r_(renderer) {}
    void Draw(Engine::Runtime& rt, const Engine::Viewport& vp, const SDL_Rect& canvasClip);
    int itemsDrawn() const { return items_; }

  private:
    // An element's local space (origin at the pivot, y up, canvas pixels) mapped to drawable
    // pixels: p = origin + ex * x + ey * y.
    struct Frame {
        Engine::Vec2 origin, ex, ey;
        Engine::Vec2 operator()(Engine::Vec2 l) const { return origin + ex * l.x + ey * l.y; }
        float ScaleX() const { return ex.Length(); }
        float ScaleY() const { return ey.Length(); }
    };
    struct CachedLayout {
        std::string text;
        float size = 0, spacing = 0;
        Engine::TextAnchor alignment{};
        bool bold = false, rich = false, wrap = false;
        Engine::Color color;
        Engine::Vec2 box;
        Engine::TextLayout layout;
        std::uint64_t frame = 0;
    };

    void Walk(Engine::GameObject& o, float alpha, SDL_Rect clip);
    Frame FrameOf(Engine::GameObject& o) const;
    void DrawImage(Engine::Image& img, float alpha);
    // A plain (white, tinted) panel or bar, square or with rounded corners.
    void DrawPlain(const Engine::Image& img, const Frame& f, const Engine::Rect& rect, SDL_Color c);
    // A sprite drawn simple, nine-sliced or filled.
    void DrawSprite(const Engine::Image& img, const Frame& f, const Engine::Rect& rect,
                    SDL_Color c);
    void DrawSliced(const Engine::Image& img, const Frame& f, const ArtTexture& tex,
                    const ArtEntry* entry, Engine::Vec2 natural, const Engine::Rect& box,
                    SDL_Color c);
    // The share t (0 < t < 1) of a radially filled sprite.
    void DrawRadial(const Engine::Image& img, const Frame& f, const ArtTexture& tex,
                    const Engine::Rect& box, float t, SDL_Color c);
    void DrawText(Engine::Text& text, float alpha);
    void DrawCutout(Engine::CutoutMask& mask, float alpha);
    // The part lx0..lx1 × ly0..ly1 of local space with texture coordinates u0..u1, v0 (top) .. v1.
    // Piece with u, v given within an art texture's drawing (atlas pages remap them).
    // Tells the batch which part of the next piece shows only opaque pixels of the drawing: the
    // interiors of `tex` that fall inside u0..u1, v0..v1, on the piece's local rectangle.
    void HideUnder(const Frame& f, const ArtTexture& tex, float lx0, float ly0, float lx1,
                   float ly1, float u0, float v0, float u1, float v1, SDL_Color c);
    // A whole drawing on the local rectangle, drawn as its tight outline (or covered box).
    void Whole(const Frame& f, const ArtTexture& tex, float lx0, float ly0, float lx1, float ly1,
               SDL_Color c);
    void PieceArt(const Frame& f, const ArtTexture& tex, float lx0, float ly0, float lx1, float ly1,
                  float u0, float v0, float u1, float v1, SDL_Color c);
    void Piece(const Frame& f, SDL_Texture* tex, float lx0, float ly0, float lx1, float ly1,
               float u0, float v0, float u1, float v1, SDL_Color c);
    const Engine::TextLayout& LayoutOf(Engine::Text& text);
    SDL_Rect ScreenToDrawable(Engine::Rect screen) const;

    Renderer& r_;
    Engine::Runtime* rt_ = nullptr;
    Engine::Viewport vp_;
    SDL_Rect clip_{};
    std::vector<Engine::Canvas*> canvases_;
    std::unordered_map<const Engine::Text*, CachedLayout> layouts_;
    std::uint64_t frame_ = 0;
    int items_ = 0;
    std::vector<Engine::Vec2> rim_, rimUv_;
};

}  // namespace Ostmere::App
