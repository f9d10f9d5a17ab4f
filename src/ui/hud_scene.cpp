#include "ui/hud_scene.h"

#include <fmt/format.h>

#include "board/board_links.h"
#include "combat/army_base_manager.h"
#include "combat/combat_links.h"
#include "combat/effect_manager.h"
#include "combat/enemy_creater.h"
#include "combat/heath_bar.h"
#include "core/event_observer.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/back_ground_controller.h"
#include "ui/end_card.h"
#include "ui/game_play_ui_controller.h"
#include "ui/panels_scene.h"
#include "ui/show_ui_coin_anim.h"
#include "ui/sound_manager.h"
#include "ui/ui_build.h"
#include "ui/wave_slider.h"
#include "ui/world_log_manager.h"

namespace Ostmere {

namespace {

using Engine::Vec2;
using namespace UiBuild;

constexpr Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};

// What `print state` reads of the gameplay screen.
class HudReport : public Engine::Component {
  public:
    Engine::Ref<WaveSliderController> waveSlider;

    void Awake() override {
        token_ = runtime().Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
            nlohmann::json panels = nlohmann::json::array();
            for (auto* p : UiHandler::OpenPanels(runtime()))
                panels.push_back(p->PanelName());
            out["openPanels"] = std::move(panels);
            auto* hud = GamePlayUIController::Instance();
            if (!hud) return;
            std::string banner = hud->showLogUI.VisibleText();
            if (banner.empty()) banner = hud->showLogUI.VisibleWarningText();
            if (!banner.empty() || !out.contains("banner")) out["banner"] = banner;
            out["moneyText"] = hud->moneyTxt ? hud->moneyTxt->text : "";
            out["waveLabel"] = waveSlider ? waveSlider->WaveLabel() : "";
        });
    }
    void OnDestroy() override { runtime().Get<Engine::StateReport>().Remove(token_); }

  private:
    Engine::EventToken token_ = 0;
};

void BuildMoneyAndButtons(Engine::Runtime& rt, Engine::GameObject& canvas,
                          GamePlayUIController& hud) {
    auto& bar = Node(rt, "MoneyBar", &canvas, {340, 96}, {200, -70}, kTopLeft);
    Picture(bar, "ui/MoneyBar").preserveAspect = false;
    auto& coin = Node(rt, "MoneyIcon", &bar, {80, 80}, {-125, 0});
    Picture(coin, "ui/IconCoin");
    auto& money = Node(rt, "MoneyTxt", &bar, {230, 80}, {30, 0});
    hud.moneyTxt = Label(money, "0", 52).SelfRef<Engine::Text>();

    auto& setting = Node(rt, "SettingBtn", &canvas, {120, 120}, {-80, -75}, kTopRight);
    PressImage(setting, "ui/BtnRound").onClick.Add([] {
        if (auto* h = GamePlayUIController::Instance()) h->SettingUiOpen();
    });
    auto& gear = Node(rt, "SettingIcon", &setting, {76, 76}, {});
    Picture(gear, "ui/IconSettings");
}

WaveSliderController& BuildWaveStrip(Engine::Runtime& rt, Engine::GameObject& canvas) {
    auto& strip = Node(rt, "WaveStrip", &canvas, {600, 230}, {0, -150}, kTop);
    auto& wave = strip.AddComponent<WaveSliderController>();

    auto& label = Node(rt, "WaveTxt", &strip, {300, 60}, {0, 75});
    wave.waveIdTxtType1 = Label(label, "Wave 1", 46).SelfRef<Engine::Text>();

    // The kill-progress bar between the current and the next wave's icons.
    auto& barObj = Node(rt, "WaveBar", &strip, {380, 34}, {0, 20});
    Picture(barObj, "ui/BarFrame").preserveAspect = false;
    auto& slider = barObj.AddComponent<Engine::Slider>();
    slider.interactable = false;
    auto& fillArea = Node(rt, "FillArea", &barObj, {364, 22}, {});
    auto& fill = Node(rt, "Fill", &fillArea, {0, 0}, {});
    Picture(fill, "ui/BarFillOrange").preserveAspect = false;
    slider.fillRect = &Engine::RectOf(fill);
    auto& heath = barObj.AddComponent<HeathBar>();
    heath.slider = slider.SelfRef<Engine::Slider>();
    wave.heathBar = heath.SelfRef<HeathBar>();

    // The sword rides the fill's moving end while the wave is under way (neither no kill nor all
    // of them); its holder follows that end, the sword itself rocks.
    auto& fillEnd = Node(rt, "RightCenter", &fill, {0, 0}, {}, {1, 0.5f});
    auto& swordHolder = Node(rt, "IconSwordHolder", &barObj, {0, 0}, {});
    swordHolder.AddComponent<IconSwordHolder>().rightCenter = fillEnd.SelfRef();
    auto& sword = Node(rt, "IconSword", &swordHolder, {72, 72}, {0, 6});
    Picture(sword, "fx/Sword");
    sword.AddComponent<IconSword>().endZ = 20;
    heath.iconSword = swordHolder.SelfRef();
    swordHolder.SetActive(false);

    auto icon = [&rt, &strip](const char* name, float x) -> WaveSliderType1Icon& {
        auto& obj = Node(rt, name, &strip, {90, 90}, {x, 20});
        auto& img = Picture(obj, "ui/WaveMarker");
        auto& c = obj.AddComponent<WaveSliderType1Icon>();
        c.icon = img.SelfRef<Engine::Image>();
        auto& num = Node(rt, std::string(name) + "Txt", &obj, {80, 60}, {});
        c.waveIdTxt = Label(num, "1", 38).SelfRef<Engine::Text>();
        return c;
    };
    wave.t1IconCurrent = icon("CurrentWaveIcon", -240).SelfRef<WaveSliderType1Icon>();
    wave.t1IconNext = icon("NextWaveIcon", 240).SelfRef<WaveSliderType1Icon>();

    // One marker a wave; the fifth and the tenth are boss waves.
    auto& row = Node(rt, "WaveMarkers", &strip, {560, 44}, {0, -45});
    for (int i = 0; i < HudLayout::kWaveMarkers; ++i) {
        bool boss = i == 4 || i == 9;
        auto& m = Node(rt, fmt::format("WaveMarker{}", i), &row, {boss ? 48.0f : 40.0f, 40},
                       {-252.0f + 56.0f * static_cast<float>(i), 0});
        auto& img = Picture(m, boss ? "ui/WaveMarkerBoss" : "ui/WaveMarker");
        auto& marker = m.AddComponent<WaveSliderType_2>();
        marker.image = img.SelfRef<Engine::Image>();
        marker.isBoss = boss;
        wave.waveSliderType_2s.push_back(marker.SelfRef<WaveSliderType_2>());
    }
    auto& overall = Node(rt, "WaveTxtType2", &strip, {300, 50}, {0, -95});
    wave.waveIdTxtType2 = Label(overall, "Wave 1", 34).SelfRef<Engine::Text>();
    overall.SetActive(false);  // this layout shows the level's own count

    auto& map = Node(rt, "MapIcon", &strip, {70, 70}, {-230, -95});
    wave.currentMapType1 = Picture(map, "").SelfRef<Engine::Image>();
    auto& mapName = Node(rt, "MapName", &strip, {260, 44}, {-60, -95});
    auto& mapLabel = Label(mapName, "", 32);
    mapLabel.alignment = Engine::TextAnchor::MiddleLeft;
    wave.currentMapNameType1 = mapLabel.SelfRef<Engine::Text>();
    return wave;
}

void BuildBanner(Engine::Runtime& rt, Engine::GameObject& canvas, ShowUI_Log& log) {
    // The banner: anchored at the centre of the screen, placed 350 px above it by each message.
    auto& banner = Node(rt, "LogBanner", &canvas, {900, 130}, {0, 350});
    log.logCanvasGroup = banner.AddComponent<Engine::CanvasGroup>().SelfRef<Engine::CanvasGroup>();
    log.logRect = Engine::RectOf(banner).SelfRef<Engine::RectTransform>();
    auto& glow = Node(rt, "WarningVfx", &banner, {700, 200}, {});
    Picture(glow, "ui/Glow").color = Engine::Color(1, 0.3f, 0.2f, 0.7f);
    log.warningVfx = glow.SelfRef();
    auto& coin = Node(rt, "LogCoin", &banner, {70, 70}, {-200, 0});
    Picture(coin, "ui/IconCoin");
    log.coin = coin.SelfRef();
    auto& text = Node(rt, "LogTxt", &banner, {880, 110}, {});
    log.logTxt = Label(text, "", 70).SelfRef<Engine::Text>();
    banner.SetActive(false);

    // The warning strip and its text, each with its own opacity. The text is the strip's child,
    // so the strip's fade takes the text along.
    auto& strip = Node(rt, "WarningStrip", &canvas, {513.3333f, 120}, {0, 350});
    log.bgCanvasGroupWarning =
        strip.AddComponent<Engine::CanvasGroup>().SelfRef<Engine::CanvasGroup>();
    auto& stripImg = Picture(strip, "ui/Banner");
    stripImg.preserveAspect = false;
    stripImg.color = Engine::Color(0.85f, 0.15f, 0.15f, 1);
    log.bgRectWarning = Engine::RectOf(strip).SelfRef<Engine::RectTransform>();
    auto& wtext = Node(rt, "WarningTxt", &strip, {700, 110}, {});
    log.logCanvasGroupWarning =
        wtext.AddComponent<Engine::CanvasGroup>().SelfRef<Engine::CanvasGroup>();
    log.logTxtWarning = Label(wtext, "", 70).SelfRef<Engine::Text>();
    log.logRectWarning = Engine::RectOf(wtext).SelfRef<Engine::RectTransform>();
    strip.SetActive(false);
}

void BuildFlyIn(Engine::Runtime& rt, Engine::GameObject& canvas, GamePlayUIController& hud) {
    auto& target = Node(rt, "NewMonsterTarget", &canvas, {10, 10}, {110, -200}, kTopLeft);
    hud.target = Engine::RectOf(target).SelfRef<Engine::RectTransform>();
    auto& icon = Node(rt, "NewMonsterIcon", &canvas, {140, 140}, {});
    hud.newMonsterIcon = Picture(icon, "").SelfRef<Engine::Image>();
    icon.SetActive(false);

    auto& black = Fill(rt, "BlackLoad", &canvas);
    auto& cover = Picture(black, "");
    cover.color = Engine::Color(0, 0, 0, 1);
    auto& group = black.AddComponent<Engine::CanvasGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    hud.blackLoad = group.SelfRef<Engine::CanvasGroup>();
}

void BuildCoinShower(Engine::Runtime& rt, GamePlayUIController& hud) {
    auto& canvas = rt.CreateObject("CoinCanvas");
    canvas.AddComponent<Engine::Canvas>().sortingOrder = HudLayout::kCoinSortingOrder;
    auto& holder = Fill(rt, "CoinHolder", &canvas);
    auto& anim = holder.AddComponent<ShowUI_CoinAnim>();
    anim.coinHolder = holder.SelfRef();
    anim.target = Engine::RectOf(*rt.Find("MoneyIcon")).gameObject().SelfRef();
    hud.showUI_CoinAnim = anim.SelfRef<ShowUI_CoinAnim>();
}

void BuildBackground(Engine::Runtime& rt, WaveSliderController& wave) {
    auto& obj = rt.CreateObject("BackGroundController");
    auto& bg = obj.AddComponent<BackGroundController>();
    if (auto* ground = rt.Find("Ground"))
        if (auto* s = ground->GetComponent<Engine::SpriteRenderer>())
            bg.spriteRenderer = s->SelfRef<Engine::SpriteRenderer>();
    bg.waveSliderController = wave.SelfRef<WaveSliderController>();
}

}  // namespace

void RegisterHudTemplates(Engine::Runtime& rt) {
    if (!rt.HasTemplate("UiCoin"))
        rt.RegisterTemplate("UiCoin", [](Engine::GameObject& root) {
            root.SetLayer(Engine::kUiLayer);
            root.AddComponent<Engine::RectTransform>().Place(kCentre, kCentre, {72, 72});
            Picture(root, "fx/Coin");
        });
    if (!rt.HasTemplate(kLogTxtTemplate))
        rt.RegisterTemplate(kLogTxtTemplate, [](Engine::GameObject& root) {
            auto& rt = root.runtime();
            auto& text = rt.CreateObject("Text", &root);
            auto& t = text.AddComponent<Engine::WorldText>();
            t.fontSize = 0.26f;
            t.sortingOrder = 120;
            auto& icon = rt.CreateObject("Icon", &root);
            icon.transform().SetLocalPosition({-0.38f, 0, 0});
            auto& s = icon.AddComponent<Engine::SpriteRenderer>();
            s.sprite = "fx/Coin";
            s.size = {0.32f, 0.32f};
            s.sortingOrder = 120;
            root.AddComponent<ShowLogTxt>();
        });
}

void ConnectMatchFlowLinks(Engine::Runtime& rt) {
    auto& board = BoardLinks::Current();
    board.playSfx = [](const std::string& key, float volume, bool isStack) {
        Sounds::Play(key, volume, isStack);
    };
    board.showLog = [](const std::string& text, float size) {
        if (auto* hud = GamePlayUIController::Instance())
            hud->showLogUI.ShowLog(text, std::nullopt, size);
    };
    board.eventObserver = []() -> EventObserver* {
        auto* hud = GamePlayUIController::Instance();
        return hud ? &hud->eventObserver : nullptr;
    };

    auto& combat = CombatLinks::Current();
    combat.showNewMonster = [](Engine::GameObject& enemy, EnemyVisualName look) {
        if (auto* hud = GamePlayUIController::Instance())
            hud->ShowAnim(enemy.transform(), EnemyVisualNameText(look));
    };
    combat.showLog2 = [](const std::string& text, Engine::Color color, float size) {
        if (auto* hud = GamePlayUIController::Instance())
            hud->showLogUI.ShowLog2(text, color, size);
    };
    combat.showWarningType2 = [](const std::string& text, float size) {
        if (auto* hud = GamePlayUIController::Instance())
            hud->showLogUI.ShowWarningType2(text, std::nullopt, size);
    };
    combat.showLogDamege = [](int damege, Engine::Vec3 pos) {
        if (auto* w = WorldLogManager::Instance()) w->ShowLogDamege(damege, pos);
    };
    combat.showLogIcon = [](double coin, Engine::Vec3 pos, int direct) {
        if (auto* w = WorldLogManager::Instance()) w->ShowLogIcon(coin, pos, direct);
    };

    auto& cards = EndCardLinks::Current();
    cards.getWinReward = [](int g, int w) {
        auto* ec = EnemyCreater::Instance();
        return ec ? ec->GetWinReward(g, w) : 1.0f;
    };
    cards.getLoseReward = [](int g, int w) {
        auto* ec = EnemyCreater::Instance();
        return ec ? ec->GetLoseReward(g, w) : 1.0f;
    };
    cards.hideFlags = [] {
        if (auto* base = ArmyBaseManager::Instance()) base->HideFlags();
    };
    (void)rt;
}

void BuildHud(Engine::Runtime& rt) {
    RegisterHudTemplates(rt);
    ConnectMatchFlowLinks(rt);

    if (!SoundManager::Instance()) {
        // The start-up scene normally brings it; a battle started on its own makes its own.
        auto& sm = rt.CreateObject("SoundManager");
        sm.SetKeepAlive(true);
        sm.AddComponent<SoundManager>();
    }
    rt.CreateObject("WorldLogManager").AddComponent<WorldLogManager>();

    auto& canvas = rt.CreateObject("HudCanvas");
    canvas.AddComponent<Engine::Canvas>().sortingOrder = HudLayout::kHudSortingOrder;
    Engine::RectOf(canvas);
    auto& hud = canvas.AddComponent<GamePlayUIController>();
    auto& report = canvas.AddComponent<HudReport>();

    BuildMoneyAndButtons(rt, canvas, hud);
    WaveSliderController& wave = BuildWaveStrip(rt, canvas);
    report.waveSlider = wave.SelfRef<WaveSliderController>();
    BuildBanner(rt, canvas, hud.showLogUI);
    BuildFlyIn(rt, canvas, hud);
    BuildCoinShower(rt, hud);
    BuildMatchPanels(rt, hud);
    BuildBackground(rt, wave);
}

}  // namespace Ostmere
