/*
 * Converts between canvas pixels and world units around the camera's position, and keeps a
 * per-runtime list of enabled cameras whose last entry is the main one.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/runtime.h"

namespace Engine {

namespace {
struct CameraList {
    std::vector<Camera*> enabled;
};
}  // namespace

float Camera::PixelsPerUnit() const {
    // A canvas 1080 high with size 5 shows 10 units, so 108 pixels each.
    return runtime().canvas().size.y / (2.0f * orthographicSize);
}

Vec3 Camera::ScreenToWorldPoint(Vec2 screen) const {
    const Vec2 page = runtime().canvas().size;
    Vec3 c = gameObject().transform().position();
    float ppu = PixelsPerUnit();
    // y is subtracted because it grows downward on the canvas and upward in the world.
    return {c.x + (screen.x - page.x / 2) / ppu, c.y - (screen.y - page.y / 2) / ppu, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
    const Vec2 page = runtime().canvas().size;
    Vec3 c = gameObject().transform().position();
    float ppu = PixelsPerUnit();
    return {page.x / 2 + (world.x - c.x) * ppu, page.y / 2 - (world.y - c.y) * ppu};
}

void Camera::OnEnable() { runtime().Get<CameraList>().enabled.push_back(this); }

void Camera::OnDisable() { std::erase(runtime().Get<CameraList>().enabled, this); }

Camera* MainCamera(Runtime& rt) {
    auto* list = rt.TryGet<CameraList>();
    if (!list || list->enabled.empty()) return nullptr;
    // Disabling the newest camera hands the role back to the one enabled before it.
    return list->enabled.back();
}

}  // namespace Engine
