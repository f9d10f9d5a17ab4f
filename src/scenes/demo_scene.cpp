// A small showcase of the front end, reachable with `ostmere --demo`: sprites that turn and
// pulse, texts, a button, a particle burst and a physics trigger that counts the balls crossing it.
// It is the quickest way to see that drawing, input, tweens, particles and contacts all work on a
// new machine.
#include <fmt/format.h>

#include "core/game_config.h"
#include "core/scene_kit/scene_kit.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "scenes/scene_registry.h"

namespace Ostmere::Scenes {

namespace {

// Counts what enters its trigger and shows the count.
class GateCounter : public Engine::Component {
public:
    // Set by the scene builder after this component exists, because the text is created later;
    // until then balls are counted but not shown.
    Engine::Ref<Engine::Text> label;
    int count = 0;
    void OnTriggerEnter2D(Engine::Collider2D&) override {
        ++count;
        if (label) label->text = fmt::format("Balls through the gate: {}", count);
        // The burst is looked up on the gate's own object, so the particle system must sit beside
        // this component; without one the count still works.
        if (auto* burst = gameObject().GetComponent<Engine::ParticleSystem>()) burst->Emit(24);
    }
};

// Rolls a ball across the gate each time the button is pressed.
class BallLauncher : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> ball;
    void Launch() {
        if (!ball) return;
        // Each launch starts again from the left end. The path keeps to y -2.5, the gate's height,
        // and runs from 2.2 left of it to 2.2 right, so the ball passes right through.
        ball->transform().SetPosition({-2.2f, -2.5f, 0});
        Engine::DOMove(ball->transform(), {2.2f, -2.5f, 0}, 1.2f).SetEase(Engine::Ease::InOutSine);
    }
};

// Where the demo's interface sits, in canvas pixels.
struct DemoRects {
    // Anchor and pivot are both the top, so the offset of -80 leaves 80 pixels between the
    // screen's top edge and the title's.
    Kit::RectDef title{
        .size = {1000, 140}, .pos = {0, -80}, .anchor = Kit::kTop, .pivot = Kit::kTop};
    // Measured from the bottom edge: the button below covers 200 to 350, so a count line starting
    // at 420 stays 70 pixels clear of it.
    Kit::RectDef gateCount{
        .size = {1000, 90}, .pos = {0, 420}, .anchor = Kit::kBottom, .pivot = Kit::kBottom};
    Kit::RectDef launchBtn{
        .size = {420, 150}, .pos = {0, 200}, .anchor = Kit::kBottom, .pivot = Kit::kBottom};
};
constexpr DemoRects kRects;

}  // namespace

void BuildDemoScene(Engine::Runtime& rt) {
    auto& cam = rt.CreateObject("Main Camera");
    cam.AddComponent<Engine::Camera>();

    // The ground is 10 units tall and takes its width from the reference canvas's proportions;
    // order -100 keeps it behind the other sprites.
    const Engine::Vec2 screen = GameConfig::kReferenceCanvas;
    Kit::AddSprite(rt.CreateObject("Ground"), {.sprite = "map/Forest",
                                               .size = {10.0f * screen.x / screen.y, 10.0f},
                                               .sortingOrder = -100});

    // A row of turrets turning and pulsing, three tiers apart.
    for (int i = 0; i < 4; ++i) {
        auto& t = rt.CreateObject(fmt::format("Turret{}", i));
        // The four land at x -1.8, -0.6, 0.6 and 1.8, centred on the screen's middle.
        t.transform().SetPosition({-1.8f + 1.2f * i, 1.0f, 0});
        // Steps of 7 pick Tower_Lv1, Tower_Lv8, Tower_Lv15 and Tower_Lv22, so sprites with these
        // names have to exist.
        Kit::AddSprite(t, {.sprite = fmt::format("Tower_Lv{}", 1 + 7 * i)});
        // A full turn ends at the angle it began with, so FastBeyond360 is needed to travel all
        // 360 degrees. Linear easing hides the seam between loops, and turns of 3, 4, 5 and 6
        // seconds keep the row out of step.
        Engine::DOLocalRotate(t.transform(), {0, 0, 360}, 3.0f + i, Engine::RotateMode::FastBeyond360)
            .SetEase(Engine::Ease::Linear)
            .SetLoops(-1);
        // Yoyo runs each second loop backwards, so a whole pulse takes 1.2 seconds and the scale
        // never jumps.
        Engine::DOScale(t.transform(), 1.15f, 0.6f).SetLoops(-1, Engine::LoopType::Yoyo);
    }

    auto& gate = rt.CreateObject("Gate");
    gate.transform().SetPosition({0, -2.5f, 0});
    auto& gateCollider = gate.AddComponent<Engine::BoxCollider2D>(Engine::Vec2{0.3f, 1.2f});
    // As a trigger the gate reports the overlap to OnTriggerEnter2D instead of acting as a solid
    // wall.
    gateCollider.SetIsTrigger(true);
    Kit::AddSprite(gate, {.sprite = "fx/Sword"});
    auto& burst = gate.AddComponent<Engine::ParticleSystem>();
    // Particles come only from the counter's Emit call, not from the scene starting.
    burst.playOnAwake = false;
    burst.startColorA = Engine::Color::FromRgb(0xffd23f);
    burst.startColorB = Engine::Color::FromRgb(0xff8a3d);
    // The end colour has alpha 0, so particles fade out instead of vanishing at full strength.
    burst.colorOverLife = Engine::LifeGradient::Linear(Engine::Color::FromRgb(0xffd23f),
                                                       Engine::Color(1, 0.4f, 0.1f, 0));
    auto& counter = gate.AddComponent<GateCounter>();

    auto& ball = rt.CreateObject("Ball");
    ball.transform().SetPosition({-2.2f, -2.5f, 0});
    // A kinematic body is not driven by gravity or forces, which leaves the ball's path to the
    // launcher's tween.
    ball.AddComponent<Engine::Rigidbody2D>(Engine::RigidbodyType2D::Kinematic);
    ball.AddComponent<Engine::CircleCollider2D>(0.25f);
    Kit::AddSprite(ball, {.sprite = "fx/Coin", .size = {0.5f, 0.5f}});

    auto& canvasObject = rt.CreateObject("DemoCanvas");
    canvasObject.AddComponent<Engine::Canvas>();
    auto& launcher = canvasObject.AddComponent<BallLauncher>();
    launcher.ball = ball.SelfRef();

    auto& title = Kit::UiNode(rt, "Title", &canvasObject, kRects.title);
    auto& titleText = title.AddComponent<Engine::Text>();
    titleText.text = "Ostmere <color=#ffd23f>engine demo</color>";
    titleText.fontSize = 72;
    titleText.bold = true;
    titleText.alignment = Engine::TextAnchor::MiddleCenter;
    titleText.outlineWidth = 4;

    auto& count = Kit::UiNode(rt, "GateCount", &canvasObject, kRects.gateCount);
    auto& countText = count.AddComponent<Engine::Text>();
    // Repeats the wording that GateCounter formats, so the line does not change shape at the first
    // ball; edit both together.
    countText.text = "Balls through the gate: 0";
    countText.fontSize = 48;
    countText.alignment = Engine::TextAnchor::MiddleCenter;
    countText.outlineWidth = 3;
    counter.label = countText.SelfRef<Engine::Text>();

    auto& button = Kit::UiNode(rt, "LaunchBtn", &canvasObject, kRects.launchBtn);
    // The image takes the pointer for the button, hence raycast is on.
    Kit::AddImage(button, {.sprite = "ui/BtnGreen", .raycast = true, .preserveAspect = false});
    auto& buttonLabel = Kit::UiFill(rt, "LaunchLabel", &button);
    auto& label = buttonLabel.AddComponent<Engine::Text>();
    label.text = "Launch";
    label.fontSize = 56;
    label.bold = true;
    label.alignment = Engine::TextAnchor::MiddleCenter;
    auto& btn = button.AddComponent<Engine::Button>();
    // The handler holds a Ref and tests it on each click, so a press after the launcher is gone
    // does nothing.
    Engine::Ref<BallLauncher> launcherRef = launcher.SelfRef<BallLauncher>();
    btn.onClick.Add([launcherRef] {
        if (launcherRef) launcherRef->Launch();
    });
}

}  // namespace Ostmere::Scenes
