/*
 * Lays out the skill column from the constants in `kRects` and wires each button to its widgets.
 * `BuildSkillButtons` calls `BuildOne` once per skill type; it creates the node, adds the
 * component, connects the tap and stores references to the cover and labels in the component's
 * fields. The bomb button is built first and its reference kept, because the hand hint is then
 * attached to it.
 */
#include "skills/skill_buttons_scene.h"

#include "core/scene_kit/scene_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "skills/skill_button.h"

namespace Ostmere {

namespace {

using Kit::RectDef;

// Canvas pixels. The column stands on the right edge, level with the board's middle rows.
struct SkillRects {
    Engine::Vec2 button{150, 150};
    // Negative is leftwards. With a centred pivot, a width of 150 leaves 82 - 75 = 7 pixels to the
    // edge.
    float columnX = -82;  // from the right edge
    float firstY = 760;   // from the top of the screen
    // Distance from one button to the next; at a height of 150 it leaves a gap of 30.
    float step = 180;
    RectDef icon{.size = {100, 100}, .pos = {0, 10}};
    RectDef cover{.size = {138, 126}, .pos = {0, 8}};
    RectDef coolDownTxt{.size = {140, 90}, .pos = {0, 10}};
    RectDef amountBadge{.size = {62, 62}, .pos = {52, -52}};
    RectDef amountTxt{.size = {60, 50}};
    RectDef adsBadge{.size = {62, 62}, .pos = {52, 52}};
    // Beside the bomb, turned to point at it from the board's side.
    RectDef hand{.size = {110, 140}, .pos = {-118, -30}};
    float handAngle = -60;
};
constexpr SkillRects kRects;

struct SkillLook {
    const char* name;
    const char* face;
    const char* icon;
};

// `Button` must derive from `SkillButton`, whose public fields are filled here. The result refers
// to a component that its game object owns.
template <class Button>
Button& BuildOne(Engine::Runtime& rt, Engine::GameObject& canvas, const SkillLook& look,
                 int index) {
    // Index 0, 1 and 2 give 760, 940 and 1120. The value is negated below because the anchor is
    // the top edge and y grows upwards.
    const float y = kRects.firstY + kRects.step * static_cast<float>(index);
    auto& root =
        Kit::UiNode(rt, look.name, &canvas,
                    {.size = kRects.button, .pos = {kRects.columnX, -y}, .anchor = Kit::kTopRight});
    auto& tap = Kit::AddButton(root, {.sprite = look.face});
    auto& skill = root.AddComponent<Button>();
    // The tap handler keeps a `Ref`, not a plain reference, so a tap after the button is gone does
    // nothing. `OnClick` is virtual, so the bomb's own version still runs. `template` is needed
    // because the type of `skill` depends on `Button`.
    Engine::Ref<SkillButton> ref = skill.template SelfRef<SkillButton>();
    tap.onClick.Add([ref] {
        if (auto* b = ref.Get()) b->OnClick();
    });

    Kit::AddImage(Kit::UiNode(rt, "Icon", &root, kRects.icon), {.sprite = look.icon});

    // The cover empties clockwise from the top as the cooldown runs out.
    auto& coverObj = Kit::UiNode(rt, "CoolDownCover", &root, kRects.cover);
    auto& cover = Kit::AddImage(
        coverObj, {.sprite = "ui/SkillCooldown", .type = Engine::Image::Type::Filled});
    cover.fillMethod = Engine::Image::FillMethod::Radial360;
    cover.fillOrigin = 2;
    cover.fillClockwise = true;
    // Starts empty, so a button that is ready shows no cover.
    cover.SetFillAmount(0);
    skill.fillImg = cover.template SelfRef<Engine::Image>();
    auto& countdown = Kit::UiNode(rt, "CoolDownTxt", &root, kRects.coolDownTxt);
    skill.coolDownTxt = Kit::AddLabel(countdown, {.fontSize = 72, .outlineWidth = 5})
                            .template SelfRef<Engine::Text>();

    auto& badge = Kit::UiNode(rt, "AmountBadge", &root, kRects.amountBadge);
    Kit::AddImage(badge, {.sprite = "ui/LevelBadge"});
    // A child of the badge, not of the button, so it is placed relative to the badge and moves
    // with it.
    auto& amount = Kit::UiNode(rt, "AmountTxt", &badge, kRects.amountTxt);
    skill.amountTxt =
        Kit::AddLabel(amount, {.text = "0", .fontSize = 36}).template SelfRef<Engine::Text>();

    auto& ads = Kit::UiNode(rt, "AdsBadge", &root, kRects.adsBadge);
    Kit::AddImage(ads, {.sprite = "ui/IconAd"});
    skill.adsImg = ads.SelfRef();
    return skill;
}

}  // namespace

void BuildSkillButtons(Engine::Runtime& rt, Engine::GameObject& canvas) {
    auto& boom = BuildOne<SkillButton_Boom>(
        rt, canvas, {"SkillButton_Boom", "ui/SkillBtnBoom", "ui/IconBomb"}, 0);
    BuildOne<SkillButton_Freeze>(rt, canvas,
                                 {"SkillButton_Freeze", "ui/SkillBtnFreeze", "ui/IconFreeze"}, 1);
    BuildOne<SkillButton_Boost>(rt, canvas,
                                {"SkillButton_Boost", "ui/SkillBtnBoost", "ui/IconBoost"}, 2);

    // Being a child of the bomb button, the hand takes its offset from that button and follows it.
    auto& hand = Kit::UiNode(rt, "SkillHand", &boom.gameObject(), kRects.hand);
    Kit::AddImage(hand, {.sprite = "ui/HandPointer"});
    hand.transform().SetLocalEulerAngles({0, 0, kRects.handAngle});
    // Stays hidden until `SkillButton_Boom::ShowHandLater` activates it through `handClick`.
    hand.SetActive(false);
    boom.handClick = hand.SelfRef();
}

}  // namespace Ostmere
