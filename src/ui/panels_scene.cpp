#include "ui/panels_scene.h"

#include <fmt/format.h>

#include "engine/core/runtime.h"
#include "engine/render/particles.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/end_card.h"
#include "ui/game_play_ui_controller.h"
#include "ui/hud_scene.h"
#include "ui/progress_bar.h"
#include "ui/setting_ui.h"
#include "ui/ui_build.h"

namespace Ostmere {

namespace {

using Engine::Vec2;
using namespace UiBuild;

constexpr float kFadeIn = 0.35f;
constexpr float kFadeOut = 0.25f;

// A panel object covering the screen: a dimmed backdrop that swallows the pointer.
Engine::GameObject& PanelRoot(Engine::Runtime& rt, const std::string& name,
                              Engine::GameObject& canvas) {
    auto& root = Fill(rt, name, &canvas);
    auto& dim = Picture(root, "", true);
    dim.color = Engine::Color(0.03f, 0.05f, 0.1f, 0.0f);
    root.AddComponent<Engine::CanvasGroup>();
    return root;
}

ProgressBar& BuildProgressBar(Engine::Runtime& rt, Engine::GameObject& parent) {
    auto& obj = Node(rt, "ProgressBar", &parent, {640, 150}, {0, -60});
    auto& bar = obj.AddComponent<ProgressBar>();
    auto& track = Node(rt, "Track", &obj, {420, 38}, {0, 10});
    Picture(track, "ui/BarFrame").preserveAspect = false;
    auto& slider = track.AddComponent<Engine::Slider>();
    slider.interactable = false;
    auto& area = Node(rt, "FillArea", &track, {404, 26}, {});
    auto& fill = Node(rt, "Fill", &area, {0, 0}, {});
    Picture(fill, "ui/BarFillBlue").preserveAspect = false;
    slider.fillRect = &Engine::RectOf(fill);
    bar.progressBar = slider.SelfRef<Engine::Slider>();
    auto& per = Node(rt, "PerTxt", &track, {200, 40}, {});
    bar.per = Label(per, "0%", 30).SelfRef<Engine::Text>();

    auto map = [&rt, &obj](const char* name, float x, Engine::Ref<Engine::Image>& img,
                           Engine::Ref<Engine::Text>& label) {
        auto& icon = Node(rt, name, &obj, {100, 100}, {x, 10});
        img = Picture(icon, "").SelfRef<Engine::Image>();
        auto& text = Node(rt, std::string(name) + "Name", &obj, {220, 40}, {x, -60});
        label = Label(text, "", 28).SelfRef<Engine::Text>();
    };
    map("CurrentMap", -270, bar.currentMap, bar.currentMapName);
    map("NextMap", 270, bar.nextMap, bar.nextMapName);
    return bar;
}

template <class Card>
Card& BuildCard(Engine::Runtime& rt, Engine::GameObject& canvas, const std::string& name,
                const std::string& title, Engine::Color titleColor) {
    auto& root = PanelRoot(rt, name, canvas);
    auto& card = root.AddComponent<Card>();
    card.fadeInDur = kFadeIn;
    card.fadeOutDur = kFadeOut;

    auto& popup = Node(rt, "Popup", &root, {860, 980}, {0, 40});
    Picture(popup, "ui/Card").preserveAspect = false;
    card.popup = Engine::RectOf(popup).SelfRef<Engine::RectTransform>();

    auto& flag = Node(rt, "Flag", &popup, {760, 170}, {0, 470});
    Picture(flag, "ui/Banner").preserveAspect = false;
    card.flag = Engine::RectOf(flag).SelfRef<Engine::RectTransform>();
    auto& titleObj = Node(rt, "TitleTxt", &flag, {700, 120}, {0, 8});
    Label(titleObj, title, 76, titleColor);

    auto& wave = Node(rt, "WaveIdTxt", &popup, {600, 80}, {0, 320});
    card.waveIdTxt = Label(wave, "Wave 1", 60).SelfRef<Engine::Text>();

    auto& rewardRow = Node(rt, "Reward", &popup, {560, 140}, {0, 150});
    auto& coin = Node(rt, "RewardCoin", &rewardRow, {110, 110}, {-170, 0});
    Picture(coin, "ui/IconCoin");
    auto& reward = Node(rt, "RewardTxt", &rewardRow, {340, 120}, {60, 0});
    card.rewardTxt =
        Label(reward, "0", 90, Engine::Color(1, 0.85f, 0.25f, 1)).template SelfRef<Engine::Text>();

    card.progressBar = BuildProgressBar(rt, popup).template SelfRef<ProgressBar>();

    Card* self = &card;
    auto& x2 = Node(rt, "Claimx2Btn", &popup, {440, 150}, {0, -250});
    PressImage(x2, "ui/BtnGreen").onClick.Add([self] { self->Claimx2(); });
    auto& ad = Node(rt, "AdIcon", &x2, {70, 70}, {-150, 0});
    Picture(ad, "ui/IconAd");
    auto& x2Txt = Node(rt, "Claimx2Txt", &x2, {300, 100}, {30, 0});
    Label(x2Txt, "Claim x2", 56);
    card.claimx2Btn = Engine::RectOf(x2).SelfRef<Engine::RectTransform>();

    auto& claim = Node(rt, "ClaimBtn", &popup, {300, 110}, {0, -400});
    PressImage(claim, "ui/BtnYellow").onClick.Add([self] { self->Claim(); });
    auto& claimTxt = Node(rt, "ClaimTxt", &claim, {260, 90}, {});
    Label(claimTxt, "Claim", 48);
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
                                     SettingToggleController& toggle, const char* name, float y,
                                     const char* iconSprite, const char* caption) {
    auto& row = Node(rt, name, &parent, {640, 130}, {0, y});
    auto& icon = Node(rt, "Icon", &row, {100, 100}, {-250, 0});
    Picture(icon, iconSprite);
    auto& text = Node(rt, "Caption", &row, {260, 80}, {-70, 0});
    Label(text, caption, 48).alignment = Engine::TextAnchor::MiddleLeft;
    auto& track = Node(rt, std::string(name) + "Toggle", &row, {180, 84}, {200, 0});
    auto& button = PressImage(track, "ui/ToggleTrackOn");
    toggle.toggleImg = track.GetComponent<Engine::Image>()->SelfRef<Engine::Image>();
    auto& knob = Node(rt, "Handle", &track, {70, 70}, {46, 0});
    Picture(knob, "ui/ToggleKnob");
    toggle.handleRect = Engine::RectOf(knob).SelfRef<Engine::RectTransform>();
    SettingToggleController* t = &toggle;
    button.onClick.Add([t] { t->OnClick(); });
    return toggle;
}

SettingUIHandler& BuildSettings(Engine::Runtime& rt, Engine::GameObject& canvas) {
    auto& root = PanelRoot(rt, "SettingUIHandler", canvas);
    auto& panel = root.AddComponent<SettingUIHandler>();
    panel.fadeInDur = kFadeIn;
    panel.fadeOutDur = kFadeOut;
    auto& card = Node(rt, "PopRect", &root, {760, 760}, {0, 60});
    Picture(card, "ui/Panel").preserveAspect = false;
    panel.popRect = Engine::RectOf(card).SelfRef<Engine::RectTransform>();
    auto& header = Node(rt, "Header", &card, {600, 130}, {0, 330});
    Picture(header, "ui/PanelHeader").preserveAspect = false;
    auto& title = Node(rt, "TitleTxt", &header, {560, 100}, {});
    Label(title, "Settings", 64);

    // Each switch is a component on its own row, so it starts with the panel.
    auto& soundRow = Node(rt, "SoundRow", &card, {1, 1}, {});
    BuildSwitch(rt, soundRow, soundRow.AddComponent<SoundController>(), "Sound", 160,
                "ui/IconSound", "Sound");
    auto& musicRow = Node(rt, "MusicRow", &card, {1, 1}, {});
    BuildSwitch(rt, musicRow, musicRow.AddComponent<MusicController>(), "Music", 10, "ui/IconMusic",
                "Music");
    auto& vibRow = Node(rt, "VibrateRow", &card, {1, 1}, {});
    BuildSwitch(rt, vibRow, vibRow.AddComponent<VibrateController>(), "Vibrate", -140,
                "ui/IconVibration", "Vibration");

    auto& close = Node(rt, "CloseBtn", &card, {110, 110}, {330, 330});
    SettingUIHandler* self = &panel;
    PressImage(close, "ui/BtnRed").onClick.Add([self] { self->CloseBtn(); });
    auto& x = Node(rt, "CloseIcon", &close, {64, 64}, {});
    Picture(x, "ui/IconClose");
    root.SetActive(false);
    return panel;
}

}  // namespace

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

    hud.eventObserver.settingUIHandler = BuildSettings(rt, canvas).SelfRef<UiHandler>();
}

}  // namespace Ostmere
