/*
 * Converts points between the battle world and the canvas, going through screen coordinates in
 * both directions. The camera does the projection when there is one; otherwise both functions use
 * the same scale centred on the page, and must keep doing so to stay inverses.
 */
#include "ui/ui_space.h"

#include "core/utility/game_utility.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace Ostmere::UiSpace {

// Without a camera the world is taken as the battle camera shows it: 10 units tall.
Engine::Vec3 WorldToCanvas(Engine::Vec3 world) {
    const Engine::ReferenceCanvas& page = Engine::Runtime::Current().canvas();
    Engine::Vec2 screen;
    if (auto* cam = Pellum::GameUtility::Camera()) {
        screen = cam->WorldToScreenPoint(world);
    } else {
        const float ppu = page.size.y / 10.0f;
        // Screen y grows downward: on a page 1000 tall ppu is 100, so world y 2 lands at 500 - 200
        // = 300.
        screen = {page.size.x / 2 + world.x * ppu, page.size.y / 2 - world.y * ppu};
    }
    Engine::Vec2 canvas = page.ScreenToCanvas(screen);
    return {canvas.x, canvas.y, 0};
}

Engine::Vec3 CanvasToWorld(Engine::Vec2 canvas) {
    const Engine::ReferenceCanvas& page = Engine::Runtime::Current().canvas();
    Engine::Vec2 screen = page.CanvasToScreen(canvas);
    if (auto* cam = Pellum::GameUtility::Camera()) return cam->ScreenToWorldPoint(screen);
    const float ppu = page.size.y / 10.0f;
    return {(screen.x - page.size.x / 2) / ppu, (page.size.y / 2 - screen.y) / ppu, 0};
}

}  // namespace Ostmere::UiSpace
