// The start-up scene: the game manager, the event hub, the sound manager and the splash canvas
// with its bar. All survive scene loads; the splash covers every later scene change made behind it.
#include "core/event_manager.h"
#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/game_manager/splash_canvas_controller.h"
#include "core/scene_kit/scene_kit.h"
#include "engine/core/runtime.h"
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
    RectDef title{.size = {1000, 220}, .anchor = {0.5f, 0.62f}};
    RectDef loadingBar{.size = {760, 56}, .anchor = {0.5f, 0.18f}};
    RectDef loadingFill{.size = {744, 44}, .pos = {8, 0}, .anchor = {0, 0.5f}, .pivot = {0, 0.5f}};
    RectDef loadingIcon{.size = {110, 110}, .anchor = {0, 0.5f}};
};
constexpr SplashRects kRects;

void BuildSplash(Engine::Runtime& rt) {
    auto& root = rt.CreateObject("SplashCanvas");
    root.SetActive(false);  // wire everything before Awake runs
    root.SetLayer(Engine::kUiLayer);
    root.AddComponent<Engine::Canvas>().sortingOrder = 1000;
    auto& splash = root.AddComponent<SplashCanvasController>();
    splash.canvas = Engine::RectOf(root).SelfRef<Engine::RectTransform>();

    auto& holder = Kit::UiFill(rt, "LoadingHolder", &root);
    splash.loadingHolder = holder.SelfRef();

    auto& bg = Kit::UiNode(rt, "SplashBackground", &holder, kRects.background);
    // The splash swallows the pointer while it stands over a loading scene.
    Kit::AddImage(
        bg, {.color = Engine::Color::FromRgb(0x2f6b3f), .raycast = true, .preserveAspect = false});
    splash.backGround = Engine::RectOf(bg).SelfRef<Engine::RectTransform>();

    auto& title = Kit::UiNode(rt, "SplashTitle", &holder, kRects.title);
    auto& titleText = title.AddComponent<Engine::Text>();
    titleText.text = "Ostmere";
    titleText.fontSize = 150;
    titleText.bold = true;
    titleText.alignment = Engine::TextAnchor::MiddleCenter;
    titleText.outlineWidth = 6;
    titleText.outlineColor = Engine::Color::FromRgb(0x1d3b24);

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
