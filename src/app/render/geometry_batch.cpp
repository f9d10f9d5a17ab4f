#include "app/render/geometry_batch.h"

#include <cmath>
#include <cstring>

namespace Ostmere::App {

SDL_Color ToSdlColor(Engine::Color c, float alphaMul) {
    auto byte = [](float v) {
        if (!(v > 0)) return Uint8{0};  // also catches NaN
        if (v >= 1) return Uint8{255};
        return static_cast<Uint8>(std::lround(v * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a * alphaMul)};
}

void GeometryBatch::Use(SDL_Texture* tex) {
    if (tex != texture_ || vertices_.size() > 60000) {
        Flush();
        texture_ = tex;
    }
}

void GeometryBatch::Quad(SDL_Texture* tex, const Engine::Vec2 p[4], const Engine::Vec2 uv[4],
                         SDL_Color c) {
    if (c.a == 0) return;
    Use(tex);
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i)
        vertices_.push_back({{p[i].x, p[i].y}, c, {uv[i].x, uv[i].y}});
    for (int i : {0, 1, 2, 0, 2, 3})
        indices_.push_back(base + i);
}

void GeometryBatch::Polygon(SDL_Texture* tex, const Engine::Vec2* p, const Engine::Vec2* uv, int n,
                            SDL_Color c) {
    if (c.a == 0 || n < 3) return;
    Use(tex);
    int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < n; ++i)
        vertices_.push_back({{p[i].x, p[i].y}, c, {uv[i].x, uv[i].y}});
    for (int i = 1; i + 1 < n; ++i)
        for (int k : {0, i, i + 1})
            indices_.push_back(base + k);
}

void GeometryBatch::Rect(SDL_Texture* tex, Engine::Rect r, float u0, float v0, float u1, float v1,
                         SDL_Color c) {
    const Engine::Vec2 p[4] = {
        {r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    const Engine::Vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    Quad(tex, p, uv, c);
}

void GeometryBatch::Fan(SDL_Texture* tex, Engine::Vec2 centre, Engine::Vec2 centreUv,
                        const std::vector<Engine::Vec2>& rim,
                        const std::vector<Engine::Vec2>& rimUv, SDL_Color c) {
    if (c.a == 0 || rim.size() < 2) return;
    Use(tex);
    int base = static_cast<int>(vertices_.size());
    vertices_.push_back({{centre.x, centre.y}, c, {centreUv.x, centreUv.y}});
    for (std::size_t i = 0; i < rim.size(); ++i)
        vertices_.push_back({{rim[i].x, rim[i].y}, c, {rimUv[i].x, rimUv[i].y}});
    for (int i = 0; i + 1 < static_cast<int>(rim.size()); ++i) {
        indices_.push_back(base);
        indices_.push_back(base + 1 + i);
        indices_.push_back(base + 2 + i);
    }
}

void GeometryBatch::SetBlending(SDL_Texture* tex, bool blend) {
    const SDL_BlendMode wanted = blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    SDL_BlendMode current = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(tex, &current);
    if (current == wanted) return;
    if (tex == texture_) Flush();
    SDL_SetTextureBlendMode(tex, wanted);
}

void GeometryBatch::SetClip(const SDL_Rect* r) {
    Flush();
    clipped_ = r != nullptr;
    if (r) clip_ = *r;
    SDL_RenderSetClipRect(renderer_, r);
}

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

void GeometryBatch::Replay(const RecordedGeometry& rec, Engine::Vec2 offset) {
    Flush();
    for (const RecordedGeometry::Run& run : rec.runs) {
        moved_.assign(rec.vertices.begin() + run.firstVertex,
                      rec.vertices.begin() + run.firstVertex + run.vertexCount);
        for (SDL_Vertex& v : moved_) {
            v.position.x += offset.x;
            v.position.y += offset.y;
        }
        if (run.texture) SDL_SetTextureBlendMode(run.texture, run.mode);
        texture_ = run.texture;
        vertices_.swap(moved_);
        indices_.assign(rec.indices.begin() + run.firstIndex,
                        rec.indices.begin() + run.firstIndex + run.indexCount);
        Flush();
        moved_.swap(vertices_);
    }
}

void GeometryBatch::Flush() {
    if (recording_ && !vertices_.empty()) {
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        if (texture_) SDL_GetTextureBlendMode(texture_, &mode);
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
