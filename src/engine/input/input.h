// The pointer as the game sees it: one pointer (the mouse, or the first touch), in reference-canvas
// pixels (origin top left). The back end (window or script) feeds it before each frame;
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
    // A press and a release fed before the same frame both count: the press shows this frame and
    // the release the next, so a quick click is never lost.
    void SetPointerDown(bool down) {
        if (down) pendingPress_ = true;
        else pendingRelease_ = pendingRelease_ || held_ || pendingPress_;
        wantDown_ = down;
    }
    void SetTouchCount(int fingers) { touchCount_ = fingers; }

    // Called by the runtime once per frame, before the input hook: turns what was fed into this
    // frame's edges.
    void BeginFrame() {
        pressedThisFrame_ = false;
        releasedThisFrame_ = false;
        if (pendingPress_ && !held_) {
            held_ = true;
            pressedThisFrame_ = true;
            pendingPress_ = false;
            // A release fed after this press waits for the next frame.
            if (wantDown_) pendingRelease_ = false;
        } else if (pendingRelease_ && held_) {
            held_ = false;
            releasedThisFrame_ = true;
            pendingRelease_ = false;
            pendingPress_ = pendingPress_ && wantDown_;
        } else {
            pendingPress_ = pendingPress_ && wantDown_ && !held_;
            pendingRelease_ = false;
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
    bool pendingPress_ = false;
    bool pendingRelease_ = false;
    bool held_ = false;
    bool pressedThisFrame_ = false;
    bool releasedThisFrame_ = false;
    int touchCount_ = 0;
};

}  // namespace Engine
