#include "scenes/scene_registry.h"

#include "engine/core/runtime.h"

namespace Ostmere::Scenes {

void RegisterAll(Engine::Runtime& rt) {
    rt.RegisterScene(kStartupScene, BuildStartupScene);
    rt.RegisterScene(kBattleScene, BuildBattleScene);
    rt.RegisterScene(kDemoScene, BuildDemoScene);
}

}  // namespace Ostmere::Scenes
