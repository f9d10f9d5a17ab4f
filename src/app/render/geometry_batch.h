// Collects textured triangles and hands them to SDL_RenderGeometry in as few calls as the draw
// order allows: consecutive quads with the same texture go out together. Everything on screen is
// drawn through here, so rotation, flips, squashes, fills and nine-slices are all just vertices.
#pragma once

#include <SDL2/SDL.h>

#include <vector>

#include "app/render/occlusion_culler.h"
#include "app/render/overdraw_counter.h"
#include "engine/core/math.h"

namespace Ostmere::App {

// Colour with components clamped to 0..1 (over-bright tints saturate) and alpha multiplied in.
SDL_Color ToSdlColor(Engine::Color c, float alphaMul = 1);

// Triangles kept instead of sent: what a stretch of drawing submitted, to compare with the last
// time and to send later (into another target).
struct RecordedGeometry {
    struct Run {
        SDL_Texture* texture;
        SDL_BlendMode mode;
        int firstVertex, vertexCount, firstIndex, indexCount;
    };
    std::vector<Run> runs;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    void Clear() {
        runs.clear();
        vertices.clear();
        indices.clear();
    }
    bool SameAs(const RecordedGeometry& o) const;
};

class GeometryBatch {
  public:
    explicit GeometryBatch(SDL_Renderer* r) : renderer_(r) {
        vertices_.reserve(4096);
        indices_.reserve(6144);
        // Room for the busiest battle's frame and its cut pieces, so that a frame a little
        // busier than any before it does not grow the lists mid-battle.
        frameVertices_.reserve(32768);
        frameIndices_.reserve(49152);
    }

    // Corners in drawing order: top-left, top-right, bottom-right, bottom-left (drawable pixels),
    // with their texture coordinates.
    void Quad(SDL_Texture* tex, const Engine::Vec2 p[4], const Engine::Vec2 uv[4], SDL_Color c);
    // A convex polygon (corners in order around it), as a fan from its first corner.
    void Polygon(SDL_Texture* tex, const Engine::Vec2* p, const Engine::Vec2* uv, int n,
                 SDL_Color c);
    // An axis-aligned rectangle with the texture's sub-rectangle u0,v0 .. u1,v1.
    void Rect(SDL_Texture* tex, Engine::Rect r, float u0, float v0, float u1, float v1,
              SDL_Color c);
    // A fan around centre (first point) through the given rim points, for radial fills.
    void Fan(SDL_Texture* tex, Engine::Vec2 centre, Engine::Vec2 centreUv,
             const std::vector<Engine::Vec2>& rim, const std::vector<Engine::Vec2>& rimUv,
             SDL_Color c);
    // Switches a texture between blended and plain copying (a software rasteriser skips reading
    // the screen back for plain copies), first sending what is queued with the old mode.
    void SetBlending(SDL_Texture* tex, bool blend);
    // Sends what is queued. Call before anything that changes renderer state.
    void Flush();
    // Sets (or with null clears) the clip rectangle, sending what is queued under the old one.
    void SetClip(const SDL_Rect* r);
    // While on, every flush counts the pixels its triangles cover inside the clip rectangle, as
    // blended or copied by the texture's blend mode (the benchmark's overdraw figure; costs a
    // little time, so it is off unless asked for).
    void CountCoverage(bool on) { counting_ = on; }
    const CoveredPixels& covered() const { return covered_; }
    // While a recording is given, flushes append to it instead of sending (null: send again).
    void RecordInto(RecordedGeometry* into) {
        Flush();
        recording_ = into;
    }
    // Sends recorded triangles to the current target, moved by the offset, counted like the rest.
    void Replay(const RecordedGeometry& rec, Engine::Vec2 offset);

    // Between these, drawings are kept instead of sent; the frame's end drops or cuts back what
    // the opaque interiors drawn after them hide and sends the rest in order. `target` is the
    // drawable area; coveredBeforeSplit() holds what the drawings before the split counted.
    void BeginFrame();
    void EndFrame(SDL_Rect target);
    // Marks where the frame's second part (the interface) begins, for the coverage split.
    void SplitHere() { split_ = static_cast<int>(prims_.size()); }
    // While on (inside a frame), drawings are sent at once: for drawing into another target.
    void Immediate(bool on) {
        Flush();
        immediate_ = on;
    }
    // The next drawing writes only fully opaque pixels inside this convex quad (corners in order
    // around it), so what lies under it earlier in the frame need not be drawn. At most two.
    void HidesBehind(const Engine::Vec2 quad[4]);
    void ForgetHidden() { pendingCount_ = 0; }
    // Off: the frame's end sends everything, hidden or not (to check that culling changes no
    // pixel).
    void Cull(bool on) { culling_ = on; }
    const CoveredPixels& coveredBeforeSplit() const { return coveredBeforeSplit_; }
    const OcclusionCuller& culler() const { return culler_; }

    int drawCalls() const { return drawCalls_; }
    void ResetStats() {
        drawCalls_ = 0;
        covered_ = {};
        coveredBeforeSplit_ = {};
    }

  private:
    static constexpr int kUnclipped = 1 << 20;
    bool Deferring() const { return framing_ && !immediate_ && !recording_; }
    // The list a drawing's vertices go to and the index its first vertex is referred to by.
    void Begin(SDL_Texture* tex);
    std::vector<SDL_Vertex>& Vertices() { return Deferring() ? frameVertices_ : vertices_; }
    std::vector<int>& Indices() { return Deferring() ? frameIndices_ : indices_; }
    int Base() const { return Deferring() ? 0 : static_cast<int>(vertices_.size()); }
    void End(SDL_Texture* tex);
    void Use(SDL_Texture* tex);
    void Count();
    void Send(SDL_Texture* tex, SDL_BlendMode mode, const SDL_Rect& clip);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int drawCalls_ = 0;
    bool counting_ = false;
    bool clipped_ = false;
    SDL_Rect clip_{0, 0, 0, 0};
    CoveredPixels covered_;
    RecordedGeometry* recording_ = nullptr;
    std::vector<SDL_Vertex> moved_;

    bool framing_ = false, immediate_ = false, culling_ = true;
    int primVertex_ = 0, primIndex_ = 0;
    std::vector<FramePrimitive> prims_;
    std::vector<SDL_Vertex> frameVertices_;
    std::vector<int> frameIndices_;
    std::vector<Occluder> occluders_;
    Occluder pending_[2];
    int pendingCount_ = 0;
    int split_ = -1;
    CoveredPixels coveredBeforeSplit_;
    OcclusionCuller culler_;
};

}  // namespace Ostmere::App
