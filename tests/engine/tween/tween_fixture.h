// A runtime with one object to animate, and frame helpers in seconds.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "support/runtime_fixture.h"

namespace TweenTest {

class TweenTest : public EngineTest::RuntimeTest {
  protected:
    Engine::TweenManager& tweens = rt.Get<Engine::TweenManager>();
    Engine::GameObject& thing = rt.CreateObject("thing");
    Engine::Transform& tr = thing.transform();

    // Frames of 1/60 s covering at least the given seconds.
    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s * 60.0f - 1e-3f))); }
    float X() const { return tr.localPosition().x; }
};

}  // namespace TweenTest
