/*
 * Copies the camera's place and scale and the covers' rectangles once, at construction; later
 * tests use that copy, so a view must be rebuilt after the camera or interface moves.
 */
#include "app/bot/shot_view.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_find.h"

namespace Ostmere::Bot {

PlayersView::PlayersView(Engine::Runtime& rt) {
    const Engine::Camera* cam = Engine::MainCamera(rt);
    if (!cam) return;
    hasCamera_ = true;
    canvas_ = rt.canvas();
    const Engine::Vec3 at = cam->transform().position();
    cameraAt_ = {at.x, at.y};
    pixelsPerUnit_ = cam->PixelsPerUnit();
    for (const char* name : kBattleCovers)
        if (Engine::GameObject* element = Engine::FindUiElement(rt, name))
            if (auto* rect = element->GetComponent<Engine::RectTransform>())
                covers_.push_back(rect->ScreenRect());
}

bool PlayersView::Sees(Engine::Vec3 world) const {
    if (!hasCamera_) return false;
    // The camera's place maps to the canvas centre. World y grows upward and canvas y downward,
    // hence the minus: at 100 pixels per unit, a point 1 unit above the camera lands 100 pixels
    // above the centre.
    const Engine::Vec2 p{canvas_.size.x / 2 + (world.x - cameraAt_.x) * pixelsPerUnit_,
                         canvas_.size.y / 2 - (world.y - cameraAt_.y) * pixelsPerUnit_};
    if (!canvas_.Contains(p)) return false;
    for (const Engine::Rect& r : covers_)
        if (r.Contains(p)) return false;
    return true;
}

}  // namespace Ostmere::Bot
