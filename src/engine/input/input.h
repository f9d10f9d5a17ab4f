// The pointer as the game sees it: one pointer (the mouse, or the first touch), in reference-canvas
// pixels (1080 × 1920, origin top left). The back end (window or script) feeds it before each frame;
// game code reads it the way it would read a mouse: held, pressed this frame, released this frame.
#pragma once

#include "engine/core/math.h"

namespace Engine {

class Runtime;

class Input {
public:
    Input() = default;
    explicit Input(Runtime&) {}

    // ---- fed by the back end, before Runtime::Step ----
    void SetPointerPosition(Vec2 p) { position_ = p; }
    void SetPointerDown(bool down) { wantDown_ = down; }
    void SetTouchCount(int fingers) { touchCount_ = fingers; }

    // Called by the runtime's input phase once per frame: turns the fed state into this frame's
    // edges. A press and release fed within one frame still yield one down frame and one up frame.
    void BeginFrame() {
        pressedThisFrame_ = false;
        releasedThisFrame_ = false;
        if (wantDown_ && !held_) {
            held_ = true;
            pressedThisFrame_ = true;
        } else if (!wantDown_ && held_) {
            held_ = false;
            releasedThisFrame_ = true;
        }
    }

    // ---- read by the game ----
    Vec2 mousePosition() const { return position_; }
    bool GetMouseButton() const { return held_; }
    bool GetMouseButtonDown() const { return pressedThisFrame_; }
    bool GetMouseButtonUp() const { return releasedThisFrame_; }
    int touchCount() const { return touchCount_ > 0 ? touchCount_ : (held_ ? 1 : 0); }

private:
    Vec2 position_{};
    bool wantDown_ = false;
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    int touchCount_ = 0;
};

}  // namespace Engine
