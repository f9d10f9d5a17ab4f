/*
 * Slides an element between its captured place and a point dis away. SetUp runs once, from Awake
 * or from the first call that needs it, and both slides work from the position and direction it
 * stored.
 */
#include "ui/ui_action.h"

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/rect_transform.h"

namespace Ostmere {

void UIAction::Awake() {
    if (!setupSuccess) SetUp();
}

void UIAction::SetUp() {
    setupSuccess = true;
    rect = &Engine::RectOf(gameObject());
    rect->Sync();  // the place the layout gives it, not a stale one
    Engine::Vec3 p = transform().localPosition();
    inPos = {p.x, p.y};
    // Read only here: changing fourDir after SetUp has no effect, while dis is read at each
    // GetOutPos.
    switch (fourDir) {
        case FourDir::Up:
            dir = {0, 1};
            break;
        case FourDir::Down:
            dir = {0, -1};
            break;
        case FourDir::Left:
            dir = {-1, 0};
            break;
        case FourDir::Right:
            dir = {1, 0};
            break;
        default:
            dir = {0, 0};
            break;
    }
}

Engine::Vec3 UIAction::GetOutPos() {
    if (!setupSuccess) SetUp();
    // With inPos (100, 50), Up and dis 300 this gives (100, 350, 0).
    return {inPos.x + dir.x * dis, inPos.y + dir.y * dis, 0};
}

Engine::Tween UIAction::GoOut() {
    return Engine::DOLocalMove(transform(), GetOutPos(), kSlideSeconds).SetUpdate(true);
}

Engine::Tween UIAction::GoIn() {
    if (!setupSuccess) SetUp();
    return Engine::DOLocalMove(transform(), {inPos.x, inPos.y, 0}, kSlideSeconds).SetUpdate(true);
}

}  // namespace Ostmere
