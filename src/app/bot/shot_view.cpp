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
    const float x = Engine::Camera::kReferenceWidth / 2 + (world.x - cameraAt_.x) * pixelsPerUnit_;
    const float y = Engine::Camera::kReferenceHeight / 2 - (world.y - cameraAt_.y) * pixelsPerUnit_;
    if (x < 0 || x > Engine::Camera::kReferenceWidth || y < 0 ||
        y > Engine::Camera::kReferenceHeight)
        return false;
    for (const Engine::Rect& r : covers_)
        if (r.Contains({x, y})) return false;
    return true;
}

}  // namespace Ostmere::Bot
