// The home screen ("HomeScene"), reached from the battle's settings panel; its Play buttons go back
// to the battle through the loading bar.
#include "ui/home_scene.h"
#include "scenes/scene_registry.h"

namespace Ostmere::Scenes {

void BuildHomeScene(Engine::Runtime& rt) {
    BuildHomeScreen(rt);
}

}  // namespace Ostmere::Scenes
