// The battle scene ("MainScene"): the world camera over the map, with the army base at the origin
// just below the middle of the screen.
// The board, bench, waves and HUD join it as they are built.
#include "board/board_layout.h"
#include "combat/combat_scene.h"
#include "core/game_config.h"
#include "core/scene_kit/scene_kit.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "scenes/scene_registry.h"
#include "tutorial/tutorial_scene.h"
#include "ui/hud_scene.h"

namespace Ostmere::Scenes {

// The camera looks a little above the base, so the quest strip under the wave strip leaves the
// ground where monsters come in from above free; the bench tray then covers only the outer edge
// of the base's bottom wall, where no monster comes.
constexpr float kCameraY = 0.4f;

void BuildBattleScene(Engine::Runtime& rt) {
    auto& cameraObject = rt.CreateObject("Main Camera");
    cameraObject.transform().SetLocalPosition({0, kCameraY, -10});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.orthographicSize = 5.0f;

    // The map is drawn for the portrait screen, 10 units tall.
    const Engine::Vec2 screen = GameConfig::kReferenceCanvas;
    auto& ground = rt.CreateObject("Ground");
    ground.transform().SetLocalPosition({0, kCameraY, 0});
    Kit::AddSprite(ground, {.sprite = "map/Forest",
                            .size = {10.0f * screen.x / screen.y, 10.0f},
                            .sortingOrder = -100});

    // The grid, the bench and the buy, discard and box buttons.
    BuildBoard(rt);

    // The army base, the wave spawner and the battle effects.
    BuildCombat(rt);

    // The HUD, the wave strip, the end cards, the settings and the map background.
    BuildHud(rt);

    // The lessons and their overlay over the HUD.
    BuildTutorial(rt);
}

}  // namespace Ostmere::Scenes
