// The game's scenes, registered by name on a runtime.
#pragma once

#include "core/game_config.h"

namespace Engine {
class Runtime;
}

namespace Ostmere::Scenes {

inline constexpr const char* kStartupScene = "Startup";
inline constexpr const char* kBattleScene = "MainScene";
inline constexpr const char* kDemoScene = "Demo";
inline constexpr const char* kHomeScene = GameConfig::kHomeScene;

void RegisterAll(Engine::Runtime& rt);

// Builders, one per scene.
void BuildStartupScene(Engine::Runtime& rt);
void BuildBattleScene(Engine::Runtime& rt);
void BuildDemoScene(Engine::Runtime& rt);
void BuildHomeScene(Engine::Runtime& rt);

}  // namespace Ostmere::Scenes
