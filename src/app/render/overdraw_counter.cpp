#include "app/render/overdraw_counter.h"

#include <algorithm>
#include <cmath>

namespace Ostmere::App {

namespace {

struct Point {
    double x, y;
};

// Where the edge crosses the horizontal line y, with the endpoints ordered by height first, so
// that two triangles sharing the edge compute the very same x and neither gains nor loses a pixel.
double CrossingX(Point a, Point b, double y) {
    if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
    return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y);
}

// First pixel whose centre is at or right of x.
int FirstCentreAtOrAfter(double v) {
    return static_cast<int>(std::ceil(v - 0.5));
}

std::int64_t Triangle(Point a, Point b, Point c, const SDL_Rect& clip) {
    const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(std::fabs(area) > 0)) return 0;  // degenerate, or NaN corners
    const Point p[3] = {a, b, c};
    const double top = std::min({a.y, b.y, c.y}), bottom = std::max({a.y, b.y, c.y});
    const int row0 = std::max(clip.y, FirstCentreAtOrAfter(top));
    const int row1 = std::min(clip.y + clip.h, FirstCentreAtOrAfter(bottom));
    std::int64_t covered = 0;
    for (int row = row0; row < row1; ++row) {
        const double y = row + 0.5;
        double left = 0, right = 0;
        int crossings = 0;
        for (int e = 0; e < 3; ++e) {
            const Point u = p[e], v = p[(e + 1) % 3];
            // Half-open in y: a line through a corner meets exactly the two edges that leave it
            // downwards and upwards, never three, and horizontal edges never.
            if ((u.y <= y) == (v.y <= y)) continue;
            const double x = CrossingX(u, v, y);
            if (crossings == 0) {
                left = right = x;
            } else {
                left = std::min(left, x);
                right = std::max(right, x);
            }
            ++crossings;
        }
        if (crossings < 2) continue;
        const int x0 = std::max(clip.x, FirstCentreAtOrAfter(left));
        const int x1 = std::min(clip.x + clip.w, FirstCentreAtOrAfter(right));
        if (x1 > x0) covered += x1 - x0;
    }
    return covered;
}

}  // namespace

std::int64_t CountCoveredPixels(const SDL_Vertex* vertices, const int* indices, int indexCount,
                                const SDL_Rect& clip) {
    std::int64_t covered = 0;
    auto at = [&](int i) {
        const SDL_FPoint& q = vertices[indices[i]].position;
        return Point{q.x, q.y};
    };
    for (int i = 0; i + 2 < indexCount; i += 3)
        covered += Triangle(at(i), at(i + 1), at(i + 2), clip);
    return covered;
}

}  // namespace Ostmere::App
