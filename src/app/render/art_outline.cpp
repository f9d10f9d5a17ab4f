#include "app/render/art_outline.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Ostmere::App {

namespace {

struct P {
    double x, y;
};

double Cross(P o, P a, P b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

double Area(const std::vector<P>& poly) {
    double a = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const P& u = poly[i];
        const P& v = poly[(i + 1) % poly.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return std::fabs(a) / 2;
}

// Andrew's monotone chain; counter-clockwise in a y-up sense (clockwise on screen).
std::vector<P> ConvexHull(std::vector<P> pts) {
    std::sort(pts.begin(), pts.end(),
              [](P a, P b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    pts.erase(
        std::unique(pts.begin(), pts.end(), [](P a, P b) { return a.x == b.x && a.y == b.y; }),
        pts.end());
    if (pts.size() < 3) return pts;
    std::vector<P> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], pts[i]) <= 0)
            --k;
        hull[k++] = pts[i];
    }
    for (std::size_t i = pts.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && Cross(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0)
            --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

// Drops one edge by extending its two neighbours until they meet: the polygon only grows, so it
// still holds everything. Takes the edge that adds least area; false when no edge can go (the
// neighbours would meet on the wrong side).
bool DropCheapestEdge(std::vector<P>& poly) {
    const std::size_t n = poly.size();
    double best = 0;
    std::size_t at = n;
    P meet{};
    for (std::size_t i = 0; i < n; ++i) {
        const P a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n],
                d = poly[(i + 2) % n];
        // Lines a->b and d->c extended beyond b and c.
        const double dx1 = b.x - a.x, dy1 = b.y - a.y, dx2 = c.x - d.x, dy2 = c.y - d.y;
        const double den = dx1 * dy2 - dy1 * dx2;
        if (std::fabs(den) < 1e-12) continue;
        const double t = ((d.x - a.x) * dy2 - (d.y - a.y) * dx2) / den;
        const double s = ((d.x - a.x) * dy1 - (d.y - a.y) * dx1) / den;
        if (t < 1 || s < 1)
            continue;  // they meet behind the edge: the polygon would turn inside out
        const P m{a.x + t * dx1, a.y + t * dy1};
        const double added = std::fabs(Cross(b, m, c)) / 2;
        if (at == n || added < best) {
            best = added;
            at = i;
            meet = m;
        }
    }
    if (at == n) return false;
    poly[at] = meet;
    poly.erase(poly.begin() + static_cast<std::ptrdiff_t>((at + 1) % n));
    return true;
}

// Keeps the part of the polygon on the inner side of x = edge (sign +1: x >= edge, -1: x <= edge),
// or the same for y.
std::vector<P> ClipTo(const std::vector<P>& poly, bool alongX, double edge, double sign) {
    std::vector<P> out;
    auto inside = [&](P p) { return sign * ((alongX ? p.x : p.y) - edge) >= 0; };
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const P u = poly[i], v = poly[(i + 1) % poly.size()];
        const bool iu = inside(u), iv = inside(v);
        if (iu) out.push_back(u);
        if (iu != iv) {
            const double t = alongX ? (edge - u.x) / (v.x - u.x) : (edge - u.y) / (v.y - u.y);
            out.push_back({u.x + t * (v.x - u.x), u.y + t * (v.y - u.y)});
        }
    }
    return out;
}

}  // namespace

ArtOutline TightOutline(const SDL_Surface* argb) {
    ArtOutline out;
    const int w = argb->w, h = argb->h;
    std::vector<P> corners;
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        int l = w, r = -1;
        for (int x = 0; x < w; ++x)
            if (row[x] >> 24) {
                l = std::min(l, x);
                r = x;
            }
        if (r < 0) continue;
        left = std::min(left, l);
        right = std::max(right, r);
        top = std::min(top, y);
        bottom = y;
        // The covered run of the row with a pixel of margin all round, as corners of pixels.
        for (double cy : {y - 1.0, y + 2.0}) {
            corners.push_back({l - 1.0, cy});
            corners.push_back({r + 2.0, cy});
        }
    }
    if (right < 0) return out;
    std::vector<P> poly = ConvexHull(std::move(corners));
    while (poly.size() > 8 && DropCheapestEdge(poly)) {
    }
    // The covered box, margin included, as the drawing's own code draws it.
    const double x0 = std::max(0, left - 1), y0 = std::max(0, top - 1);
    const double x1 = std::min(w, right + 2), y1 = std::min(h, bottom + 2);
    poly = ClipTo(poly, true, x0, 1);
    poly = ClipTo(poly, true, x1, -1);
    poly = ClipTo(poly, false, y0, 1);
    poly = ClipTo(poly, false, y1, -1);
    if (poly.size() < 3 || poly.size() > static_cast<std::size_t>(kMaxOutlinePoints)) return out;
    // Only worth its extra triangles when it leaves out a good part of the box.
    if (Area(poly) > 0.9 * (x1 - x0) * (y1 - y0)) return out;
    for (const P& p : poly)
        out.points[out.count++] = {static_cast<float>(p.x / w), static_cast<float>(p.y / h)};
    return out;
}

namespace {

// The classic largest-rectangle sweep over column heights of opaque pixels, handing every
// maximal rectangle it meets to `visit`.
template <class Visit>
void ForEachOpaqueRect(const SDL_Surface* argb, Visit visit) {
    const int w = argb->w, h = argb->h;
    std::vector<int> height(static_cast<std::size_t>(w) + 1, 0), stack;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        for (int x = 0; x < w; ++x)
            height[x] = (row[x] >> 24) == 255 ? height[x] + 1 : 0;
        stack.clear();
        for (int x = 0; x <= w; ++x) {
            while (!stack.empty() && height[stack.back()] >= height[x]) {
                const int hh = height[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if (hh > 0) visit(SDL_Rect{left, y - hh + 1, x - left, hh});
            }
            stack.push_back(x);
        }
    }
}

long long AreaOf(const SDL_Rect& r) {
    return static_cast<long long>(r.w) * r.h;
}

}  // namespace

int OpaqueInteriors(const SDL_Surface* argb, bool clampedEdges, SDL_Rect out[2]) {
    // Scored by the part a sample can safely land in: a texel short of each edge, except at
    // the surface's own edge when the texture clamps there.
    auto safe = [&](const SDL_Rect& r) {
        auto inset = [&](int at, int end) { return clampedEdges && at == end ? 0 : 1; };
        return SDL_Rect{r.x + inset(r.x, 0), r.y + inset(r.y, 0),
                        r.w - inset(r.x, 0) - inset(r.x + r.w, argb->w),
                        r.h - inset(r.y, 0) - inset(r.y + r.h, argb->h)};
    };
    auto worth = [&](const SDL_Rect& r) {
        const SDL_Rect s = safe(r);
        return s.w >= 3 && s.h >= 3 && AreaOf(s) >= 64;
    };
    SDL_Rect best{0, 0, 0, 0};
    long long bestArea = 0;
    ForEachOpaqueRect(argb, [&](const SDL_Rect& r) {
        const SDL_Rect s = safe(r);
        if (s.w > 0 && s.h > 0 && AreaOf(s) > bestArea) {
            bestArea = AreaOf(s);
            best = r;
        }
    });
    if (!worth(best)) return 0;
    out[0] = best;
    const SDL_Rect bestSafe = safe(best);
    SDL_Rect second{0, 0, 0, 0};
    long long gain = 0;
    ForEachOpaqueRect(argb, [&](const SDL_Rect& r) {
        const SDL_Rect s = safe(r);
        if (s.w <= 0 || s.h <= 0) return;
        SDL_Rect both{0, 0, 0, 0};
        const long long shared = SDL_IntersectRect(&s, &bestSafe, &both) ? AreaOf(both) : 0;
        if (AreaOf(s) - shared > gain) {
            gain = AreaOf(s) - shared;
            second = r;
        }
    });
    if (!worth(second) || gain < 32) return 1;
    out[1] = second;
    return 2;
}

}  // namespace Ostmere::App
