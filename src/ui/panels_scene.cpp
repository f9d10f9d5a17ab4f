#include "ui/panels_scene.h"

#include <fmt/format.h>

#include "core/scene_kit/scene_kit.h"
#include "engine/core/runtime.h"
#include "engine/render/particles.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/collection_panels_scene.h"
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

constexpr float kFadeIn = 0.35f;
constexpr float kFadeOut = 0.25f;

// Where the panels' pieces sit, in canvas pixels.
struct PanelRects {
    // ---- the end cards ----
    RectDef popup{.size = {860, 980}, .pos = {0, 40}};
    RectDef flag{.size = {760, 170}, .pos = {0, 470}};
    RectDef titleTxt{.size = {700, 120}, .pos = {0, 8}};
    RectDef waveIdTxt{.size = {600, 80}, .pos = {0, 320}};
    RectDef reward{.size = {560, 140}, .pos = {0, 150}};
    RectDef rewardCoin{.size = {110, 110}, .pos = {-170, 0}};
    RectDef rewardTxt{.size = {340, 120}, .pos = {60, 0}};
    RectDef claimx2Btn{.size = {440, 150}, .pos = {0, -250}};
    RectDef adIcon{.size = {70, 70}, .pos = {-150, 0}};
    RectDef claimx2Txt{.size = {300, 100}, .pos = {30, 0}};
    RectDef claimBtn{.size = {300, 110}, .pos = {0, -400}};
    RectDef claimTxt{.size = {260, 90}};
    // ---- the map progress bar on the cards ----
    RectDef progressBar{.size = {640, 150}, .pos = {0, -60}};
    RectDef track{.size = {420, 38}, .pos = {0, 10}};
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
    RectDef switchHolder{.size = {1, 1}};
    RectDef soundRow{.size = {640, 130}, .pos = {0, 160}};
    RectDef musicRow{.size = {640, 130}, .pos = {0, 10}};
    RectDef vibrateRow{.size = {640, 130}, .pos = {0, -140}};
    RectDef switchIcon{.size = {100, 100}, .pos = {-250, 0}};
    RectDef switchCaption{.size = {260, 80}, .pos = {-70, 0}};
    RectDef switchTrack{.size = {180, 84}, .pos = {200, 0}};
    RectDef switchKnob{.size = {70, 70}, .pos = {46, 0}};
    RectDef closeBtn{.size = {110, 110}, .pos = {330, 330}};
    RectDef closeIcon{.size = {64, 64}};
    RectDef homeBtn{.size = {340, 130}, .pos = {0, -285}};
    RectDef homeIcon{.size = {76, 76}, .pos = {-100, 6}};
    RectDef homeTxt{.size = {200, 80}, .pos = {40, 6}};
};
constexpr PanelRects kRects;

// A panel object covering the screen: a dimmed backdrop that swallows the pointer.
Engine::GameObject& PanelRoot(Engine::Runtime& rt, const std::string& name,
                              Engine::GameObject& canvas) {
    auto& root = Kit::UiFill(rt, name, &canvas);
    Kit::AddImage(root, {.color = Engine::Color(0.03f, 0.05f, 0.1f, 0.0f),
                         .raycast = true,
                         .preserveAspect = false});
    root.AddComponent<Engine::CanvasGroup>();
    return root;
}

ProgressBar& BuildProgressBar(Engine::Runtime& rt, Engine::GameObject& parent) {
    auto& obj = Kit::UiNode(rt, "ProgressBar", &parent, kRects.progressBar);
    auto& bar = obj.AddComponent<ProgressBar>();
    auto& track = Kit::UiNode(rt, "Track", &obj, kRects.track);
    Kit::AddImage(track, {.sprite = "ui/BarFrame", .preserveAspect = false});
    auto& slider = track.AddComponent<Engine::Slider>();
    slider.interactable = false;
    auto& area = Kit::UiNode(rt, "FillArea", &track, kRects.trackFillArea);
    auto& fill = Kit::UiNode(rt, "Fill", &area, {});
    Kit::AddImage(fill, {.sprite = "ui/BarFillBlue", .preserveAspect = false});
    slider.fillRect = &Engine::RectOf(fill);
    bar.progressBar = slider.SelfRef<Engine::Slider>();
    auto& per = Kit::UiNode(rt, "PerTxt", &track, kRects.perTxt);
    bar.per = Kit::AddLabel(per, {.text = "0%", .fontSize = 30}).SelfRef<Engine::Text>();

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

template <class Card>
Card& BuildCard(Engine::Runtime& rt, Engine::GameObject& canvas, const std::string& name,
                const std::string& title, Engine::Color titleColor) {
    auto& root = PanelRoot(rt, name, canvas);
    auto& card = root.AddComponent<Card>();
    card.fadeInDur = kFadeIn;
    card.fadeOutDur = kFadeOut;

    auto& popup = Kit::UiNode(rt, "Popup", &root, kRects.popup);
    Kit::AddImage(popup, {.sprite = "ui/Card", .preserveAspect = false});
    card.popup = Engine::RectOf(popup).SelfRef<Engine::RectTransform>();

    auto& flag = Kit::UiNode(rt, "Flag", &popup, kRects.flag);
    Kit::AddImage(flag, {.sprite = "ui/Banner", .preserveAspect = false});
    card.flag = Engine::RectOf(flag).SelfRef<Engine::RectTransform>();
    auto& titleObj = Kit::UiNode(rt, "TitleTxt", &flag, kRects.titleTxt);
    Kit::AddLabel(titleObj, {.text = title, .fontSize = 76, .color = titleColor});

    auto& wave = Kit::UiNode(rt, "WaveIdTxt", &popup, kRects.waveIdTxt);
    card.waveIdTxt =
        Kit::AddLabel(wave, {.text = "Wave 1", .fontSize = 60}).template SelfRef<Engine::Text>();

    auto& rewardRow = Kit::UiNode(rt, "Reward", &popup, kRects.reward);
    auto& coin = Kit::UiNode(rt, "RewardCoin", &rewardRow, kRects.rewardCoin);
    Kit::AddImage(coin, {.sprite = "ui/IconCoin"});
    auto& reward = Kit::UiNode(rt, "RewardTxt", &rewardRow, kRects.rewardTxt);
    card.rewardTxt =
        Kit::AddLabel(reward,
                      {.text = "0", .fontSize = 90, .color = Engine::Color(1, 0.85f, 0.25f, 1)})
            .template SelfRef<Engine::Text>();

    card.progressBar = BuildProgressBar(rt, popup).template SelfRef<ProgressBar>();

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
    Kit::AddLabel(claimTxt, {.text = "Claim", .fontSize = 48});
    card.claimBtn = Engine::RectOf(claim).SelfRef<Engine::RectTransform>();
    return card;
}

// Confetti bursts for the win card: world effects, placed over the card's upper half.
std::vector<Engine::Ref<Engine::GameObject>> BuildConfetti(Engine::Runtime& rt) {
    std::vector<Engine::Ref<Engine::GameObject>> out;
    const Engine::Color tints[3][2] = {{{1, 0.3f, 0.4f, 1}, {1, 0.85f, 0.2f, 1}},
                                       {{0.3f, 0.7f, 1, 1}, {0.5f, 1, 0.5f, 1}},
                                       {{1, 0.6f, 0.2f, 1}, {0.8f, 0.4f, 1, 1}}};
    for (int i = 0; i < 3; ++i) {
        auto& obj = rt.CreateObject(fmt::format("Confetti{}", i));
        auto& p = obj.AddComponent<Engine::ParticleSystem>();
        p.sprite = i == 1 ? "fx/ConfettiStrip" : "fx/Confetti";
        p.playOnAwake = false;
        p.unscaledTime = true;  // the battle is paused under the card
        p.maxParticles = 60;
        p.bursts = {{0, 45}};
        p.duration = 0.2f;
        p.lifetimeMin = 1.4f;
        p.lifetimeMax = 2.2f;
        p.speedMin = 3;
        p.speedMax = 7;
        p.angle = 90;
        p.spread = 120;
        p.gravity = {0, -6};
        p.drag = 0.8f;
        p.sizeMin = 0.12f;
        p.sizeMax = 0.22f;
        p.angularVelocityMin = -360;
        p.angularVelocityMax = 360;
        p.startColorA = tints[i][0];
        p.startColorB = tints[i][1];
        p.sortingOrder = 200;
        out.push_back(obj.SelfRef());
    }
    return out;
}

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
    toggle.toggleImg = track.GetComponent<Engine::Image>()->SelfRef<Engine::Image>();
    auto& knob = Kit::UiNode(rt, "Handle", &track, kRects.switchKnob);
    Kit::AddImage(knob, {.sprite = "ui/ToggleKnob"});
    toggle.handleRect = Engine::RectOf(knob).SelfRef<Engine::RectTransform>();
    SettingToggleController* t = &toggle;
    button.onClick.Add([t] { t->OnClick(); });
    return toggle;
}

}  // namespace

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
    root.SetActive(false);
    return panel;
}

void BuildMatchPanels(Engine::Runtime& rt, GamePlayUIController& hud) {
    auto& canvas = rt.CreateObject("PanelCanvas");
    auto& c = canvas.AddComponent<Engine::Canvas>();
    c.sortingOrder = HudLayout::kPanelSortingOrder;
    Engine::RectOf(canvas);

    auto& win = BuildCard<GameWinUIHandler>(rt, canvas, "GameWinUIHandler", "VICTORY",
                                            Engine::Color(1, 0.95f, 0.6f, 1));
    win.confetties = BuildConfetti(rt);
    win.canvasRect = Engine::RectOf(canvas).SelfRef<Engine::RectTransform>();
    auto& lose = BuildCard<GameLoseUIHandler>(rt, canvas, "GameLoseUIHandler", "DEFEAT",
                                              Engine::Color(1, 0.6f, 0.55f, 1));

    auto& opener = rt.CreateObject("EndGameUIHandler", &canvas);
    auto& end = opener.AddComponent<EndGameUIHandler>();
    end.gameWinUIHandler = win.SelfRef<GameWinUIHandler>();
    end.gameLoseUIHandler = lose.SelfRef<GameLoseUIHandler>();

    hud.eventObserver.settingUIHandler = BuildSettingsPanel(rt, canvas, true).SelfRef<UiHandler>();
    hud.eventObserver.shopUIHandler = BuildShopPanel(rt, canvas).SelfRef<UiHandler>();
    hud.eventObserver.monstersBookUIHandler =
        BuildMonsterBookPanel(rt, canvas).SelfRef<UiHandler>();
    // Last, so it covers everything else on the very first start.
    hud.eventObserver.privacyPolicyUIHandler = BuildPrivacyPanel(rt, canvas).SelfRef<UiHandler>();
}

}  // namespace Ostmere
