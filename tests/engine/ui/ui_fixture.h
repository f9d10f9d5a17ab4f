// A fresh runtime with a full-screen canvas, helpers to lay out boxes by their screen rectangles
// and to drive the pointer the way the back end does (feed, then step a frame).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "support/runtime_fixture.h"

namespace UiTest {

class UiTest : public TestSupport::RuntimeTest {
  protected:
    Engine::GameObject* canvasObject = nullptr;
    Engine::Canvas* canvas = nullptr;

    void SetUp() override {
        canvasObject = &rt.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<Engine::Canvas>();
    }

    Engine::EventSystem& events() { return rt.Get<Engine::EventSystem>(); }

    // A box at a screen rectangle (top-left origin), placed relative to an unrotated, unscaled
    // parent; with an Image that takes the pointer unless `graphic` is false.
    Engine::GameObject& Box(std::string name, Engine::Rect screen,
                            Engine::GameObject* parent = nullptr, bool graphic = true) {
        if (!parent) parent = canvasObject;
        auto& go = rt.CreateObject(std::move(name), parent);
        go.SetLayer(Engine::kUiLayer);
        auto& r = go.AddComponent<Engine::RectTransform>();
        Engine::Rect p = Engine::RectOf(*parent).ScreenRect();
        r.Place({0, 0}, {0, 0}, {screen.w, screen.h},
                {screen.x - p.x, (p.y + p.h) - (screen.y + screen.h)});
        if (graphic) go.AddComponent<Engine::Image>();
        return go;
    }

    std::vector<std::string> HitNames(Engine::Vec2 screen) {
        std::vector<Engine::RaycastResult> hits;
        events().RaycastAll(screen, hits);
        std::vector<std::string> names;
        for (auto& h : hits)
            names.push_back(h.gameObject ? h.gameObject->name() : "?");
        return names;
    }

    // ---- the pointer, one frame per call ----
    void Down(Engine::Vec2 p) { Feed(p, true); }
    void Move(Engine::Vec2 p) { Feed(p, true); }
    void Up(Engine::Vec2 p) { Feed(p, false); }
    void Hover(Engine::Vec2 p) { Feed(p, false); }
    // Down at a, moved to b in `steps` frames, up at b.
    void Drag(Engine::Vec2 a, Engine::Vec2 b, int steps = 5) {
        Down(a);
        for (int i = 1; i <= steps; ++i)
            Move(a + (b - a) * (static_cast<float>(i) / steps));
        Up(b);
    }

  private:
    void Feed(Engine::Vec2 p, bool down) {
        auto& in = rt.Get<Engine::Input>();
        in.SetPointerPosition(p);
        in.SetPointerDown(down);
        rt.Step();
    }
};

}  // namespace UiTest
