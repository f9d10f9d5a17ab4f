// A whole game in a temporary data folder: the start-up scene, its managers, real files.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "app/game_app.h"
#include "core/game_manager/game_manager.h"
#include "engine/core/runtime.h"
#include "support/game_runtime_fixture.h"

namespace GameTest {

class GameFixture : public TestSupport::GameRuntimeTest {
  protected:
    TestSupport::TestFolder folder{"ostmere-game"};
    std::filesystem::path dir = folder.path();

    void SetUp() override {
        // A relaunch would otherwise open on an app-open ad that waits for its close button;
        // the tests of the ads set their own.
        ServicesFile(R"({"ads": {"appOpen": {"fillRate": 0}}})");
    }
    // The game saves as it closes, so it goes before its folder does.
    void TearDown() override { rt.reset(); }

    // Starts a game on the data folder; a second call is the next launch of the same player.
    Engine::Runtime& Launch() {
        rt.reset();
        Ostmere::App::AppOptions o;
        o.dataFolder = dir;
        o.resourceRoot = OSTMERE_SOURCE_ROOT;
        o.headless = true;
        o.quietLog = true;
        rt = Ostmere::App::CreateGame(o);
        return *rt;
    }
    // Frames until the battle scene is active; returns the seconds it took, or -1.
    double RunUntilBattle(double limitSeconds = 20) {
        double start = rt->time().unscaledTime();
        while (rt->activeSceneName() != "MainScene") {
            if (rt->time().unscaledTime() - start > limitSeconds) return -1;
            rt->Step();
        }
        return rt->time().unscaledTime() - start;
    }
    // The data-folder settings of the local services, laid over data/services.json.
    void ServicesFile(const std::string& json) { std::ofstream(dir / "services.json") << json; }
    Ostmere::GameManager& Manager() { return *Ostmere::GameManager::Instance(); }
};

}  // namespace GameTest
