// The start-up scene: the game manager, the event hub, the sound manager and the splash canvas
// with its bar. All survive scene loads; the splash covers every later scene change made behind it.
#include "core/event_manager.h"
#include "core/game_manager/game_manager.h"
#include "core/game_manager/splash_canvas_controller.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/sound_manager.h"
#include "scenes/scene_registry.h"

namespace Ostmere::Scenes {

namespace {

Engine::GameObject& UiObject(Engine::Runtime& rt, const char* name, Engine::GameObject& parent) {
    auto& go = rt.CreateObject(name, &parent);
    go.SetLayer(Engine::kUiLayer);
    Engine::RectOf(go);
    return go;
}

void BuildSplash(Engine::Runtime& rt) {
    auto& root = rt.CreateObject("SplashCanvas");
    root.SetActive(false);  // wire everything before Awake runs
    root.SetLayer(Engine::kUiLayer);
    root.AddComponent<Engine::Canvas>().sortingOrder = 1000;
    auto& splash = root.AddComponent<SplashCanvasController>();
    splash.canvas = Engine::RectOf(root).SelfRef<Engine::RectTransform>();

    auto& holder = UiObject(rt, "LoadingHolder", root);
    Engine::RectOf(holder).Stretch();
    splash.loadingHolder = holder.SelfRef();

    auto& bg = UiObject(rt, "SplashBackground", holder);
    auto& bgImage = bg.AddComponent<Engine::Image>();
    bgImage.color = Engine::Color::FromRgb(0x2f6b3f);
    // The drawing is portrait 1080 × 1920; FixBackGround fits it to the canvas height.
    Engine::RectOf(bg).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {1080, 1920});
    splash.backGround = Engine::RectOf(bg).SelfRef<Engine::RectTransform>();

    auto& title = UiObject(rt, "SplashTitle", holder);
    auto& titleText = title.AddComponent<Engine::Text>();
    titleText.text = "Ostmere";
    titleText.fontSize = 150;
    titleText.bold = true;
    titleText.alignment = Engine::TextAnchor::MiddleCenter;
    titleText.outlineWidth = 6;
    titleText.outlineColor = Engine::Color::FromRgb(0x1d3b24);
    Engine::RectOf(title).Place({0.5f, 0.62f}, {0.5f, 0.5f}, {1000, 220});

    auto& frame = UiObject(rt, "LoadingBar", holder);
    auto& frameImage = frame.AddComponent<Engine::Image>();
    frameImage.color = Engine::Color(0, 0, 0, 0.45f);
    frameImage.cornerRadius = 28;
    Engine::RectOf(frame).Place({0.5f, 0.18f}, {0.5f, 0.5f}, {760, 56});

    auto& fill = UiObject(rt, "LoadingFill", frame);
    auto& fillImage = fill.AddComponent<Engine::Image>();
    fillImage.color = Engine::Color::FromRgb(0xffd23f);
    fillImage.cornerRadius = 22;
    fillImage.type = Engine::Image::Type::Filled;
    fillImage.fillMethod = Engine::Image::FillMethod::Horizontal;
    fillImage.fillAmount = 0;
    Engine::RectOf(fill).Place({0, 0.5f}, {0, 0.5f}, {744, 44}, {8, 0});
    splash.imgLoadingFill = fillImage.SelfRef<Engine::Image>();

    auto& icon = UiObject(rt, "LoadingIcon", fill);
    auto& iconImage = icon.AddComponent<Engine::Image>();
    iconImage.sprite = "Tower_Lv1";
    iconImage.preserveAspect = true;
    Engine::RectOf(icon).Place({0, 0.5f}, {0.5f, 0.5f}, {110, 110});
    splash._iconRect = Engine::RectOf(icon).SelfRef<Engine::RectTransform>();

    root.SetActive(true);
}

}  // namespace

void BuildStartupScene(Engine::Runtime& rt) {
    auto& events = rt.CreateObject("EventManager");
    events.AddComponent<EventManager>().keepAlive = true;
    events.SetKeepAlive(true);
    BuildSplash(rt);
    auto& manager = rt.CreateObject("GameManager");
    manager.AddComponent<GameManager>();
    // Sound lives for the whole run, so the music starts under the splash and never restarts.
    auto& sound = rt.CreateObject("SoundManager");
    sound.SetKeepAlive(true);
    sound.AddComponent<SoundManager>();
}

}  // namespace Ostmere::Scenes
