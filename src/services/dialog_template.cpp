/*
 * Builds the dialog from one table of descriptions, so a new message kind needs a row rather than
 * new layout code. BuildDialog puts the PopupController on the root, adds the backdrop and the
 * frame, then turns each row of kPanels into an inactive panel inside that frame. The panels and
 * the close button are handed to the controller as references, and its UpdateUI later switches on
 * what the dialog's type calls for. Button handlers keep plain pointers to components of the same
 * dialog, so they rely on the dialog being destroyed as a whole.
 */
#include "services/dialog_template.h"

#include <fmt/format.h>

#include "core/scene_kit/scene_kit.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "services/game_utils.h"
#include "services/popup_controller.h"
#include "services/rate_controller.h"

namespace Corvane {

namespace {

namespace Kit = Ostmere::Kit;
using Engine::Color;
using Kit::RectDef;
using PopupType = PopupController::PopupType;

// Above the game's panels, below the splash and the ad screens.
constexpr int kDialogSortingOrder = 500;

// Where the dialog's pieces sit, in canvas pixels from the centre of their parent.
struct DialogRects {
    // The frame reaches 420 to each side of its centre and 390 up and down. The ribbon at y 345 is
    // 139 high, so its top is at 414.5 and it overhangs the frame's upper edge by 24.5; the close
    // button's corner likewise sticks out by 3 to the right and 10 at the top.
    RectDef frame{.size = {840, 780}, .pos = {0, 40}};
    RectDef ribbon{.size = {660, 139}, .pos = {0, 345}};
    RectDef ribbonTxt{.size = {520, 100}, .pos = {0, 6}};
    RectDef closeBtn{.size = {110, 110}, .pos = {368, 345}};
    RectDef closeIcon{.size = {64, 64}};
    RectDef icon{.size = {200, 200}, .pos = {0, 145}};
    RectDef message{.size = {700, 160}, .pos = {0, -55}};
    RectDef button{.size = {380, 140}, .pos = {0, -235}};
    // The pair covers x -340 to -20 and 20 to 340, which leaves a gap of 40 between the buttons
    // and keeps both inside the frame. Widening one means moving both.
    RectDef buttonLeft{.size = {320, 140}, .pos = {-180, -235}};
    RectDef buttonRight{.size = {320, 140}, .pos = {180, -235}};
    RectDef buttonTxt{.size = {300, 100}, .pos = {0, 6}};
    // ---- rating ----
    RectDef rateMessage{.size = {740, 150}, .pos = {0, 190}};
    // Five stars of 140 at a step of 150 take 4 * 150 + 140 = 740, exactly the width of the rating
    // message above them. A larger step or a sixth star has to be checked against the frame's 840.
    float starSize = 140;
    float starStep = 150;
    float starsY = 5;
};
constexpr DialogRects kRects;

constexpr Color kBodyText{0.17f, 0.13f, 0.25f, 1};  // the frame's dark purple, on its cream
constexpr Color kTitleText{1, 0.98f, 0.9f, 1};

constexpr const char* kStarOn = "ui/StarOn";
constexpr const char* kStarOff = "ui/StarOff";

// What each kind shows. Kinds the game never opens are designer data all the same.
struct DialogButton {
    const char* name;
    const char* label;
    const char* sprite;
    // A plain function pointer, so the lambdas in the table must not capture; whatever they need
    // comes through the controller they are given.
    void (*press)(PopupController&);
};
struct DialogPanel {
    PopupType type;
    const char* name;
    const char* title;
    // Null for the rating kind, whose panel has stars where the others have an icon.
    const char* icon;
    const char* message;
    bool closeable;
    // Left empty for the rating kind, because BuildStars makes its own submit button and
    // BuildPanel does not read this field there.
    DialogButton first;
    DialogButton second;  // name null: none
};

// Goes through OnClose rather than Destroy so that the time scale is put back to 1 as well.
void Close(PopupController& p) {
    p.OnClose();
}

// Panels are found by type, so the order of the rows is free, but each type should have one row:
// two rows of one type would be shown together, and a type without a row would open a frame with
// neither content nor close button. A row that is not closeable leaves the player just its own
// buttons, as with the progress, update and connection kinds.
const DialogPanel kPanels[] = {
    {PopupType::SIMPLE,
     "SimplePanel",
     "Thank You!",
     "ui/IconHeart",
     "Thanks for your feedback!\nWe will keep improving!",
     true,
     {"DialogOkBtn", "OK", "ui/BtnYellow", Close},
     {}},
    {PopupType::LACK_OF_RESOURCE,
     "LackOfResourcePanel",
     "Not Enough",
     "ui/IconCoin",
     "You need more coins for this.",
     true,
     {"DialogOkBtn", "OK", "ui/BtnYellow", Close},
     {}},
    {PopupType::PROGRESS,
     "ProgressPanel",
     "Please Wait",
     "ui/IconSettings",
     "Getting things ready…",
     false,
     {"DialogRestartBtn", "Restart", "ui/BtnBlue", [](PopupController& p) { p.ResetScene(); }},
     {}},
    {PopupType::CONFIRM_PURCHASED,
     "ConfirmPurchasedPanel",
     "Purchased",
     "ui/IconCheck",
     "Your purchase is complete!",
     true,
     {"DialogOkBtn", "OK", "ui/BtnYellow", Close},
     {}},
    {PopupType::BONUS,
     "BonusPanel",
     "Bonus",
     "ui/IconGem",
     "A bonus is waiting for you!",
     true,
     {"DialogClaimBtn", "Claim", "ui/BtnGreen", Close},
     {}},
    {PopupType::REWARD,
     "RewardPanel",
     "Reward",
     "ui/IconCoin",
     "You earned a reward!",
     true,
     {"DialogClaimBtn", "Claim", "ui/BtnGreen", Close},
     {}},
    {PopupType::RATE,
     "RatePanel",
     "Rate Us",
     nullptr,
     "Enjoying the battle?\nTap the stars to rate us!",
     true,
     {},
     {}},
    {PopupType::UPDATE,
     "UpdatePanel",
     "Update",
     "ui/IconArrowUp",
     "A new version of the game is ready!",
     false,
     {"UpdateBtn", "Update", "ui/BtnGreen", [](PopupController& p) { p.UpdateClick(); }},
     {"QuitBtn", "Quit", "ui/BtnRed", [](PopupController& p) { p.CloseApplication(); }}},
    {PopupType::CONNECTION_REQUIRED,
     "ConnectionRequiredPanel",
     "No Internet",
     "ui/IconNoWifi",
     "Please check your connection and try again.",
     false,
     {"RetryBtn", "Retry", "ui/BtnGreen", [](PopupController& p) { p.CheckInternet(); }},
     {}},
};

// Wrapping is turned on because a message may be wider than its rectangle; the line breaks written
// in the table still apply.
Engine::Text& Body(Engine::GameObject& obj, const std::string& text, float size) {
    auto& t =
        Kit::AddLabel(obj, {.text = text, .fontSize = size, .color = kBodyText, .outlineWidth = 0});
    t.wrap = true;
    return t;
}

void AddButton(Engine::Runtime& rt, Engine::GameObject& parent, PopupController& popup,
               const DialogButton& def, const RectDef& rect) {
    auto& obj = Kit::UiNode(rt, def.name, &parent, rect);
    // The handler takes a copy of the function pointer and the controller's address, not the
    // references passed in, so it does not depend on the definition's lifetime. The controller
    // sits on the root above the button and goes with it.
    auto press = def.press;
    PopupController* p = &popup;
    Kit::AddButton(obj, {.sprite = def.sprite, .type = Engine::Image::Type::Sliced})
        .onClick.Add([p, press] { press(*p); });
    auto& label = Kit::UiNode(rt, "Label", &obj, kRects.buttonTxt);
    Kit::AddLabel(label, {.text = def.label, .fontSize = 60});
}

// Fills the rating panel: the message, the five stars and the submit button. The RateController
// goes on the panel itself, below the root, which is why its Rate climbs the parents to find the
// PopupController.
void BuildStars(Engine::Runtime& rt, Engine::GameObject& panel, const DialogPanel& def) {
    auto& rate = panel.AddComponent<RateController>();
    auto& message = Kit::UiNode(rt, "RateMessage", &panel, kRects.rateMessage);
    Body(message, def.message, 48);
    const int count = 5;
    for (int i = 0; i < count; ++i) {
        // Centres the row on the panel: star 0 lands at (0 - 2) * 150 = -300, star 2 at 0 and star
        // 4 at 300.
        const float x = (static_cast<float>(i) - (count - 1) / 2.0f) * kRects.starStep;
        // Node names count from 1 while the controller's indices count from 0, so RateStar1 is
        // index 0.
        auto& obj =
            Kit::UiNode(rt, fmt::format("RateStar{}", i + 1), &panel,
                        {.size = {kRects.starSize, kRects.starSize}, .pos = {x, kRects.starsY}});
        auto& button = Kit::AddButton(obj, {.sprite = kStarOff});
        obj.GetComponent<Engine::Image>()->preserveAspect = true;
        auto& star = obj.AddComponent<RateItemHandler>();
        star.m_EnableSprite = kStarOn;
        star.m_DisableSprite = kStarOff;
        // The star swaps the sprite on the button's own image, so this relies on AddButton having
        // put an Image on the same node.
        star.image = obj.GetComponent<Engine::Image>()->SelfRef<Engine::Image>();
        // Has to agree with the unlit sprite given to the button above: SetEnable changes flag and
        // sprite together, but nothing brings them in line at the start.
        star.m_IsEnable = false;
        RateItemHandler* s = &star;
        button.onClick.Add([s] { s->OnClick(); });
        // The position in this list becomes the star's index when RateController starts, so the
        // stars must be added from left to right.
        rate.m_RateItems.push_back(star.SelfRef<RateItemHandler>());
    }
    auto& submit = Kit::UiNode(rt, "RateBtn", &panel, kRects.button);
    RateController* r = &rate;
    Kit::AddButton(submit, {.sprite = "ui/BtnGreen", .type = Engine::Image::Type::Sliced})
        .onClick.Add([r] { r->Rate(); });
    auto& label = Kit::UiNode(rt, "Label", &submit, kRects.buttonTxt);
    Kit::AddLabel(label, {.text = "Rate", .fontSize = 60});
}

void BuildPanel(Engine::Runtime& rt, Engine::GameObject& frame, PopupController& popup,
                const DialogPanel& def) {
    auto& panel = Kit::UiFill(rt, def.name, &frame);
    auto& pop = panel.AddComponent<CorvanePopup>();
    pop.type = def.type;
    pop.isCloseable = def.closeable;
    // UpdateUI walks this list, so a panel that is not entered here would stay inactive for good.
    popup.m_Pops.push_back(pop.SelfRef<CorvanePopup>());

    auto& ribbon = Kit::UiNode(rt, "Ribbon", &panel, kRects.ribbon);
    Kit::AddImage(ribbon, {.sprite = "ui/PanelHeader", .preserveAspect = false});
    auto& title = Kit::UiNode(rt, "TitleTxt", &ribbon, kRects.ribbonTxt);
    Kit::AddLabel(title, {.text = def.title, .fontSize = 64, .color = kTitleText});

    if (def.type == PopupType::RATE) {
        BuildStars(rt, panel, def);
    } else {
        auto& icon = Kit::UiNode(rt, "Icon", &panel, kRects.icon);
        Kit::AddImage(icon, {.sprite = def.icon});
        auto& message = Kit::UiNode(rt, "Message", &panel, kRects.message);
        Body(message, def.message, 46);
        // Two buttons share the row side by side; a single one takes the wider rectangle in the
        // middle.
        if (def.second.name) {
            AddButton(rt, panel, popup, def.first, kRects.buttonLeft);
            AddButton(rt, panel, popup, def.second, kRects.buttonRight);
        } else {
            AddButton(rt, panel, popup, def.first, kRects.button);
        }
    }
    // Panels are built hidden and UpdateUI shows the one that matches, so the kinds can overlap in
    // the same frame.
    panel.SetActive(false);
}

void BuildDialog(Engine::GameObject& root) {
    auto& rt = root.runtime();
    root.SetLayer(Engine::kUiLayer);
    root.AddComponent<Engine::Canvas>().sortingOrder = kDialogSortingOrder;
    Engine::RectOf(root);
    // Must be on the root itself: ShowDialog looks for it there and destroys the dialog when it
    // finds none.
    auto& popup = root.AddComponent<PopupController>();

    auto& backdrop = Kit::UiFill(rt, "DialogBackdrop", &root);
    // Swallows the pointer: nothing under a dialog can be played.
    Kit::AddImage(
        backdrop,
        {.color = Color(0.02f, 0.03f, 0.08f, 0.6f), .raycast = true, .preserveAspect = false});

    auto& frame = Kit::UiNode(rt, "DialogFrame", &root, kRects.frame);
    Kit::AddImage(frame, {.sprite = "ui/Panel",
                          .raycast = true,
                          .preserveAspect = false,
                          .type = Engine::Image::Type::Sliced});
    // The opening animation scales this frame and not the root, so the backdrop keeps its full
    // size meanwhile.
    popup.frame = Engine::RectOf(frame).SelfRef<Engine::RectTransform>();

    for (const auto& def : kPanels)
        BuildPanel(rt, frame, popup, def);

    // One close button serves all the kinds. It hangs on the frame rather than on a panel, so
    // switching panels does not touch it and it scales with the frame.
    auto& close = Kit::UiNode(rt, "DialogCloseBtn", &frame, kRects.closeBtn);
    PopupController* p = &popup;
    Kit::AddButton(close, {.sprite = "ui/BtnRed"}).onClick.Add([p] { p->OnClose(); });
    auto& x = Kit::UiNode(rt, "CloseIcon", &close, kRects.closeIcon);
    Kit::AddImage(x, {.sprite = "ui/IconClose"});
    popup.m_ButtonClose = close.SelfRef();
    close.SetActive(false);
}

}  // namespace

void RegisterDialogTemplate(Engine::Runtime& rt) {
    // ShowDialog calls this before each dialog, so from the second call on it must do nothing.
    if (!rt.HasTemplate(GameUtils::kDialogTemplate))
        rt.RegisterTemplate(GameUtils::kDialogTemplate, BuildDialog);
}

}  // namespace Corvane
