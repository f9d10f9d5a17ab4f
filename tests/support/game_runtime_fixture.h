// The runtime the game's own fixtures stand on: the game's reference canvas and designer data,
// and, when a fixture asks for it, a game manager holding an in-memory record. The manager is
// switched off, so it never runs the start-up sequence (scene loads, ads).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "support/runtime_fixture.h"

namespace TestSupport {

inline Engine::RuntimeOptions GameOptions() {
    Engine::RuntimeOptions o = QuietOptions(Ostmere::GameConfig::kReferenceCanvas);
    o.resourceRoot = OSTMERE_SOURCE_ROOT;
    return o;
}

// A player who has been through the three lessons, so none freezes the battle of a test about
// something else (a fresh record at level 1 starts the merge lesson at once).
inline void PastTheLessons(Ostmere::UserData& record) {
    record.successTutorial = record.successUpgradeBaseTutorial = true;
    record.successAutoSpawnTutorial = true;
    record.tutorialStep = 5;
}

class GameRuntimeTest : public ::testing::Test {
  protected:
    std::unique_ptr<Engine::Runtime> rt;
    Ostmere::GameManager* gm = nullptr;

    // A fresh runtime in place of any earlier one.
    Engine::Runtime& StartRuntime(const Engine::RuntimeOptions& o = GameOptions()) {
        rt.reset();
        rt = std::make_unique<Engine::Runtime>(o);
        return *rt;
    }
    // The game manager that holds the record, switched off.
    Ostmere::GameManager& AddRecordKeeper() {
        auto& manager = rt->CreateObject("GameManager");
        gm = &manager.AddComponent<Ostmere::GameManager>();
        gm->SetEnabled(false);
        return *gm;
    }
    Ostmere::UserData& Record() { return gm->m_PlayerData; }

    void Frames(int n) { StepFrames(*rt, n); }
    void RealSeconds(double s) { StepRealSeconds(*rt, s); }
};

}  // namespace TestSupport
