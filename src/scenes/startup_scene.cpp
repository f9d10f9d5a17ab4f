// The start-up scene: the game manager, the event hub, the sound manager and the splash canvas
// with its bar. All survive scene loads; the splash covers every later scene change made behind it.
#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/game_manager/splash_canvas_controller.h"
#include "core/scene_kit/scene_kit.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "monetization/ads_controller.h"
#include "monetization/ads_manager.h"
#include "monetization/app_open_ad_manager.h"
#include "monetization/firebase_manager.h"
#include "scenes/scene_registry.h"
#include "services/corvane_manager.h"
#include "ui/sound_manager.h"

namespace Ostmere::Scenes {

namespace {

using Kit::RectDef;

// Where the splash's pieces sit: anchors as shares of the screen, sizes in canvas pixels.
struct SplashRects {
    // The drawing is portrait, the size of the reference canvas; FixBackGround fits it to the
    // canvas height.
    RectDef background{.size = GameConfig::kReferenceCanvas};
    RectDef rays{.size = {1150, 1150}, .anchor = {0.5f, 0.66f}};
    RectDef fort{.size = {440, 440}, .anchor = {0.5f, 0.67f}};
    RectDef leftTurret{.size = {250, 250}, .pos = {-330, -40}, .anchor = {0.5f, 0.64f}};
    RectDef rightTurret{.size = {250, 250}, .pos = {330, -40}, .anchor = {0.5f, 0.64f}};
    RectDef title{.size = {1040, 260}, .anchor = {0.5f, 0.47f}};
    RectDef ribbon{.size = {820, 156}, .anchor = {0.5f, 0.385f}};
    RectDef tagline{.size = {600, 90}, .pos = {0, 12}};
    RectDef loadingTxt{.size = {600, 70}, .anchor = {0.5f, 0.215f}};
    RectDef loadingBar{.size = {760, 56}, .anchor = {0.5f, 0.18f}};
    RectDef loadingFill{.size = {744, 44}, .pos = {8, 0}, .anchor = {0, 0.5f}, .pivot = {0, 0.5f}};
    RectDef loadingIcon{.size = {110, 110}, .anchor = {0, 0.5f}};
};
constexpr SplashRects kRects;

constexpr Engine::Color kNavy = Engine::Color::FromRgb(0x2b2140);

void BuildSplash(Engine::Runtime& rt) {
    auto& root = rt.CreateObject("SplashCanvas");
    root.SetActive(false);  // wire everything before Awake runs
    root.SetLayer(Engine::kUiLayer);
    root.AddComponent<Engine::Canvas>().sortingOrder = 1000;
    auto& splash = root.AddComponent<SplashCanvasController>();
    splash.canvas = Engine::RectOf(root).SelfRef<Engine::RectTransform>();

    auto& holder = Kit::UiFill(rt, "LoadingHolder", &root);
    splash.loadingHolder = holder.SelfRef();

    // The forest the first battle is fought in, under a green shade that lets the title stand
    // out. The splash swallows the pointer while it stands over a loading scene.
    auto& bg = Kit::UiNode(rt, "SplashBackground", &holder, kRects.background);
    Kit::AddImage(bg, {.sprite = "map/Forest", .raycast = true, .preserveAspect = false});
    splash.backGround = Engine::RectOf(bg).SelfRef<Engine::RectTransform>();
    Kit::AddImage(Kit::UiFill(rt, "SplashShade", &bg),
                  {.color = Engine::Color(0.04f, 0.12f, 0.07f, 0.35f), .preserveAspect = false});

    auto art = [&rt, &holder](const char* name, const RectDef& rect, const char* sprite,
                              Engine::Color tint = Engine::Color::White()) {
        auto& node = Kit::UiNode(rt, name, &holder, rect);
        Kit::AddImage(node, {.sprite = sprite, .color = tint});
        return &node;
    };
    {
        Engine::GameObject* rays =
            art("SplashRays", kRects.rays, "ui/LightRays", Engine::Color(1, 1, 1, 0.55f));
        // A slow turn on real time, so the splash is alive while it waits for the services.
        Engine::DOLocalRotate(rays->transform(), {0, 0, -360}, 20.0f,
                              Engine::RotateMode::FastBeyond360)
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1, Engine::LoopType::Restart)
            .SetUpdate(true);
    }
    art("SplashFort", kRects.fort, "ui/IconBase");
    art("SplashTurretLeft", kRects.leftTurret, "Tower_Lv4");
    art("SplashTurretRight", kRects.rightTurret, "Tower_Lv9");

    auto& title = Kit::UiNode(rt, "SplashTitle", &holder, kRects.title);
    Kit::AddLabel(title, {.text = "Ostmere",
                          .fontSize = 200,
                          .color = Engine::Color::FromRgb(0xffd23f),
                          .outlineWidth = 12,
                          .outlineColor = kNavy});
    auto& ribbon = Kit::UiNode(rt, "SplashRibbon", &holder, kRects.ribbon);
    Kit::AddImage(ribbon, {.sprite = "ui/PanelHeader", .preserveAspect = false});
    Kit::AddLabel(Kit::UiNode(rt, "SplashTagline", &ribbon, kRects.tagline),
                  {.text = "Merge. Defend. Hold the fort!",
                   .fontSize = 46,
                   .outlineWidth = 4,
                   .outlineColor = Engine::Color::FromRgb(0x7a1f1a)});

    auto& loading = Kit::UiNode(rt, "LoadingTxt", &holder, kRects.loadingTxt);
    splash.loadingTxt =
        Kit::AddLabel(
            loading,
            {.text = "Loading 0%", .fontSize = 42, .outlineWidth = 4, .outlineColor = kNavy})
            .SelfRef<Engine::Text>();

    auto& frame = Kit::UiNode(rt, "LoadingBar", &holder, kRects.loadingBar);
    Kit::AddImage(
        frame, {.color = Engine::Color(0, 0, 0, 0.45f), .raycast = true, .preserveAspect = false})
        .cornerRadius = 28;

    auto& fill = Kit::UiNode(rt, "LoadingFill", &frame, kRects.loadingFill);
    auto& fillImage = Kit::AddImage(fill, {.color = Engine::Color::FromRgb(0xffd23f),
                                           .raycast = true,
                                           .preserveAspect = false,
                                           .type = Engine::Image::Type::Filled});
    fillImage.cornerRadius = 22;
    fillImage.fillMethod = Engine::Image::FillMethod::Horizontal;
    fillImage.fillAmount = 0;
    splash.imgLoadingFill = fillImage.SelfRef<Engine::Image>();

    auto& icon = Kit::UiNode(rt, "LoadingIcon", &fill, kRects.loadingIcon);
    Kit::AddImage(icon, {.sprite = "Tower_Lv1", .raycast = true});
    splash._iconRect = Engine::RectOf(icon).SelfRef<Engine::RectTransform>();

    root.SetActive(true);
}

}  // namespace

void BuildStartupScene(Engine::Runtime& rt) {
    auto& events = rt.CreateObject("EventManager");
    events.AddComponent<EventManager>().isDontDestroyOnLoad = true;
    events.SetKeepAlive(true);
    BuildSplash(rt);
    auto& manager = rt.CreateObject("GameManager");
    manager.AddComponent<GameManager>();
    // The service managers live for the whole run; analytics first, so the ad controller's first
    // reports find it.
    auto& firebase = rt.CreateObject("FirebaseManager");
    firebase.SetKeepAlive(true);
    firebase.AddComponent<FirebaseManager>();
    auto& ads = rt.CreateObject("AdsController");
    ads.SetKeepAlive(true);
    ads.AddComponent<AdsController>();
    auto& appOpen = rt.CreateObject("AppOpenAdManager");
    appOpen.SetKeepAlive(true);
    appOpen.AddComponent<AppOpenAdManager>();
    auto& watcher = rt.CreateObject("AdsManager");
    watcher.SetKeepAlive(true);
    watcher.AddComponent<AdsManager>();
    // The maker services: the reminder is set up at every start, and the dialogs are reached
    // through this manager's links.
    auto& corvane = rt.CreateObject("CorvaneManager");
    corvane.SetKeepAlive(true);
    corvane.AddComponent<Corvane::CorvaneManager>().isDontDestroyOnLoad = true;
    // Sound lives for the whole run, so the music starts under the splash and never restarts.
    auto& sound = rt.CreateObject("SoundManager");
    sound.SetKeepAlive(true);
    sound.AddComponent<SoundManager>();
}

}  // namespace Ostmere::Scenes
