// The battle scene ("MainScene"): the world camera over the map, with the army base at the origin.
// The board, bench, waves and HUD join it as they are built.
#include "board/board_layout.h"
#include "combat/combat_scene.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "scenes/scene_registry.h"
#include "ui/hud_scene.h"

namespace Ostmere::Scenes {

void BuildBattleScene(Engine::Runtime& rt) {
    auto& cameraObject = rt.CreateObject("Main Camera");
    cameraObject.transform().SetLocalPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.orthographicSize = 5.0f;

    auto& ground = rt.CreateObject("Ground");
    auto& sprite = ground.AddComponent<Engine::SpriteRenderer>();
    sprite.sprite = "map/Forest";
    // The map is drawn for a portrait screen 10 units tall.
    sprite.size = {10.0f * 1080.0f / 1920.0f, 10.0f};
    sprite.sortingOrder = -100;

    // The grid, the bench and the buy, discard and box buttons.
    BuildBoard(rt);

    // The army base, the wave spawner and the battle effects.
    BuildCombat(rt);

    // The HUD, the wave strip, the end cards, the settings and the map background.
    BuildHud(rt);
}

}  // namespace Ostmere::Scenes
