/*
 * Assembles the battle HUD in code. BuildHud registers the templates, sets the callbacks through
 * which board, combat and end cards reach the UI, then creates the canvases and passes the
 * GamePlayUIController or its log to the builders that fill their references. The order counts:
 * the coin shower finds the money icon by name, and the state report and the background need the
 * controller that BuildWaveStrip returns. The callbacks look up their singletons when called, so
 * they can be set before those objects exist, and they fall back or do nothing when one is absent.
 */
#include "ui/hud_scene.h"

#include <fmt/format.h>

#include "board/board_links.h"
#include "combat/army_base_manager.h"
#include "combat/combat_links.h"
#include "combat/effect_manager.h"
#include "combat/enemy_creater.h"
#include "combat/heath_bar.h"
#include "core/scene_kit/scene_kit.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "quests/quest_strip_scene.h"
#include "skills/skill_buttons_scene.h"
#include "ui/back_ground_controller.h"
#include "ui/collection_panels_scene.h"
#include "ui/end_card.h"
#include "ui/event_observer.h"
#include "ui/game_play_ui_controller.h"
#include "ui/offers_scene.h"
#include "ui/panels_scene.h"
#include "ui/show_ui_coin_anim.h"
#include "ui/sound_manager.h"
#include "ui/wave_slider.h"
#include "ui/world_log_manager.h"

namespace Ostmere {

namespace {

using Engine::Vec2;
using Kit::RectDef;

// Where the HUD's pieces sit, in canvas pixels.
struct HudRects {
    // ---- money and settings ----
    RectDef moneyBar{.size = {340, 96}, .pos = {200, -70}, .anchor = Kit::kTopLeft};
    // Positions of nested pieces are relative to the parent. In the 340 px bar this icon spans
    // -165 to -85, and the text box below starts exactly at -85, so widening either one makes them
    // overlap.
    RectDef moneyIcon{.size = {80, 80}, .pos = {-125, 0}};
    RectDef moneyTxt{.size = {230, 80}, .pos = {30, 0}};
    RectDef settingBtn{.size = {120, 120}, .pos = {-80, -75}, .anchor = Kit::kTopRight};
    RectDef settingIcon{.size = {76, 76}};
    // ---- wave strip ----
    RectDef waveStrip{.size = {600, 230}, .pos = {0, -150}, .anchor = Kit::kTop};
    RectDef waveTxt{.size = {300, 60}, .pos = {0, 75}};
    RectDef waveBar{.size = {380, 34}, .pos = {0, 20}};
    // Smaller than the bar by 16 by 12, which leaves 8 px of frame at each end and 6 px above and
    // below the fill.
    RectDef waveFillArea{.size = {364, 22}};
    RectDef fillEnd{.anchor = {1, 0.5f}};  // the fill's right end, where the sword rides
    RectDef iconSword{.size = {72, 72}, .pos = {0, 6}};
    // The bar ends at -190 and this icon's inner edge lies at -195, a gap of 5 px; the next wave's
    // icon mirrors it on the right.
    RectDef currentWaveIcon{.size = {90, 90}, .pos = {-240, 20}};
    RectDef nextWaveIcon{.size = {90, 90}, .pos = {240, 20}};
    RectDef waveIconTxt{.size = {80, 60}};
    RectDef waveMarkers{.size = {560, 44}, .pos = {0, -45}};
    Vec2 waveMarker{40, 40};
    Vec2 bossWaveMarker{48, 40};
    // Ten markers at a step of 56 run from -252 to -252 + 9 * 56 = 252, so the row is centred. A
    // change of the step or the number of markers needs a new start value.
    float firstWaveMarkerX = -252;
    float waveMarkerStep = 56;
    RectDef waveTxtType2{.size = {300, 50}, .pos = {0, -95}};
    RectDef mapIcon{.size = {70, 70}, .pos = {-230, -95}};
    RectDef mapName{.size = {260, 44}, .pos = {-60, -95}};
    // ---- banner: anchored at the centre of the screen, placed 350 px above it by each message
    // ----
    RectDef logBanner{.size = {900, 130}, .pos = {0, 350}};
    RectDef warningVfx{.size = {700, 200}};
    RectDef logCoin{.size = {70, 70}, .pos = {-200, 0}};
    RectDef logTxt{.size = {880, 110}};
    RectDef warningStrip{.size = {513.3333f, 120}, .pos = {0, 350}};
    // Wider than its strip by about 93 px on each side, so a long warning may reach past the red
    // image.
    RectDef warningTxt{.size = {700, 110}};  // on the strip
    // ---- new-monster fly-in and coins ----
    RectDef newMonsterTarget{.size = {10, 10}, .pos = {110, -200}, .anchor = Kit::kTopLeft};
    RectDef newMonsterIcon{.size = {140, 140}};
    RectDef uiCoin{.size = {72, 72}};
};
constexpr HudRects kRects;

// What `print state` reads of the gameplay screen.
class HudReport : public Engine::Component {
  public:
    // Set by BuildHud only after the wave strip is built; until then the report gives an empty
    // wave label.
    Engine::Ref<WaveSliderController> waveSlider;

    // Registers a callback that gathers the values each time a report is made. The open panels are
    // written even without a HUD; the rest needs the controller, which is looked up afresh each
    // time.
    void Awake() override {
        token_ = runtime().Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
            out["openPanels"] = UiHandler::OpenPanelNames(runtime());
            auto* hud = GamePlayUIController::Instance();
            if (!hud) return;
            std::string banner = hud->showLogUI.VisibleText();
            // The ordinary message takes precedence; the warning's text is used only when no
            // message is visible.
            if (banner.empty()) banner = hud->showLogUI.VisibleWarningText();
            // An empty text is written only if the key is absent, so it does not wipe out a banner
            // that is already in the report.
            if (!banner.empty() || !out.contains("banner")) out["banner"] = banner;
            out["moneyText"] = hud->moneyTxt ? hud->moneyTxt->text : "";
            out["waveLabel"] = waveSlider ? waveSlider->WaveLabel() : "";
        });
    }
    // The callback captures this, so it has to be gone before the component is; the token from
    // Awake identifies it.
    void OnDestroy() override { runtime().Get<Engine::StateReport>().Remove(token_); }

  private:
    Engine::EventToken token_ = 0;
};

void BuildMoneyAndButtons(Engine::Runtime& rt, Engine::GameObject& canvas,
                          GamePlayUIController& hud) {
    auto& bar = Kit::UiNode(rt, "MoneyBar", &canvas, kRects.moneyBar);
    Kit::AddImage(bar, {.sprite = "ui/MoneyBar", .preserveAspect = false});
    auto& coin = Kit::UiNode(rt, "MoneyIcon", &bar, kRects.moneyIcon);
    Kit::AddImage(coin, {.sprite = "ui/IconCoin"});
    auto& money = Kit::UiNode(rt, "MoneyTxt", &bar, kRects.moneyTxt);
    hud.moneyTxt = Kit::AddLabel(money, {.text = "0", .fontSize = 52}).SelfRef<Engine::Text>();

    auto& setting = Kit::UiNode(rt, "SettingBtn", &canvas, kRects.settingBtn);
    // Looks up the controller at the click instead of capturing hud, so the handler holds no
    // reference that could outlive it.
    Kit::AddButton(setting, {.sprite = "ui/BtnRound"}).onClick.Add([] {
        if (auto* h = GamePlayUIController::Instance()) h->SettingUiOpen();
    });
    auto& gear = Kit::UiNode(rt, "SettingIcon", &setting, kRects.settingIcon);
    Kit::AddImage(gear, {.sprite = "ui/IconSettings"});
}

// Builds the strip from the top down and fills the controller's references along the way. The
// controller is returned because BuildHud passes it on to the state report and the background.
WaveSliderController& BuildWaveStrip(Engine::Runtime& rt, Engine::GameObject& canvas) {
    auto& strip = Kit::UiNode(rt, "WaveStrip", &canvas, kRects.waveStrip);
    auto& wave = strip.AddComponent<WaveSliderController>();

    auto& label = Kit::UiNode(rt, "WaveTxt", &strip, kRects.waveTxt);
    wave.waveIdTxtType1 =
        Kit::AddLabel(label, {.text = "Wave 1", .fontSize = 46}).SelfRef<Engine::Text>();

    // The kill-progress bar between the current and the next wave's icons.
    auto& barObj = Kit::UiNode(rt, "WaveBar", &strip, kRects.waveBar);
    Kit::AddImage(barObj, {.sprite = "ui/BarFrame", .preserveAspect = false});
    auto& slider = barObj.AddComponent<Engine::Slider>();
    // The slider only displays progress; the player must not be able to drag it.
    slider.interactable = false;
    auto& fillArea = Kit::UiNode(rt, "FillArea", &barObj, kRects.waveFillArea);
    auto& fill = Kit::UiNode(rt, "Fill", &fillArea, {});
    Kit::AddImage(fill, {.sprite = "ui/BarFillOrange", .preserveAspect = false});
    // The slider sizes this rect from its value, and the fill's right end, which the sword
    // follows, moves with it.
    slider.fillRect = &Engine::RectOf(fill);
    auto& heath = barObj.AddComponent<HeathBar>();
    heath.slider = slider.SelfRef<Engine::Slider>();
    wave.heathBar = heath.SelfRef<HeathBar>();

    // The sword rides the fill's moving end while the wave is under way (neither no kill nor all
    // of them); its holder follows that end, the sword itself rocks.
    auto& fillEnd = Kit::UiNode(rt, "RightCenter", &fill, kRects.fillEnd);
    // Hung on the bar and not on the fill, so it is tied to the fill's moving end only through
    // rightCenter. The separate holder leaves the sword's own transform free for its rocking.
    auto& swordHolder = Kit::UiNode(rt, "IconSwordHolder", &barObj, {});
    swordHolder.AddComponent<IconSwordHolder>().rightCenter = fillEnd.SelfRef();
    auto& sword = Kit::UiNode(rt, "IconSword", &swordHolder, kRects.iconSword);
    Kit::AddImage(sword, {.sprite = "fx/Sword"});
    sword.AddComponent<IconSword>().endZ = 20;
    // HeathBar is given the holder and not the sword, so switching it hides the sword along with
    // it.
    heath.iconSword = swordHolder.SelfRef();
    // Hidden from the start, as a new wave has no kill yet.
    swordHolder.SetActive(false);

    // Makes one round icon with its number as a child named after it, for instance
    // CurrentWaveIconTxt. The captures by reference are fine because the lambda is used only
    // inside this function.
    auto icon = [&rt, &strip](const char* name, const RectDef& rect) -> WaveSliderType1Icon& {
        auto& obj = Kit::UiNode(rt, name, &strip, rect);
        auto& img = Kit::AddImage(obj, {.sprite = "ui/WaveMarker"});
        auto& c = obj.AddComponent<WaveSliderType1Icon>();
        c.icon = img.SelfRef<Engine::Image>();
        auto& num = Kit::UiNode(rt, std::string(name) + "Txt", &obj, kRects.waveIconTxt);
        c.waveIdTxt = Kit::AddLabel(num, {.text = "1", .fontSize = 38}).SelfRef<Engine::Text>();
        return c;
    };
    wave.t1IconCurrent =
        icon("CurrentWaveIcon", kRects.currentWaveIcon).SelfRef<WaveSliderType1Icon>();
    wave.t1IconNext = icon("NextWaveIcon", kRects.nextWaveIcon).SelfRef<WaveSliderType1Icon>();

    // One marker a wave; the fifth and the tenth are boss waves.
    auto& row = Kit::UiNode(rt, "WaveMarkers", &strip, kRects.waveMarkers);
    for (int i = 0; i < HudLayout::kWaveMarkers; ++i) {
        bool boss = i == 4 || i == 9;
        // All markers keep the same step although boss markers are 8 px wider: the gap is 16 px
        // between two plain ones and 12 px beside a boss. The fifth marker lands at -252 + 4 * 56
        // = -28.
        const float x = kRects.firstWaveMarkerX + kRects.waveMarkerStep * static_cast<float>(i);
        auto& m =
            Kit::UiNode(rt, fmt::format("WaveMarker{}", i), &row,
                        {.size = boss ? kRects.bossWaveMarker : kRects.waveMarker, .pos = {x, 0}});
        auto& img = Kit::AddImage(m, {.sprite = boss ? "ui/WaveMarkerBoss" : "ui/WaveMarker"});
        auto& marker = m.AddComponent<WaveSliderType_2>();
        marker.image = img.SelfRef<Engine::Image>();
        marker.isBoss = boss;
        // Pushed from left to right, so a marker's index in the list is its zero-based place in
        // the row.
        wave.waveSliderType_2s.push_back(marker.SelfRef<WaveSliderType_2>());
    }
    auto& overall = Kit::UiNode(rt, "WaveTxtType2", &strip, kRects.waveTxtType2);
    wave.waveIdTxtType2 =
        Kit::AddLabel(overall, {.text = "Wave 1", .fontSize = 34}).SelfRef<Engine::Text>();
    overall.SetActive(false);  // this layout shows the level's own count

    auto& map = Kit::UiNode(rt, "MapIcon", &strip, kRects.mapIcon);
    // No sprite is given here and the name label below has no text; both are filled later through
    // the controller's references.
    wave.currentMapType1 = Kit::AddImage(map, {.preserveAspect = false}).SelfRef<Engine::Image>();
    auto& mapName = Kit::UiNode(rt, "MapName", &strip, kRects.mapName);
    auto& mapLabel =
        Kit::AddLabel(mapName, {.fontSize = 32, .alignment = Engine::TextAnchor::MiddleLeft});
    wave.currentMapNameType1 = mapLabel.SelfRef<Engine::Text>();
    return wave;
}

// Creates the two message areas that ShowUI_Log works with and hands it their groups, rects and
// labels. Both are siblings on the canvas, so hiding the banner does not hide the warning strip.
void BuildBanner(Engine::Runtime& rt, Engine::GameObject& canvas, ShowUI_Log& log) {
    auto& banner = Kit::UiNode(rt, "LogBanner", &canvas, kRects.logBanner);
    log.logCanvasGroup = banner.AddComponent<Engine::CanvasGroup>().SelfRef<Engine::CanvasGroup>();
    log.logRect = Engine::RectOf(banner).SelfRef<Engine::RectTransform>();
    auto& glow = Kit::UiNode(rt, "WarningVfx", &banner, kRects.warningVfx);
    Kit::AddImage(glow, {.sprite = "ui/Glow", .color = Engine::Color(1, 0.3f, 0.2f, 0.7f)});
    log.warningVfx = glow.SelfRef();
    auto& coin = Kit::UiNode(rt, "LogCoin", &banner, kRects.logCoin);
    Kit::AddImage(coin, {.sprite = "ui/IconCoin"});
    log.coin = coin.SelfRef();
    auto& text = Kit::UiNode(rt, "LogTxt", &banner, kRects.logTxt);
    log.logTxt = Kit::AddLabel(text, {.fontSize = 70}).SelfRef<Engine::Text>();
    // Switched off last, once the log holds its references; the object stays in place and is
    // reused by each message.
    banner.SetActive(false);

    // The warning strip and its text, each with its own opacity. The text is the strip's child,
    // so the strip's fade takes the text along.
    auto& strip = Kit::UiNode(rt, "WarningStrip", &canvas, kRects.warningStrip);
    log.bgCanvasGroupWarning =
        strip.AddComponent<Engine::CanvasGroup>().SelfRef<Engine::CanvasGroup>();
    Kit::AddImage(strip, {.sprite = "ui/Banner",
                          .color = Engine::Color(0.85f, 0.15f, 0.15f, 1),
                          .preserveAspect = false});
    // The strip and its text each give the log a rect besides their opacity group, so they can be
    // moved apart as well as faded apart.
    log.bgRectWarning = Engine::RectOf(strip).SelfRef<Engine::RectTransform>();
    auto& wtext = Kit::UiNode(rt, "WarningTxt", &strip, kRects.warningTxt);
    log.logCanvasGroupWarning =
        wtext.AddComponent<Engine::CanvasGroup>().SelfRef<Engine::CanvasGroup>();
    log.logTxtWarning = Kit::AddLabel(wtext, {.fontSize = 70}).SelfRef<Engine::Text>();
    log.logRectWarning = Engine::RectOf(wtext).SelfRef<Engine::RectTransform>();
    strip.SetActive(false);
}

void BuildFlyIn(Engine::Runtime& rt, Engine::GameObject& canvas, GamePlayUIController& hud) {
    // Has no image: it only marks the place 110 px right of and 200 px below the top left corner
    // as the end of the new monster's flight.
    auto& target = Kit::UiNode(rt, "NewMonsterTarget", &canvas, kRects.newMonsterTarget);
    hud.target = Engine::RectOf(target).SelfRef<Engine::RectTransform>();
    auto& icon = Kit::UiNode(rt, "NewMonsterIcon", &canvas, kRects.newMonsterIcon);
    hud.newMonsterIcon = Kit::AddImage(icon, {.preserveAspect = false}).SelfRef<Engine::Image>();
    // Has no sprite yet, so it must stay hidden until the controller has a monster to show.
    icon.SetActive(false);

    // A black sheet over the whole canvas that stays active but fully transparent. Without
    // blocksRaycasts off it would swallow the taps meant for the buttons although nothing is seen
    // of it.
    auto& black = Kit::UiFill(rt, "BlackLoad", &canvas);
    Kit::AddImage(black, {.color = Engine::Color(0, 0, 0, 1), .preserveAspect = false});
    auto& group = black.AddComponent<Engine::CanvasGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    hud.blackLoad = group.SelfRef<Engine::CanvasGroup>();
}

// Gives the flying coins a canvas of their own, so their sorting order can differ from the HUD's.
void BuildCoinShower(Engine::Runtime& rt, GamePlayUIController& hud) {
    auto& canvas = rt.CreateObject("CoinCanvas");
    canvas.AddComponent<Engine::Canvas>().sortingOrder = HudLayout::kCoinSortingOrder;
    auto& holder = Kit::UiFill(rt, "CoinHolder", &canvas);
    auto& anim = holder.AddComponent<ShowUI_CoinAnim>();
    anim.coinHolder = holder.SelfRef();
    // The result of Find is used without a null check, so BuildMoneyAndButtons must have run
    // before, and the name here must match the one given there.
    anim.target = Engine::RectOf(*rt.Find("MoneyIcon")).gameObject().SelfRef();
    hud.showUI_CoinAnim = anim.SelfRef<ShowUI_CoinAnim>();
}

void BuildBackground(Engine::Runtime& rt, WaveSliderController& wave) {
    auto& obj = rt.CreateObject("BackGroundController");
    auto& bg = obj.AddComponent<BackGroundController>();
    // The ground belongs to the battle scene and not to the HUD. If there is none, or it has no
    // sprite renderer, the reference stays empty and the controller is still created.
    if (auto* ground = rt.Find("Ground"))
        if (auto* s = ground->GetComponent<Engine::SpriteRenderer>())
            bg.spriteRenderer = s->SelfRef<Engine::SpriteRenderer>();
    bg.waveSliderController = wave.SelfRef<WaveSliderController>();
}

// The quest strip under the wave strip, the skill buttons beside the board, and the reward
// flight between them, which the effect manager hands out over the HUD.
void BuildSkillsAndQuests(Engine::Runtime& rt, Engine::GameObject& canvas) {
    EnsureQuestManager(rt);
    BuildQuestStrip(rt, canvas);
    BuildSkillButtons(rt, canvas);
    RegisterQuestRewardAnimTemplate(rt);
    // Wired only if the effect manager exists by the time the HUD is built; nothing here tries
    // again later. The template is registered just above, so the name handed over already stands
    // for something.
    if (auto* fx = EffectManager::Instance()) {
        fx->giveQuestRewardAnim = kQuestRewardAnimTemplate;
        fx->giveQuestRewardParent = canvas.SelfRef();
    }
}

}  // namespace

// Each template is registered only if its name is still free, so this can be called again on the
// same runtime.
void RegisterHudTemplates(Engine::Runtime& rt) {
    if (!rt.HasTemplate("UiCoin"))
        rt.RegisterTemplate("UiCoin", [](Engine::GameObject& root) {
            // The template starts from a bare object instead of Kit::UiNode, so the layer and the
            // rect have to be set by hand.
            root.SetLayer(Engine::kUiLayer);
            Kit::AddRect(root, kRects.uiCoin);
            Kit::AddImage(root, {.sprite = "fx/Coin"});
        });
    if (!rt.HasTemplate(kLogTxtTemplate))
        rt.RegisterTemplate(kLogTxtTemplate, [](Engine::GameObject& root) {
            // Taken from the new object because the builder captures nothing: it is stored and
            // runs later, when the outer function's reference may no longer be valid.
            auto& rt = root.runtime();
            auto& text = rt.CreateObject("Text", &root);
            auto& t = text.AddComponent<Engine::WorldText>();
            t.fontSize = 0.26f;
            t.sortingOrder = 120;
            // The coin stands to the left of the number: centred at -0.38 and 0.32 wide, it covers
            // -0.54 to -0.22. It shares the text's sorting order of 120, so both lie on one level
            // over the board.
            auto& icon = Kit::WorldNode(rt, "Icon", &root, {-0.38f, 0, 0});
            Kit::AddSprite(icon,
                           {.sprite = "fx/Coin", .size = {0.32f, 0.32f}, .sortingOrder = 120});
            // A short, even rise with little sideways drift: the numbers of one enemy keep their
            // rows and stay over it.
            auto& log = root.AddComponent<ShowLogTxt>();
            log.spreadX = 0.15f;
            log.spread = 0.1f;
        });
}

// Fills the link tables so that board and combat code can call the UI without including it. The
// callbacks are assigned, not added, so calling this again replaces them. Most look up a singleton
// on each call and drop the request if it is missing.
void ConnectMatchFlowLinks(Engine::Runtime& rt) {
    auto& board = BoardLinks::Current();
    board.openSuperAutoSpawn = [](BoxBtn& boxBtn) {
        if (auto* hud = GamePlayUIController::Instance())
            hud->eventObserver.SuperAutoSpawnUiOpen(boxBtn);
    };
    board.openVipReward = [] {
        if (auto* hud = GamePlayUIController::Instance()) hud->eventObserver.VipRewardUiOpen();
    };

    auto& combat = CombatLinks::Current();
    combat.playSfx = [](const std::string& key, float volume, bool isStack) {
        Sounds::Play(key, volume, isStack);
    };
    combat.showLog = [](const std::string& text, float size) {
        // The optional argument in the middle is left empty, so combat chooses only the text and
        // its size.
        if (auto* hud = GamePlayUIController::Instance())
            hud->showLogUI.ShowLog(text, std::nullopt, size);
    };
    // The callback must be run on both paths: the controller receives it along with the animation,
    // and without a HUD it is called at once, so a caller waiting for it is not held up.
    combat.showNewMonster = [](Engine::GameObject& enemy, EnemyVisualName look,
                               std::function<void()> done) {
        if (auto* hud = GamePlayUIController::Instance())
            hud->ShowAnim(enemy.transform(), EnemyVisualNameText(look), std::move(done));
        else
            done();
    };
    combat.openBonusSkill = [] {
        if (auto* hud = GamePlayUIController::Instance()) hud->eventObserver.BonusSkillUiOpen();
    };
    combat.showLog2 = [](const std::string& text, Engine::Color color, float size) {
        if (auto* hud = GamePlayUIController::Instance())
            hud->showLogUI.ShowLog2(text, color, size);
    };
    combat.showWarningType2 = [](const std::string& text, float size) {
        if (auto* hud = GamePlayUIController::Instance())
            hud->showLogUI.ShowWarningType2(text, std::nullopt, size);
    };
    // This link and the next pass a position in the world, so they go to WorldLogManager and not
    // to the HUD's banner.
    combat.showLogDamege = [](int damege, Engine::Vec3 pos) {
        if (auto* w = WorldLogManager::Instance()) w->ShowLogDamege(damege, pos);
    };
    combat.showLogIcon = [](double coin, Engine::Vec3 pos, int direct) {
        if (auto* w = WorldLogManager::Instance()) w->ShowLogIcon(coin, pos, direct);
    };

    auto& cards = EndCardLinks::Current();
    // With no EnemyCreater the end card gets a reward of 1 and not 0; the lose reward below does
    // the same.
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

// Builds everything for the battle HUD on the given runtime. Registration and links come first,
// then the canvas with its controller, then the parts that attach to them.
void BuildHud(Engine::Runtime& rt) {
    RegisterHudTemplates(rt);
    ConnectMatchFlowLinks(rt);

    // Checked first so that a sound manager already present is used on and not doubled; the one
    // made here is marked to be kept alive.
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
    // Added before the wave strip exists, so its reference to the strip is filled further down.
    auto& report = canvas.AddComponent<HudReport>();

    // From here each builder adds to the same canvas or controller. This one has to come before
    // BuildCoinShower, which sends the coins to the icon made here.
    BuildMoneyAndButtons(rt, canvas, hud);
    BuildShopAndBookButtons(rt, canvas);
    WaveSliderController& wave = BuildWaveStrip(rt, canvas);
    report.waveSlider = wave.SelfRef<WaveSliderController>();
    BuildSkillsAndQuests(rt, canvas);
    BuildBanner(rt, canvas, hud.showLogUI);
    BuildFlyIn(rt, canvas, hud);
    BuildCoinShower(rt, hud);
    BuildMatchPanels(rt, hud);
    BuildOffers(rt, canvas, hud);
    // Comes after BuildWaveStrip, whose controller the background keeps a reference to.
    BuildBackground(rt, wave);

    // The lessons fill this canvas with their overlay when the tutorial is part of the scene.
    auto& lessons = rt.CreateObject("TutorialCanvas");
    lessons.AddComponent<Engine::Canvas>().sortingOrder = HudLayout::kTutorialSortingOrder;
    Engine::RectOf(lessons);
    // The canvas itself stays empty here; this reference is how the tutorial finds it. With no
    // tutorial in the scene it simply shows nothing.
    hud.tutorialSlot = lessons.SelfRef();
}

}  // namespace Ostmere
