// A bare runtime with a game manager holding an in-memory record, for the gameplay screen's
// pieces on their own. The manager is switched off so it never starts the start-up sequence.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace MatchTest {

class MatchFixture : public ::testing::Test {
  protected:
    MatchFixture() {
        Engine::RuntimeOptions o;
        o.referenceCanvas = Ostmere::GameConfig::kReferenceCanvas;
        o.quietLog = true;
        o.resourceRoot = OSTMERE_SOURCE_ROOT;
        rt = std::make_unique<Engine::Runtime>(o);
        auto& obj = rt->CreateObject("GameManager");
        gm = &obj.AddComponent<Ostmere::GameManager>();
        gm->SetEnabled(false);
        rt->Step();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            rt->Step();
    }
    // Frames until this much real time has passed.
    void Seconds(double s) {
        double end = rt->time().unscaledTime() + s - 1e-6;
        while (rt->time().unscaledTime() < end)
            rt->Step();
    }
    Ostmere::UserData& Record() { return gm->m_PlayerData; }

    std::unique_ptr<Engine::Runtime> rt;
    Ostmere::GameManager* gm = nullptr;
};

}  // namespace MatchTest
