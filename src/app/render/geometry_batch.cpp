/*
 * Turns quads, polygons and fans into triangles for SDL_RenderGeometry, joining neighbours that
 * share a texture into one call. Outside a deferred frame, shapes gather in vertices_ and indices_
 * until a change of texture, blending or clip makes Flush send them. Between BeginFrame and
 * EndFrame they can instead be kept as primitives, each with its own blend mode, clip and
 * occluders, which EndFrame culls, merges and sends in drawing order. While a recording is on,
 * Flush stores its batch as a run that Replay can draw again at an offset.
 */
#include "app/render/geometry_batch.h"

#include <cmath>
#include <cstring>

namespace Ostmere::App {

// Out-of-range channels are clamped and the rest rounded, so 0.5 gives 127.5 and becomes 128.
// alphaMul scales alpha alone, before the clamp.
SDL_Color ToSdlColor(Engine::Color c, float alphaMul) {
    auto byte = [](float v) {
        if (!(v > 0)) return Uint8{0};  // also catches NaN
        if (v >= 1) return Uint8{255};
        return static_cast<Uint8>(std::lround(v * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alphaMul)};
}

// The size is checked only between shapes, so a shape is never split over two batches, though a
// batch may pass 60000 vertices by the last one added.
void GeometryBatch::Use(SDL_Texture* tex) {
    if (tex != texture_ || vertices_.size() > 60000) {
        Flush();
        texture_ = tex;
    }
}

// When deferring, notes where the shape's vertices and indices start; End works out their counts
// from how far the arrays have grown, so nothing else may append between the two calls.
void GeometryBatch::Begin(SDL_Texture* tex) {
    if (!Deferring()) {
        Use(tex);
        return;
    }
    primVertex_ = static_cast<int>(frameVertices_.size());
    primIndex_ = static_cast<int>(frameIndices_.size());
}

// Closes the shape opened by Begin. The blend mode and clip are copied into the primitive because
// both may change before EndFrame draws it.
void GeometryBatch::End(SDL_Texture* tex) {
    if (Deferring()) {
        FramePrimitive p;
        p.texture = tex;
        if (tex) SDL_GetTextureBlendMode(tex, &p.mode);
        // Unclipped shapes get a rectangle of width kUnclipped, which Send recognises by that
        // width.
        p.clip = clipped_ ? clip_ : SDL_Rect{0, 0, kUnclipped, kUnclipped};
        p.firstVertex = primVertex_;
        p.vertexCount = static_cast<int>(frameVertices_.size()) - primVertex_;
        p.firstIndex = primIndex_;
        p.indexCount = static_cast<int>(frameIndices_.size()) - primIndex_;
        // Only a drawing that replaces what it covers hides anything: copied or blended, and
        // not faded by its tint.
        bool replaces = p.mode == SDL_BLENDMODE_BLEND || p.mode == SDL_BLENDMODE_NONE;
        for (int i = 0; replaces && i < p.vertexCount; ++i)
            replaces = frameVertices_[static_cast<std::size_t>(p.firstVertex + i)].color.a == 255;
        if (replaces) {
            p.firstOccluder = static_cast<int>(occluders_.size());
            p.occluderCount = pendingCount_;
            occluders_.insert(occluders_.end(), pending_, pending_ + pendingCount_);
        }
        prims_.push_back(p);
    }
    // Occluders belong to one shape only, so they are dropped here even when it was drawn at once
    // or does not hide anything.
    pendingCount_ = 0;
}

// Call it just before the shape whose opaque part the quad describes; End attaches the quad to
// that shape. A third quad for the same shape is ignored.
void GeometryBatch::HidesBehind(const Engine::Vec2 quad[4]) {
    if (pendingCount_ >= 2) return;
    Occluder& o = pending_[pendingCount_++];
    for (int i = 0; i < 4; ++i)
        o.corners[i] = quad[i];
}

void GeometryBatch::Quad(SDL_Texture* tex, const Engine::Vec2 p[4], const Engine::Vec2 uv[4],
                         SDL_Color c) {
    // An invisible shape never reaches End, so its occluders are dropped here; otherwise the next
    // shape would claim them.
    if (c.a == 0) {
        pendingCount_ = 0;
        return;
    }
    Begin(tex);
    const int base = Base();
    for (int i = 0; i < 4; ++i)
        Vertices().push_back({{p[i].x, p[i].y}, c, {uv[i].x, uv[i].y}});
    for (int i : {0, 1, 2, 0, 2, 3})
        Indices().push_back(base + i);
    End(tex);
}

// Fans out from the first corner, which fills the shape correctly when it is convex: five corners
// give triangles 0-1-2, 0-2-3 and 0-3-4.
void GeometryBatch::Polygon(SDL_Texture* tex, const Engine::Vec2* p, const Engine::Vec2* uv, int n,
                            SDL_Color c) {
    if (c.a == 0 || n < 3) {
        pendingCount_ = 0;
        return;
    }
    Begin(tex);
    const int base = Base();
    for (int i = 0; i < n; ++i)
        Vertices().push_back({{p[i].x, p[i].y}, c, {uv[i].x, uv[i].y}});
    for (int i = 1; i + 1 < n; ++i)
        for (int k : {0, i, i + 1})
            Indices().push_back(base + k);
    End(tex);
}

void GeometryBatch::Rect(SDL_Texture* tex, Engine::Rect r, float u0, float v0, float u1, float v1,
                         SDL_Color c) {
    const Engine::Vec2 p[4] = {
        {r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    const Engine::Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Quad(tex, p, uv, c);
}

// The centre is vertex 0 and the rim starts at 1, so four rim points make three triangles. The fan
// is not closed: for a full circle the caller repeats the first rim point at the end. rimUv needs
// an entry for each rim point.
void GeometryBatch::Fan(SDL_Texture* tex, Engine::Vec2 centre, Engine::Vec2 centreUv,
                        const std::vector<Engine::Vec2>& rim,
                        const std::vector<Engine::Vec2>& rimUv, SDL_Color c) {
    if (c.a == 0 || rim.size() < 2) {
        pendingCount_ = 0;
        return;
    }
    Begin(tex);
    const int base = Base();
    Vertices().push_back({{centre.x, centre.y}, c, {centreUv.x, centreUv.y}});
    for (std::size_t i = 0; i < rim.size(); ++i)
        Vertices().push_back({{rim[i].x, rim[i].y}, c, {rimUv[i].x, rimUv[i].y}});
    for (int i = 0; i + 1 < static_cast<int>(rim.size()); ++i)
        for (int k : {0, 1 + i, 2 + i})
            Indices().push_back(base + k);
    End(tex);
}

// SDL reads a texture's blend mode when the geometry is submitted, so vertices already gathered
// for this texture must go out before the mode changes.
void GeometryBatch::SetBlending(SDL_Texture* tex, bool blend) {
    const SDL_BlendMode wanted = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    SDL_BlendMode current = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &current);
    if (current == wanted) return;
    if (tex == texture_) Flush();
    SDL_SetTextureBlendMode(tex, wanted);
}

// The clip applies at submission too, hence the flush under the old one first. Null removes the
// clip; clip_ then keeps its old value, which counts only while clipped_ is set.
void GeometryBatch::SetClip(const SDL_Rect* r) {
    Flush();
    clipped_ = r != nullptr;
    if (r) clip_ = *r;
    SDL_RenderSetClipRect(renderer_, r);
}

// Adds the pixels this batch covers within the clip, or within the whole output when there is
// none. Must run before the batch is cleared. Every mode other than NONE counts as blended.
void GeometryBatch::Count() {
    SDL_Rect area = clip_;
    if (!clipped_) {
        area = {0, 0, 0, 0};
        SDL_GetRendererOutputSize(renderer_, &area.w, &area.h);
    }
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (texture_)
        SDL_GetTextureBlendMode(texture_, &mode);
    else
        SDL_GetRenderDrawBlendMode(renderer_, &mode);
    const std::int64_t n = CountCoveredPixels(vertices_.data(), indices_.data(),
                                              static_cast<int>(indices_.size()), area);
    (mode == SDL_BLENDMODE_NONE ? covered_.copied : covered_.blended) += n;
}

// The sizes are compared first, which keeps the byte comparisons below within both arrays.
// Textures are compared by pointer, not by content.
bool RecordedGeometry::SameAs(const RecordedGeometry& o) const {
    if (runs.size() != o.runs.size() || vertices.size() != o.vertices.size() ||
        indices.size() != o.indices.size())
        return false;
    for (std::size_t k = 0; k < runs.size(); ++k) {
        const Run &a = runs[k], &b = o.runs[k];
        if (a.texture != b.texture || a.mode != b.mode || a.vertexCount != b.vertexCount ||
            a.indexCount != b.indexCount)
            return false;
    }
    // SDL_Vertex is floats and bytes without padding: equal bytes, equal triangles.
    return std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) ==
               0 &&
           std::memcmp(indices.data(), o.indices.data(), indices.size() * sizeof(int)) == 0;
}

// Draws each recorded run moved by offset, leaving the recording unchanged. The flush keeps shapes
// gathered earlier underneath.
void GeometryBatch::Replay(const RecordedGeometry& rec, Engine::Vec2 offset) {
    Flush();
    for (const RecordedGeometry::Run& run : rec.runs) {
        if (Deferring()) {
            // End reads the mode back from the texture, so the recorded one has to be set before
            // it.
            if (run.texture) SDL_SetTextureBlendMode(run.texture, run.mode);
            Begin(run.texture);
            for (int i = 0; i < run.vertexCount; ++i) {
                SDL_Vertex v = rec.vertices[static_cast<std::size_t>(run.firstVertex + i)];
                v.position.x += offset.x;
                v.position.y += offset.y;
                frameVertices_.push_back(v);
            }
            frameIndices_.insert(frameIndices_.end(), rec.indices.begin() + run.firstIndex,
                                 rec.indices.begin() + run.firstIndex + run.indexCount);
            // Recordings hold no occluders; any still pending were meant for another shape and
            // must not be attached to this run.
            pendingCount_ = 0;
            End(run.texture);
            continue;
        }
        moved_.assign(rec.vertices.begin() + run.firstVertex,
                      rec.vertices.begin() + run.firstVertex + run.vertexCount);
        for (SDL_Vertex& v : moved_) {
            v.position.x += offset.x;
            v.position.y += offset.y;
        }
        if (run.texture) SDL_SetTextureBlendMode(run.texture, run.mode);
        texture_ = run.texture;
        // Lends the moved vertices to Flush as if they had just been gathered; the swap back
        // afterwards lets both buffers keep their memory for the next run.
        vertices_.swap(moved_);
        indices_.assign(rec.indices.begin() + run.firstIndex,
                        rec.indices.begin() + run.firstIndex + run.indexCount);
        Flush();
        moved_.swap(vertices_);
    }
}

// Sends what was gathered before the frame, so that it lands beneath it, then empties the frame's
// lists. A split_ of -1 means that no split is set.
void GeometryBatch::BeginFrame() {
    Flush();
    framing_ = true;
    immediate_ = false;
    prims_.clear();
    frameVertices_.clear();
    frameIndices_.clear();
    occluders_.clear();
    pendingCount_ = 0;
    split_ = -1;
}

// Without a matching BeginFrame this is only a flush. Culling comes before the merging because it
// needs the whole frame: a shape can be hidden only by later ones.
void GeometryBatch::EndFrame(SDL_Rect target) {
    Flush();
    if (!framing_) return;
    framing_ = false;
    if (culling_) culler_.Cull(prims_, frameVertices_, frameIndices_, occluders_, target);
    // Send changes clipped_ and clip_ as it goes, so the caller's clip is saved here and put back
    // at the end.
    const bool clippedAfter = clipped_;
    const SDL_Rect clipAfter = clip_;
    // Consecutive drawings with one texture, mode and clip go out as one call, as before.
    const int n = static_cast<int>(prims_.size());
    for (int at = 0; at < n;) {
        const FramePrimitive& first = prims_[static_cast<std::size_t>(at)];
        int end = at;
        // A batch also stops at the split. With split_ 5 and eight primitives, those before 5 are
        // sent first; the next pass starts at 5, adds nothing, notes the coverage so far, clears
        // split_ and carries on from 5.
        while (end < n && end != split_) {
            const FramePrimitive& p = prims_[static_cast<std::size_t>(end)];
            if (end > at && (p.texture != first.texture || p.mode != first.mode ||
                             !SDL_RectEquals(&p.clip, &first.clip)))
                break;
            const int base = static_cast<int>(vertices_.size());
            vertices_.insert(vertices_.end(), frameVertices_.begin() + p.firstVertex,
                             frameVertices_.begin() + p.firstVertex + p.vertexCount);
            // Stored indices count from their primitive's first vertex, so they are shifted by
            // what the batch already holds: after one quad, the next quad's 0-1-2 becomes 4-5-6.
            for (int i = 0; i < p.indexCount; ++i)
                indices_.push_back(base +
                                   frameIndices_[static_cast<std::size_t>(p.firstIndex + i)]);
            ++end;
        }
        if (end == at) {  // the split: what was counted so far is the first part
            coveredBeforeSplit_ = covered_;
            split_ = -1;
            continue;
        }
        Send(first.texture, first.mode, first.clip);
        at = end;
    }
    // A split placed after the last primitive is not met in the loop, so everything counted
    // belongs to the first part.
    if (split_ >= 0) coveredBeforeSplit_ = covered_;
    clipped_ = clippedAfter;
    clip_ = clipAfter;
    SDL_RenderSetClipRect(renderer_, clipped_ ? &clip_ : nullptr);
    prims_.clear();
}

// Sends one merged batch. An empty one costs neither a draw call nor a clip change.
void GeometryBatch::Send(SDL_Texture* tex, SDL_BlendMode mode, const SDL_Rect& clip) {
    if (vertices_.empty()) {
        indices_.clear();
        return;
    }
    const bool whole = clip.w >= kUnclipped;
    // Touches SDL's clip only when it differs from the one in force: an unclipped batch after a
    // clipped one, or a clipped batch whose rectangle is new.
    if (whole ? clipped_ : !clipped_ || !SDL_RectEquals(&clip, &clip_)) {
        clipped_ = !whole;
        if (!whole) clip_ = clip;
        SDL_RenderSetClipRect(renderer_, whole ? nullptr : &clip);
    }
    // The texture may have been given another mode since the shape was stored, so the stored one
    // is set again.
    if (tex) SDL_SetTextureBlendMode(tex, mode);
    texture_ = tex;
    if (counting_) Count();
    SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

// Empties the batch either into the recording, where nothing is drawn or counted as a draw call,
// or to SDL. texture_ stays, so later shapes with it can go on gathering.
void GeometryBatch::Flush() {
    if (recording_ && !vertices_.empty()) {
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        if (texture_) SDL_GetTextureBlendMode(texture_, &mode);
        // Runs lie end to end in the shared arrays: after a first run of one quad, the second
        // starts at vertex 4 and index 6.
        const int base = static_cast<int>(recording_->vertices.size());
        recording_->runs.push_back({texture_, mode, base, static_cast<int>(vertices_.size()),
                                    static_cast<int>(recording_->indices.size()),
                                    static_cast<int>(indices_.size())});
        recording_->vertices.insert(recording_->vertices.end(), vertices_.begin(), vertices_.end());
        // Indices stay relative to their run's first vertex.
        recording_->indices.insert(recording_->indices.end(), indices_.begin(), indices_.end());
        vertices_.clear();
        indices_.clear();
        return;
    }
    if (!vertices_.empty()) {
        if (counting_) Count();
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++drawCalls_;
    }
    vertices_.clear();
    indices_.clear();
}

}  // namespace Ostmere::App
