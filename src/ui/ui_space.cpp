#include "ui/ui_space.h"

#include "core/utility/game_utility.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace Ostmere::UiSpace {

Engine::Vec3 WorldToCanvas(Engine::Vec3 world) {
    Engine::Vec2 screen;
    if (auto* cam = Pellum::GameUtility::Camera()) {
        screen = cam->WorldToScreenPoint(world);
    } else {
        constexpr float ppu = Engine::kCanvasHeight / 10.0f;
        screen = {Engine::kCanvasWidth / 2 + world.x * ppu,
                  Engine::kCanvasHeight / 2 - world.y * ppu};
    }
    Engine::Vec2 canvas = Engine::ScreenToCanvas(screen);
    return {canvas.x, canvas.y, 0};
}

Engine::Vec3 CanvasToWorld(Engine::Vec2 canvas) {
    Engine::Vec2 screen = Engine::CanvasToScreen(canvas);
    if (auto* cam = Pellum::GameUtility::Camera()) return cam->ScreenToWorldPoint(screen);
    constexpr float ppu = Engine::kCanvasHeight / 10.0f;
    return {(screen.x - Engine::kCanvasWidth / 2) / ppu,
            (Engine::kCanvasHeight / 2 - screen.y) / ppu, 0};
}

}  // namespace Ostmere::UiSpace
