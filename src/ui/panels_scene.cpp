/*
 * Assembles the panels that cover a match as object trees on one canvas. Each builder creates
 * child nodes, stores references to the pieces its handler component needs, and binds button
 * clicks to that handler's methods. BuildMatchPanels runs the builders in turn: the win and lose
 * cards are handed to an EndGameUIHandler, while settings, shop, monster book and privacy go into
 * the HUD's event observer. Creation order matters throughout, because later siblings are drawn
 * over earlier ones. Sizes and offsets for the pieces built here come from one constant table.
 */
#include "ui/panels_scene.h"

#include <fmt/format.h>

#include "core/scene_kit/scene_kit.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/collection_panels_scene.h"
#include "ui/confetti_rain.h"
#include "ui/end_card.h"
#include "ui/game_play_ui_controller.h"
#include "ui/hud_scene.h"
#include "ui/monsters_book_ui.h"
#include "ui/privacy_policy_ui.h"
#include "ui/progress_bar.h"
#include "ui/setting_ui.h"
#include "ui/shop_ui.h"

namespace Ostmere {

namespace {

using Engine::Vec2;
using Kit::RectDef;

// Given to the end cards and the settings panel alike, so a change here retimes all three
// together.
constexpr float kFadeIn = 0.35f;
constexpr float kFadeOut = 0.25f;
// The reward plate and the defeat hint repeat these red, green and blue values as literals with a
// low alpha (0.12 and 0.08). A new ink colour has to be copied to both, or the tints stop matching
// the text.
constexpr Engine::Color kInk{0.17f, 0.13f, 0.25f, 1};  // dark text on the cream panels
constexpr Engine::Color kDim{0.03f, 0.05f, 0.1f, 0.55f};

// Where the panels' pieces sit, in canvas pixels.
struct PanelRects {
    // ---- the end cards ----
    // The card stands between the quest strip (its lower edge 400 from the top) and the medium
    // rectangle ad shown under it (its upper edge 530 from the bottom), its ribbon over its top.
    RectDef popup{.size = {860, 860}, .pos = {0, 30}};
    // Offsets are relative to the parent, with y growing upwards. The popup is 860 high, so its
    // top edge is at 430; the ribbon spans 402 - 78 = 324 to 402 + 78 = 480 and rises 50 above the
    // card.
    RectDef flag{.size = {740, 156}, .pos = {0, 402}};
    RectDef titleTxt{.size = {560, 100}, .pos = {0, 14}};
    RectDef waveIdTxt{.size = {600, 70}, .pos = {0, 290}};
    RectDef reward{.size = {600, 140}, .pos = {0, 160}};
    RectDef rewardPlate{.size = {520, 120}, .pos = {40, 0}};
    // Shares the coin's centre at x = -200, so the rays spread evenly around it. At 260 they are
    // twice the coin's 130 and reach beyond the 140-high reward row. Move the two rects together.
    RectDef rays{.size = {260, 260}, .pos = {-200, 0}};
    RectDef rewardCoin{.size = {130, 130}, .pos = {-200, 0}};
    RectDef rewardTxt{.size = {380, 120}, .pos = {60, 0}};
    RectDef claimx2Btn{.size = {440, 140}, .pos = {0, -198}};
    RectDef adIcon{.size = {70, 70}, .pos = {-150, 4}};
    RectDef claimx2Txt{.size = {300, 100}, .pos = {30, 4}};
    // Spans -386 to -286, which leaves 18 below the x2 button (its lower edge is at -198 - 70 =
    // -268) and 44 above the card's lower edge at -430.
    RectDef claimBtn{.size = {300, 100}, .pos = {0, -336}};
    RectDef claimTxt{.size = {260, 84}, .pos = {0, 4}};
    // ---- the defeat card's advice ----
    RectDef hint{.size = {740, 200}, .pos = {0, -4}};
    RectDef hintTitle{.size = {700, 50}, .pos = {0, 66}};
    RectDef hintLeft{.size = {340, 130}, .pos = {-180, -26}};
    RectDef hintRight{.size = {340, 130}, .pos = {180, -26}};
    RectDef hintIcon{.size = {100, 100}, .pos = {-120, 0}};
    // Overlaps the upper right corner of the tip's icon: the icon ends at x = -70 and y = 50, the
    // arrow at x = -61 and y = 55.
    RectDef hintArrow{.size = {50, 50}, .pos = {-86, 30}};
    RectDef hintText{.size = {230, 110}, .pos = {56, 0}};
    // ---- the map progress bar on the cards ----
    RectDef progressBar{.size = {640, 150}, .pos = {0, -10}};
    // Fits between the two map icons: it ends at x = 210 and the next map's icon begins at 270 -
    // 50 = 220, so 10 is left on either side. Widening it means moving the icons too, and they
    // already touch the edges of the 640-wide bar.
    RectDef track{.size = {420, 38}, .pos = {0, 10}};
    // Smaller than the track by 16 and 12, which keeps 8 of the frame visible at each end and 6
    // above and below the fill.
    RectDef trackFillArea{.size = {404, 26}};
    RectDef perTxt{.size = {200, 40}};
    RectDef currentMap{.size = {100, 100}, .pos = {-270, 10}};
    RectDef currentMapName{.size = {220, 40}, .pos = {-270, -60}};
    RectDef nextMap{.size = {100, 100}, .pos = {270, 10}};
    RectDef nextMapName{.size = {220, 40}, .pos = {270, -60}};
    // ---- the settings panel ----
    RectDef popRect{.size = {760, 760}, .pos = {0, 60}};
    RectDef header{.size = {600, 130}, .pos = {0, 330}};
    RectDef headerTxt{.size = {560, 100}};
    // A token size for the node that carries a switch's component. The visible row is its child
    // and has the real size and offset, so the row offsets below still read as offsets from the
    // middle of the settings card.
    RectDef switchHolder{.size = {1, 1}};
    // The three rows step down by 150 and are 130 high, leaving gaps of 20. The last one ends at
    // -140 - 65 = -205, and the home button starts at -285 + 65 = -220, so a fourth row would need
    // a taller card.
    RectDef soundRow{.size = {640, 130}, .pos = {0, 160}};
    RectDef musicRow{.size = {640, 130}, .pos = {0, 10}};
    RectDef vibrateRow{.size = {640, 130}, .pos = {0, -140}};
    RectDef switchIcon{.size = {100, 100}, .pos = {-250, 0}};
    RectDef switchCaption{.size = {260, 80}, .pos = {-70, 0}};
    RectDef switchTrack{.size = {180, 84}, .pos = {200, 0}};
    // Rests at the right end of the track, in keeping with the \"on\" sprite BuildSwitch starts
    // with. Its right edge is at 46 + 35 = 81 of the track's 90, a margin of 9; the mirrored place
    // would be x = -46.
    RectDef switchKnob{.size = {70, 70}, .pos = {46, 0}};
    // Reaches 5 past the card's top and right edges and covers the last 25 of the header's width.
    // It is created after the header, so it is drawn on top of it.
    RectDef closeBtn{.size = {110, 110}, .pos = {330, 330}};
    RectDef closeIcon{.size = {64, 64}};
    RectDef homeBtn{.size = {340, 130}, .pos = {0, -285}};
    RectDef homeIcon{.size = {76, 76}, .pos = {-100, 6}};
    RectDef homeTxt{.size = {200, 80}, .pos = {40, 6}};
};
constexpr PanelRects kRects;

// A panel object covering the screen: a dimmed backdrop that swallows the pointer, so the
// paused battle recedes behind the panel.
Engine::GameObject& PanelRoot(Engine::Runtime& rt, const std::string& name,
                              Engine::GameObject& canvas) {
    auto& root = Kit::UiFill(rt, name, &canvas);
    // Aspect is not preserved, so the dim colour stretches over the whole screen whatever its
    // shape.
    Kit::AddImage(root, {.color = kDim, .raycast = true, .preserveAspect = false});
    root.AddComponent<Engine::CanvasGroup>();
    return root;
}

// Builds the map progress bar with its slider at the centre and a map icon and name at each end.
// The percentage starts at \"0%\", and the map icons and names get no sprite or text here; the
// ProgressBar component receives references to them all.
ProgressBar& BuildProgressBar(Engine::Runtime& rt, Engine::GameObject& parent) {
    auto& obj = Kit::UiNode(rt, "ProgressBar", &parent, kRects.progressBar);
    auto& bar = obj.AddComponent<ProgressBar>();
    auto& track = Kit::UiNode(rt, "Track", &obj, kRects.track);
    Kit::AddImage(track, {.sprite = "ui/BarFrame", .preserveAspect = false});
    auto& slider = track.AddComponent<Engine::Slider>();
    // The slider only displays progress; without this the player could drag it.
    slider.interactable = false;
    auto& area = Kit::UiNode(rt, "FillArea", &track, kRects.trackFillArea);
    auto& fill = Kit::UiNode(rt, "Fill", &area, {});
    Kit::AddImage(fill, {.sprite = "ui/BarFillBlue", .preserveAspect = false});
    // A plain pointer, unlike the references stored in the ProgressBar, so the fill node has to
    // live as long as the slider. It sits below the slider's own object in the tree.
    slider.fillRect = &Engine::RectOf(fill);
    bar.progressBar = slider.SelfRef<Engine::Slider>();
    // Created after the fill area, so the percentage stays readable on top of the fill.
    auto& per = Kit::UiNode(rt, "PerTxt", &track, kRects.perTxt);
    bar.per = Kit::AddLabel(per, {.text = "0%", .fontSize = 30}).SelfRef<Engine::Text>();

    // Makes one end of the bar and writes the new references straight into the ProgressBar fields
    // passed as img and label. The name's node is a sibling of the icon, not its child, so its
    // rect is measured from the bar's centre.
    auto map = [&rt, &obj](const char* name, const RectDef& iconRect, const RectDef& nameRect,
                           Engine::Ref<Engine::Image>& img, Engine::Ref<Engine::Text>& label) {
        auto& icon = Kit::UiNode(rt, name, &obj, iconRect);
        img = Kit::AddImage(icon, {.preserveAspect = false}).SelfRef<Engine::Image>();
        auto& text = Kit::UiNode(rt, std::string(name) + "Name", &obj, nameRect);
        label = Kit::AddLabel(text, {.fontSize = 28}).SelfRef<Engine::Text>();
    };
    map("CurrentMap", kRects.currentMap, kRects.currentMapName, bar.currentMap, bar.currentMapName);
    map("NextMap", kRects.nextMap, kRects.nextMapName, bar.nextMap, bar.nextMapName);
    return bar;
}

// What differs between the win and lose cards; everything else in BuildCard is common to both.
struct CardLook {
    std::string title;
    const char* ribbon;
    Engine::Color titleOutline;
    bool rays = false;  // light rays behind the reward's coin
};

// Builds the parts both end cards share and fills in the handler's references to them. Card can be
// any component with the fields and the Claim and Claimx2 methods used below. It must have a rays
// field even if its look has no rays, since look.rays is tested at run time and the branch is
// compiled for every Card.
template <class Card>
Card& BuildCard(Engine::Runtime& rt, Engine::GameObject& canvas, const std::string& name,
                const CardLook& look) {
    auto& root = PanelRoot(rt, name, canvas);
    auto& card = root.AddComponent<Card>();
    card.fadeInDur = kFadeIn;
    card.fadeOutDur = kFadeOut;

    auto& popup = Kit::UiNode(rt, "Popup", &root, kRects.popup);
    Kit::AddImage(popup, {.sprite = "ui/Panel", .preserveAspect = false});
    card.popup = Engine::RectOf(popup).SelfRef<Engine::RectTransform>();

    auto& flag = Kit::UiNode(rt, "Flag", &popup, kRects.flag);
    Kit::AddImage(flag, {.sprite = look.ribbon, .preserveAspect = false});
    card.flag = Engine::RectOf(flag).SelfRef<Engine::RectTransform>();
    auto& titleObj = Kit::UiNode(rt, "TitleTxt", &flag, kRects.titleTxt);
    card.titleTxt = Kit::AddLabel(titleObj, {.text = look.title,
                                             .fontSize = 76,
                                             .outlineWidth = 5,
                                             .outlineColor = look.titleOutline})
                        .template SelfRef<Engine::Text>();

    auto& wave = Kit::UiNode(rt, "WaveIdTxt", &popup, kRects.waveIdTxt);
    card.waveIdTxt =
        Kit::AddLabel(wave, {.text = "Wave 1", .fontSize = 54, .color = kInk, .outlineWidth = 0})
            .template SelfRef<Engine::Text>();

    auto& rewardRow = Kit::UiNode(rt, "Reward", &popup, kRects.reward);
    auto& plate = Kit::UiNode(rt, "RewardPlate", &rewardRow, kRects.rewardPlate);
    Kit::AddImage(plate,
                  {.color = Engine::Color(0.17f, 0.13f, 0.25f, 0.12f), .preserveAspect = false})
        .cornerRadius = 60;
    // Must come before the coin, or the rays would be drawn over it. Without rays, card.rays keeps
    // its default value.
    if (look.rays) {
        auto& rays = Kit::UiNode(rt, "RewardRays", &rewardRow, kRects.rays);
        Kit::AddImage(rays, {.sprite = "ui/LightRays", .color = Engine::Color(1, 1, 1, 0.8f)});
        card.rays = Engine::RectOf(rays).SelfRef<Engine::RectTransform>();
    }
    auto& coin = Kit::UiNode(rt, "RewardCoin", &rewardRow, kRects.rewardCoin);
    Kit::AddImage(coin, {.sprite = "ui/IconCoin"});
    auto& reward = Kit::UiNode(rt, "RewardTxt", &rewardRow, kRects.rewardTxt);
    card.rewardTxt = Kit::AddLabel(reward, {.text = "0",
                                            .fontSize = 96,
                                            .color = Engine::Color(1, 0.85f, 0.25f, 1),
                                            .outlineWidth = 5})
                         .template SelfRef<Engine::Text>();

    // The click handlers capture this bare pointer, not a counted or checked reference, so the
    // card component must stay at the same address for as long as its buttons can be clicked.
    // Capturing the local reference itself by reference would tie them to this call's scope.
    Card* self = &card;
    auto& x2 = Kit::UiNode(rt, "Claimx2Btn", &popup, kRects.claimx2Btn);
    Kit::AddButton(x2, {.sprite = "ui/BtnGreen"}).onClick.Add([self] { self->Claimx2(); });
    auto& ad = Kit::UiNode(rt, "AdIcon", &x2, kRects.adIcon);
    Kit::AddImage(ad, {.sprite = "ui/IconAd"});
    auto& x2Txt = Kit::UiNode(rt, "Claimx2Txt", &x2, kRects.claimx2Txt);
    Kit::AddLabel(x2Txt, {.text = "Claim x2", .fontSize = 56});
    card.claimx2Btn = Engine::RectOf(x2).SelfRef<Engine::RectTransform>();

    auto& claim = Kit::UiNode(rt, "ClaimBtn", &popup, kRects.claimBtn);
    Kit::AddButton(claim, {.sprite = "ui/BtnYellow"}).onClick.Add([self] { self->Claim(); });
    auto& claimTxt = Kit::UiNode(rt, "ClaimTxt", &claim, kRects.claimTxt);
    Kit::AddLabel(claimTxt, {.text = "Claim", .fontSize = 46});
    card.claimBtn = Engine::RectOf(claim).SelfRef<Engine::RectTransform>();
    return card;
}

// What a beaten player can do before the wave comes again.
void BuildDefeatHint(Engine::Runtime& rt, Engine::GameObject& popup) {
    // The hint spans -104 to 96 on the card, the band where the win card has its progress bar (-85
    // to 65). A card that needs both would have to be laid out anew.
    auto& hint = Kit::UiNode(rt, "Hint", &popup, kRects.hint);
    Kit::AddImage(hint,
                  {.color = Engine::Color(0.17f, 0.13f, 0.25f, 0.08f), .preserveAspect = false})
        .cornerRadius = 36;
    Kit::AddLabel(Kit::UiNode(rt, "HintTitle", &hint, kRects.hintTitle),
                  {.text = "Get stronger and try again!",
                   .fontSize = 36,
                   .color = Engine::Color(0.62f, 0.2f, 0.2f, 1),
                   .outlineWidth = 0});
    // Makes one tip, an icon with text to its right. The rows share the inner rects, so only the
    // row's own rect tells left from right: at 340 wide and centred on -180 and 180 they leave a
    // gap of 20.
    auto tip = [&rt, &hint](const char* name, const RectDef& rect, const char* icon, bool arrow,
                            const char* text) {
        auto& row = Kit::UiNode(rt, name, &hint, rect);
        Kit::AddImage(Kit::UiNode(rt, "Icon", &row, kRects.hintIcon), {.sprite = icon});
        if (arrow)
            Kit::AddImage(Kit::UiNode(rt, "Arrow", &row, kRects.hintArrow),
                          {.sprite = "ui/IconArrowUp"});
        Kit::AddLabel(Kit::UiNode(rt, "Text", &row, kRects.hintText),
                      {.text = text,
                       .fontSize = 32,
                       .color = kInk,
                       .alignment = Engine::TextAnchor::MiddleLeft,
                       .outlineWidth = 0})
            .wrap = true;
    };
    tip("HintBase", kRects.hintLeft, "ui/IconBase", true, "Upgrade\nthe base");
    tip("HintMerge", kRects.hintRight, "Tower_Lv3", false, "Merge stronger\nturrets");
}

// Builds a switch's visible row under parent and connects it to toggle, a component the caller has
// already added. Taking the base class lets one function serve sound, music and vibration. The
// same toggle is returned for convenience.
SettingToggleController& BuildSwitch(Engine::Runtime& rt, Engine::GameObject& parent,
                                     SettingToggleController& toggle, const char* name,
                                     const RectDef& rowRect, const char* iconSprite,
                                     const char* caption) {
    auto& row = Kit::UiNode(rt, name, &parent, rowRect);
    auto& icon = Kit::UiNode(rt, "Icon", &row, kRects.switchIcon);
    Kit::AddImage(icon, {.sprite = iconSprite});
    auto& text = Kit::UiNode(rt, "Caption", &row, kRects.switchCaption);
    Kit::AddLabel(text,
                  {.text = caption, .fontSize = 48, .alignment = Engine::TextAnchor::MiddleLeft});
    auto& track = Kit::UiNode(rt, std::string(name) + "Toggle", &row, kRects.switchTrack);
    auto& button = Kit::AddButton(track, {.sprite = "ui/ToggleTrackOn"});
    // AddButton returns the button, so the image has to be fetched from the track. This must
    // follow AddButton, as the pointer is used at once and needs the Image to be there.
    toggle.toggleImg = track.GetComponent<Engine::Image>()->SelfRef<Engine::Image>();
    auto& knob = Kit::UiNode(rt, "Handle", &track, kRects.switchKnob);
    Kit::AddImage(knob, {.sprite = "ui/ToggleKnob"});
    toggle.handleRect = Engine::RectOf(knob).SelfRef<Engine::RectTransform>();
    SettingToggleController* t = &toggle;
    button.onClick.Add([t] { t->OnClick(); });
    return toggle;
}

}  // namespace

// Builds the settings panel and returns its handler, with the panel inactive. Without homeButton
// the card keeps its size and the rows their places, so the strip below the vibration row is
// simply left empty.
SettingUIHandler& BuildSettingsPanel(Engine::Runtime& rt, Engine::GameObject& canvas,
                                     bool homeButton) {
    auto& root = PanelRoot(rt, "SettingUIHandler", canvas);
    auto& panel = root.AddComponent<SettingUIHandler>();
    panel.fadeInDur = kFadeIn;
    panel.fadeOutDur = kFadeOut;
    auto& card = Kit::UiNode(rt, "PopRect", &root, kRects.popRect);
    Kit::AddImage(card, {.sprite = "ui/Panel", .preserveAspect = false});
    panel.popRect = Engine::RectOf(card).SelfRef<Engine::RectTransform>();
    auto& header = Kit::UiNode(rt, "Header", &card, kRects.header);
    Kit::AddImage(header, {.sprite = "ui/PanelHeader", .preserveAspect = false});
    auto& title = Kit::UiNode(rt, "TitleTxt", &header, kRects.headerTxt);
    Kit::AddLabel(title, {.text = "Settings", .fontSize = 64});

    // Each switch is a component on its own row, so it starts with the panel.
    auto& soundRow = Kit::UiNode(rt, "SoundRow", &card, kRects.switchHolder);
    // The component goes on the holder node, while its track and knob are made two levels further
    // down, inside the row that BuildSwitch adds. The other two switches follow the same pattern.
    BuildSwitch(rt, soundRow, soundRow.AddComponent<SoundController>(), "Sound", kRects.soundRow,
                "ui/IconSound", "Sound");
    auto& musicRow = Kit::UiNode(rt, "MusicRow", &card, kRects.switchHolder);
    BuildSwitch(rt, musicRow, musicRow.AddComponent<MusicController>(), "Music", kRects.musicRow,
                "ui/IconMusic", "Music");
    auto& vibRow = Kit::UiNode(rt, "VibrateRow", &card, kRects.switchHolder);
    BuildSwitch(rt, vibRow, vibRow.AddComponent<VibrateController>(), "Vibrate", kRects.vibrateRow,
                "ui/IconVibration", "Vibration");

    auto& close = Kit::UiNode(rt, "CloseBtn", &card, kRects.closeBtn);
    SettingUIHandler* self = &panel;
    Kit::AddButton(close, {.sprite = "ui/BtnRed"}).onClick.Add([self] { self->CloseBtn(); });
    auto& x = Kit::UiNode(rt, "CloseIcon", &close, kRects.closeIcon);
    Kit::AddImage(x, {.sprite = "ui/IconClose"});

    if (homeButton) {
        auto& home = Kit::UiNode(rt, "HomeBtn", &card, kRects.homeBtn);
        Kit::AddButton(home, {.sprite = "ui/BtnBlue", .type = Engine::Image::Type::Sliced})
            .onClick.Add([self] { self->HomeBtn(); });
        Kit::AddImage(Kit::UiNode(rt, "HomeIcon", &home, kRects.homeIcon),
                      {.sprite = "ui/IconHome"});
        auto& label = Kit::UiNode(rt, "HomeTxt", &home, kRects.homeTxt);
        Kit::AddLabel(label, {.text = "Home", .fontSize = 56});
    }
    // Done last, once all children and components are in place. The panel stays hidden until
    // something activates its root.
    root.SetActive(false);
    return panel;
}

// Creates the panel canvas and everything on it, then fills the panel slots of hud.eventObserver.
// Each call makes a new canvas and overwrites those slots, so it is meant to run once for a HUD.
void BuildMatchPanels(Engine::Runtime& rt, GamePlayUIController& hud) {
    auto& canvas = rt.CreateObject("PanelCanvas");
    auto& c = canvas.AddComponent<Engine::Canvas>();
    c.sortingOrder = HudLayout::kPanelSortingOrder;
    Engine::RectOf(canvas);

    auto& win = BuildCard<GameWinUIHandler>(rt, canvas, "GameWinUIHandler",
                                            {.title = "VICTORY",
                                             .ribbon = "ui/RibbonWin",
                                             .titleOutline = Engine::Color::FromRgb(0x8f4a12),
                                             .rays = true});
    // win.popup is set inside BuildCard, so the bar can only be attached after that call. As a
    // child of the popup it moves with the card.
    win.progressBar = BuildProgressBar(rt, win.popup->gameObject()).SelfRef<ProgressBar>();
    // The last children of the card's backdrop, so the paper flies in front of the card.
    for (int i = 0; i < 3; ++i) {
        // Parented to the card's root and not to its popup, so moving or scaling the popup leaves
        // the confetti alone. The nodes are named Confetti0 to Confetti2.
        auto& confetti = Kit::UiNode(rt, fmt::format("Confetti{}", i), &win.gameObject(), {});
        confetti.AddComponent<ConfettiRain>();
        win.confetties.push_back(confetti.SelfRef());
    }
    win.canvasRect = Engine::RectOf(canvas).SelfRef<Engine::RectTransform>();
    auto& lose = BuildCard<GameLoseUIHandler>(rt, canvas, "GameLoseUIHandler",
                                              {.title = "DEFEAT",
                                               .ribbon = "ui/RibbonLose",
                                               .titleOutline = Engine::Color::FromRgb(0x2b3348)});
    BuildDefeatHint(rt, lose.popup->gameObject());

    // Lives on an object of its own beside the two cards, so deactivating either card does not
    // deactivate the component that refers to both.
    auto& opener = rt.CreateObject("EndGameUIHandler", &canvas);
    auto& end = opener.AddComponent<EndGameUIHandler>();
    end.gameWinUIHandler = win.SelfRef<GameWinUIHandler>();
    end.gameLoseUIHandler = lose.SelfRef<GameLoseUIHandler>();

    // The slots hold references to the common UiHandler base, so the observer needs no knowledge
    // of the concrete panels. These statements also fix the stacking: settings, shop and book are
    // drawn over the end cards, each above the one before.
    hud.eventObserver.settingUIHandler = BuildSettingsPanel(rt, canvas, true).SelfRef<UiHandler>();
    hud.eventObserver.shopUIHandler = BuildShopPanel(rt, canvas).SelfRef<UiHandler>();
    hud.eventObserver.monstersBookUIHandler =
        BuildMonsterBookPanel(rt, canvas).SelfRef<UiHandler>();
    // Last, so it covers everything else on the very first start.
    hud.eventObserver.privacyPolicyUIHandler = BuildPrivacyPanel(rt, canvas).SelfRef<UiHandler>();
}

}  // namespace Ostmere
