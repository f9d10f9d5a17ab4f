// Frames timed the way every benchmark counts them: the runtime's step, the drawing, the read-back
// (which waits until the renderer, a GPU or llvmpipe, has finished) and the present. The bare frame
// they are held against clears, reads back and presents the same window.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/clock.h"

namespace Engine {
class Runtime;
}

namespace Ostmere::App {
class FrontEnd;
}

namespace Ostmere::Bench {

struct FrameTimes {
    double stepMs = 0, drawMs = 0, readBackMs = 0;
    double totalMs = 0;  // the present included
};

class FrameTimer {
  public:
    explicit FrameTimer(App::FrontEnd& fe) : fe_(fe) {}

    FrameTimes Frame(Engine::Runtime& rt, float realDelta = Engine::Clock::kHeadlessStep);
    double BareFrameMs();
    // The bare frame with `draw` between the clear and the read-back.
    double DrawnFrameMs(const std::function<void()>& draw);
    // The size of the last frame read back.
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    App::FrontEnd& fe_;
    std::vector<std::uint32_t> pixels_;  // reused: a timed frame allocates nothing
    int width_ = 0, height_ = 0;
};

}  // namespace Ostmere::Bench
