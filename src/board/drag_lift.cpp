/*
 * Changes a held turret's draw order and scale for the length of a drag and undoes both
 * afterwards. Lift records the renderers it raised and the resting scale, Follow moves the shadow
 * and cell light, and Drop reverses what Lift recorded. Build must run first for the shadow and
 * light to appear; without it the lifting still works.
 */
#include "board/drag_lift.h"

#include "core/scene_kit/scene_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"

namespace Ostmere {

namespace {

Engine::GameObject& Marker(Engine::GameObject& parent, const char* name,
                           const Kit::SpriteDef& def) {
    auto& o = Kit::WorldNode(parent.runtime(), name, &parent);
    Kit::AddSprite(o, def);
    o.SetActive(false);
    return o;
}

template <class C>
void Raise(Engine::GameObject& root, int by, std::vector<Engine::Ref<C>>& out) {
    std::vector<C*> found;
    root.GetComponentsInChildren<C>(found, true);
    out.clear();
    // Only the renderers found now are remembered, inactive ones included, so one added during the
    // drag is not lowered later. With an offset of 200, order 3 becomes 203 and returns to 3.
    for (C* c : found) {
        c->sortingOrder += by;
        out.push_back(c->template SelfRef<C>());
    }
}

template <class C>
void Lower(int by, std::vector<Engine::Ref<C>>& list) {
    for (auto& ref : list)
        if (C* c = ref.Get()) c->sortingOrder -= by;
    list.clear();
}

}  // namespace

void DragLift::Build(Engine::GameObject& parent) {
    shadow_ = Marker(parent, "DragShadow",
                     {.sprite = settings.shadowSprite,
                      .size = settings.shadowSize,
                      .sortingOrder = settings.orderLift})
                  .SelfRef();
    cell_ =
        Marker(parent, "DropCellLight",
               {.sprite = settings.cellSprite, .size = {1, 1}, .sortingOrder = settings.cellOrder})
            .SelfRef();
}

void DragLift::Lift(Engine::GameObject& turret) {
    // Puts a turret still held back first; lifting the same one twice would otherwise add the
    // offset twice and take the enlarged scale as the resting one.
    if (held_) Drop();
    held_ = turret.SelfRef();
    Raise(turret, settings.orderLift, sprites_);
    Raise(turret, settings.orderLift, texts_);
    Raise(turret, settings.orderLift, particles_);
    restingScale_ = turret.transform().localScale();
    turret.transform().SetLocalScale(restingScale_ * settings.scale);
    if (auto* s = shadow_.Get()) s->SetActive(true);
}

void DragLift::Follow(Engine::Vec3 at, std::optional<Engine::Vec2> cell) {
    if (!held_) return;
    if (auto* s = shadow_.Get())
        s->transform().SetPosition(
            at + Engine::Vec3{settings.shadowOffset.x, settings.shadowOffset.y, 0});
    if (auto* c = cell_.Get()) {
        // Off the grid there is no cell and the light goes out, while the shadow keeps following.
        c->SetActive(cell.has_value());
        if (cell) c->transform().SetPosition({cell->x, cell->y, 0});
    }
}

// May be called with nothing held: the lists are empty and the markers are simply hidden again.
// settings.orderLift must not change between Lift and here, or the orders would not return to
// their old values.
void DragLift::Drop() {
    Lower(settings.orderLift, sprites_);
    Lower(settings.orderLift, texts_);
    Lower(settings.orderLift, particles_);
    if (auto* t = held_.Get()) t->transform().SetLocalScale(restingScale_);
    held_.Reset();
    if (auto* s = shadow_.Get()) s->SetActive(false);
    if (auto* c = cell_.Get()) c->SetActive(false);
}

}  // namespace Ostmere
