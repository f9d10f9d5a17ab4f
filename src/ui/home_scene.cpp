/*
 * Builds the home screen in code, as a tree of nodes whose places come from one table of
 * rectangles. BuildHomeScreen makes the canvas and its controller first, because the buttons built
 * afterwards capture pointers to it, then adds the home panel, the level selector and the money
 * bar. The book and settings panels go on a second canvas. Last, the controller receives
 * references to the panels it switches between, which must be in place before the first click.
 */
#include "ui/home_scene.h"

#include <fmt/format.h>

#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "core/scene_kit/scene_kit.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/collection_panels_scene.h"
#include "ui/home_scene_ui.h"
#include "ui/hud_scene.h"
#include "ui/map_so.h"
#include "ui/monsters_book_ui.h"
#include "ui/panels_scene.h"
#include "ui/setting_ui.h"
#include "ui/sound_manager.h"

namespace Ostmere {

namespace {

using Engine::Color;
using Kit::RectDef;

// Shared by the home panel and the level selector, so both fade at the same pace.
constexpr float kFadeIn = 0.3f;
constexpr float kFadeOut = 0.2f;
constexpr Color kInk{0.17f, 0.13f, 0.25f, 1};

// Sizes and centre positions in canvas units, x to the right and y upwards, each measured from the
// anchor on the parent node. Top anchors therefore need a negative y to bring a node onto the
// screen. A child's rectangle moves with its parent.
struct HomeRects {
    // ---- always on screen ----
    RectDef moneyBar{.size = {340, 96}, .pos = {200, -70}, .anchor = Kit::kTopLeft};
    RectDef moneyIcon{.size = {80, 80}, .pos = {-125, 0}};
    RectDef moneyTxt{.size = {230, 80}, .pos = {30, 0}};
    RectDef settingBtn{.size = {120, 120}, .pos = {-80, -75}, .anchor = Kit::kTopRight};
    RectDef settingIcon{.size = {76, 76}};
    RectDef logo{.size = {1000, 200}, .pos = {0, -230}, .anchor = Kit::kTop};
    // ---- a chapter card (home panel and selector) ----
    RectDef card{.size = {640, 900}};
    RectDef cardTitle{.size = {560, 90}, .pos = {0, 372}};
    RectDef cardPicture{.size = {520, 540}, .pos = {0, 30}};
    RectDef cardMapName{.size = {560, 70}, .pos = {0, -300}};
    // Shares the centre of cardPicture, so the lock lies in the middle of the picture.
    RectDef cardLock{.size = {200, 200}, .pos = {0, 30}};
    // ---- the home panel ----
    RectDef homeCard{.size = {640, 900}, .pos = {0, 160}};
    // Relative to the card, not the panel: with the card at y 160, the bar's centre is at 160 -
    // 370 = -210 on the panel.
    RectDef homeBar{.size = {500, 56}, .pos = {0, -370}};
    RectDef barFill{.size = {484, 40}};
    RectDef barTxt{.size = {300, 50}};
    // The card's lower edge is at 160 - 450 = -290 and this button's top at -440 + 90 = -350,
    // which leaves 60 between them. Moving one means checking the other.
    RectDef playBtn{.size = {460, 180}, .pos = {0, -440}};
    RectDef playTxt{.size = {400, 120}, .pos = {0, 8}};
    RectDef levelsBtn{.size = {170, 170}, .pos = {-380, -440}};
    RectDef bookBtn{.size = {170, 170}, .pos = {380, -440}};
    RectDef roundIcon{.size = {110, 110}, .pos = {0, 6}};
    // The button reaches 85 below its centre and this caption starts at -122 + 30 = -92, so the
    // text hangs just under the button.
    RectDef roundTxt{.size = {260, 60}, .pos = {0, -122}};
    // ---- the level selector ----
    RectDef selHeader{.size = {720, 168}, .pos = {0, 640}};
    RectDef selHeaderTxt{.size = {620, 110}, .pos = {0, 12}};
    // Leaves 20 above and below a card 900 high; a taller card would be cut by the mask.
    RectDef list{.size = {1080, 940}, .pos = {0, 60}};
    RectDef selBar{.size = {560, 56}, .pos = {0, -490}};
    RectDef selStart{.size = {500, 180}, .pos = {0, -640}};
    // The top edge is at -250 + 70 = -180, below the money bar, which ends at -70 - 48 = -118 in
    // the same corner.
    RectDef selBack{.size = {140, 140}, .pos = {95, -250}, .anchor = Kit::kTopLeft};
};
constexpr HomeRects kRects;

// What `print state` reads of the home screen.
class HomeReport : public Engine::Component {
  public:
    Engine::Ref<LevelSelectorUIHandler> selector;
    Engine::Ref<HomeSceneUIHandler> home;

    // The callback looks at home and selector only when a report is made, so BuildHomeScreen can
    // fill them in after adding this component.
    void Awake() override {
        token_ = runtime().Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
            out["openPanels"] = UiHandler::OpenPanelNames(runtime());
            auto* c = HomeSceneUiController::Instance();
            out["moneyText"] = c && c->moneyTxt ? c->moneyTxt->text : "";
            if (auto* h = home.Get())
                out["home"] = {{"chapter", h->maxChapterTxt ? h->maxChapterTxt->text : ""},
                               {"per", h->maxPer ? h->maxPer->text : ""},
                               {"picture", h->maxChapterImg ? h->maxChapterImg->sprite : ""}};
            // The selector's entry appears only while it is open; a closed selector leaves the key
            // out altogether.
            if (auto* s = selector.Get(); s && s->IsOpen())
                out["selector"] = {{"chapter", s->choosedGameId},
                                   {"wave", s->choosedWaveId},
                                   {"per", s->per ? s->per->text : ""},
                                   {"canStart", s->isCanStart}};
        });
    }
    // The callback captured this, so it must be withdrawn before the component goes.
    void OnDestroy() override { runtime().Get<Engine::StateReport>().Remove(token_); }

  private:
    Engine::EventToken token_ = 0;
};

// Builds a slider that only displays progress and hands its text back through label, so the owning
// panel can update both. The caller chooses the parent, and rect is relative to it.
Engine::Slider& ProgressBar(Engine::Runtime& rt, Engine::GameObject& parent, const RectDef& rect,
                            Engine::Ref<Engine::Text>& label) {
    auto& track = Kit::UiNode(rt, "Bar", &parent, rect);
    Kit::AddImage(
        track,
        {.sprite = "ui/BarFrame", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    auto& slider = track.AddComponent<Engine::Slider>();
    // The player must not be able to drag the progress.
    slider.interactable = false;
    // The fill area is 16 smaller than the frame each way, 8 on each side: a 500 × 56 bar gets 484
    // × 40, and the selector's 560 × 56 bar gets 544 × 40.
    auto& area =
        Kit::UiNode(rt, "FillArea", &track, {.size = {rect.size.x - 16, rect.size.y - 16}});
    auto& fill = Kit::UiNode(rt, "Fill", &area, {});
    Kit::AddImage(
        fill,
        {.sprite = "ui/BarFill", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    slider.fillRect = &Engine::RectOf(fill);
    // A level has ten waves, so the slider's range matches the label's starting text.
    slider.SetMaxValue(10);
    auto& txt = Kit::UiNode(rt, "PerTxt", &track, kRects.barTxt);
    label = Kit::AddLabel(txt, {.text = "0/10", .fontSize = 38}).SelfRef<Engine::Text>();
    return slider;
}

// Makes a round button with an icon and a caption as its children, so they move and hide with it.
// The button is returned without an action; the caller adds the click.
Engine::Button& Round(Engine::Runtime& rt, Engine::GameObject& parent, const char* name,
                      const RectDef& rect, const char* icon, const char* caption) {
    auto& obj = Kit::UiNode(rt, name, &parent, rect);
    auto& b = Kit::AddButton(obj, {.sprite = "ui/BtnRound"});
    Kit::AddImage(Kit::UiNode(rt, "Icon", &obj, kRects.roundIcon), {.sprite = icon});
    auto& txt = Kit::UiNode(rt, "Caption", &obj, kRects.roundTxt);
    Kit::AddLabel(txt, {.text = caption, .fontSize = 48});
    return b;
}

// The frame, title, picture and map name of a chapter; the picture is returned.
Engine::Image& ChapterFace(Engine::Runtime& rt, Engine::GameObject& card, int chapter,
                           Engine::Ref<Engine::Text>* titleOut = nullptr) {
    // The frame goes on the card object itself and not on a child, because BuildSelector later
    // fetches this image from the card to make it tappable.
    Kit::AddImage(
        card,
        {.sprite = "ui/ChapterCard", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    auto& title = Kit::UiNode(rt, "ChapterTxt", &card, kRects.cardTitle);
    auto& t = Kit::AddLabel(title, {.text = fmt::format("Chapter {}", chapter),
                                    .fontSize = 64,
                                    .color = kInk,
                                    .outlineWidth = 0});
    // The home panel keeps the title to change it later; selector cards have a fixed chapter and
    // pass nothing.
    if (titleOut) *titleOut = t.SelfRef<Engine::Text>();
    auto& pic = Kit::UiNode(rt, "MapPicture", &card, kRects.cardPicture);
    // Has no sprite yet. BuildSelector sets it from the chapter's map, while the home card's
    // picture is handed to the panel as maxChapterImg.
    return Kit::AddImage(pic, {.preserveAspect = false});
}

// Finds the map a chapter is played on, going round the list again when there are more chapters
// than maps. The result can be null, and callers then leave out the picture.
const MapSO* MapOfChapter(int chapter) {
    const int k = static_cast<int>(GameConfig::backGroundNames.size());
    // An empty list would make the remainder below a division by zero.
    if (k == 0) return nullptr;
    // Chapters count from 1 and the list from 0. With 3 maps, chapter 1 gives 0 and chapter 4
    // gives 0 again. The remainder of a negative number is negative in C++, so k is added and the
    // remainder taken once more: chapter 0 gives (-1 + 3) % 3 = 2.
    const int i = ((chapter - 1) % k + k) % k;
    return MapSO::Load(std::string(MapSO::kResourcePrefix) +
                       GameConfig::backGroundNames[static_cast<std::size_t>(i)]);
}

// Play is handled by the panel itself, while the level and book buttons go to the controller,
// since they lead to other panels.
HomeSceneUIHandler& BuildHomePanel(Engine::Runtime& rt, Engine::GameObject& canvas,
                                   HomeSceneUiController& controller) {
    auto& root = Kit::UiFill(rt, "HomeSceneUIHandler", &canvas);
    auto& panel = root.AddComponent<HomeSceneUIHandler>();
    panel.fadeInDur = kFadeIn;
    panel.fadeOutDur = kFadeOut;

    // The name leaves with the home panel, so the selector's ribbon has the top to itself.
    Kit::AddLabel(
        Kit::UiNode(rt, "Logo", &root, kRects.logo),
        {.text = "OSTMERE", .fontSize = 150, .color = Color(1, 0.86f, 0.3f, 1), .outlineWidth = 8});
    auto& card = Kit::UiNode(rt, "MaxChapter", &root, kRects.homeCard);
    // Chapter 1 is only the starting face; the title and picture references let the panel show
    // another chapter.
    panel.maxChapterImg = ChapterFace(rt, card, 1, &panel.maxChapterTxt).SelfRef<Engine::Image>();
    panel.perSlider = ProgressBar(rt, card, kRects.homeBar, panel.maxPer).SelfRef<Engine::Slider>();

    // The click captures a plain pointer, which holds as long as the button stays under this
    // panel's own object.
    HomeSceneUIHandler* self = &panel;
    auto& play = Kit::UiNode(rt, "HomeStartBtn", &root, kRects.playBtn);
    Kit::AddButton(play, {.sprite = "ui/BtnGreen", .type = Engine::Image::Type::Sliced})
        .onClick.Add([self] { self->StartBtnClick(); });
    Kit::AddLabel(Kit::UiNode(rt, "PlayTxt", &play, kRects.playTxt),
                  {.text = "Play", .fontSize = 84});

    HomeSceneUiController* c = &controller;
    Round(rt, root, "LevelSelectBtn", kRects.levelsBtn, "ui/IconNextMap", "Levels")
        .onClick.Add([c] { c->LevelSelectBtnClick(); });
    Round(rt, root, "HomeBookBtn", kRects.bookBtn, "ui/IconBook", "Monsters").onClick.Add([c] {
        c->MonsterBookBtnClick();
    });
    return panel;
}

// Builds the selector, closed, with its list, progress bar, start button and way back. The parts
// that change with the chosen chapter are handed to the selector or to the swipe handler as
// references.
LevelSelectorUIHandler& BuildSelector(Engine::Runtime& rt, Engine::GameObject& canvas) {
    auto& root = Kit::UiFill(rt, "LevelSelectorUIHandler", &canvas);
    // The tint covers the whole screen and takes taps, so they do not fall through to the home
    // panel behind it.
    Kit::AddImage(
        root,
        {.color = Color(0.03f, 0.05f, 0.1f, 0.35f), .raycast = true, .preserveAspect = false});
    auto& selector = root.AddComponent<LevelSelectorUIHandler>();
    selector.fadeInDur = kFadeIn;
    selector.fadeOutDur = kFadeOut;
    LevelSelectorUIHandler* self = &selector;

    auto& header = Kit::UiNode(rt, "Header", &root, kRects.selHeader);
    Kit::AddImage(
        header,
        {.sprite = "ui/PanelHeader", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    Kit::AddLabel(Kit::UiNode(rt, "TitleTxt", &header, kRects.selHeaderTxt),
                  {.text = "Select Level", .fontSize = 70});

    // The swiped list: cards side by side, the target in the middle of the view.
    auto& view = Kit::UiNode(rt, "ChapterList", &root, kRects.list);
    // Fully transparent, but it catches swipes that begin between cards and gives the mask its
    // rectangle.
    Kit::AddImage(view, {.color = Color(1, 1, 1, 0), .raycast = true, .preserveAspect = false});
    view.AddComponent<Engine::Mask>().showMaskGraphic = false;
    auto& scroll = view.AddComponent<Engine::ScrollRect>();
    // The scroll rect only follows the finger; where the list comes to rest is left to the swipe
    // handler. Inertia would keep it drifting against that, and limits would work from the
    // content's width of 10, far less than the row of cards, and pull the list back.
    scroll.vertical = false;
    scroll.inertia = false;
    scroll.movementType = Engine::ScrollRect::MovementType::Unrestricted;
    auto& content = Kit::UiNode(rt, "ChapterContent", &view, {.size = {10, kRects.list.size.y}});
    scroll.content = &Engine::RectOf(content);
    // An empty node in the middle of the view, marking where the chosen card should come to rest.
    auto& target = Kit::UiNode(rt, "ChapterTarget", &view, {});
    auto& swipe = view.AddComponent<ScrollViewSwipeHandler>();
    swipe.contentRect = Engine::RectOf(content).SelfRef<Engine::RectTransform>();
    swipe.target = Engine::RectOf(target).SelfRef<Engine::RectTransform>();
    swipe.scrollRect = scroll.SelfRef<Engine::ScrollRect>();
    // Must equal the number of cards the loop below builds, so both use the same constant.
    swipe.maxChapter = HomeLayout::kChapterCards;
    ScrollViewSwipeHandler* list = &swipe;

    // Card i shows chapter i + 1, so the object ChapterCard0 is chapter 1. The first card sits at
    // x 0 and each next one a full step to the right.
    for (int i = 0; i < HomeLayout::kChapterCards; ++i) {
        const int chapter = i + 1;
        auto& card = Kit::UiNode(rt, fmt::format("ChapterCard{}", i), &content,
                                 {.size = kRects.card.size,
                                  .pos = {HomeLayout::kChapterStep * static_cast<float>(i), 0}});
        auto& ui = card.AddComponent<ChapterUi>();
        ui.gameId = chapter;
        Engine::Image& pic = ChapterFace(rt, card, chapter);
        // A chapter without a map keeps its frame and title but gets neither picture nor map name.
        if (const MapSO* map = MapOfChapter(chapter)) {
            pic.sprite = map->homeSceneIcon;
            auto& name = Kit::UiNode(rt, "MapName", &card, kRects.cardMapName);
            Kit::AddLabel(name, {.text = map->mapName, .fontSize = 52});
        }
        // Every card is built with its lock showing; ChapterUi gets the reference through which it
        // can be hidden.
        auto& lock = Kit::UiNode(rt, "Lock", &card, kRects.cardLock);
        Kit::AddImage(lock, {.sprite = "ui/IconLock"});
        ui.lockIcon = lock.SelfRef();
        // A tap on a card brings it to the middle, as a swipe that ends on it would.
        Engine::GameObject* cardObj = &card;
        // The button is added directly because ChapterFace has already given the card its image.
        auto& b = card.AddComponent<Engine::Button>();
        b.onClick.Add([list, cardObj] { list->FocusTransform(*cardObj); });
        // The frame must take raycasts for a tap to reach the button. The image is certain to
        // exist, as ChapterFace added it above.
        card.GetComponent<Engine::Image>()->raycastTarget = true;
    }

    // This holder has an empty rectangle in the centre of the root, so selBar still counts from
    // the middle of the screen.
    auto& bar = Kit::UiNode(rt, "SelectorProgress", &root, {});
    selector.slider = ProgressBar(rt, bar, kRects.selBar, selector.per).SelfRef<Engine::Slider>();

    auto& start = Kit::UiNode(rt, "SelectorStartBtn", &root, kRects.selStart);
    Kit::AddButton(start, {.sprite = "ui/BtnGreen", .type = Engine::Image::Type::Sliced})
        .onClick.Add([self] { self->StartBtnClick(); });
    Kit::AddLabel(Kit::UiNode(rt, "PlayTxt", &start, kRects.playTxt),
                  {.text = "Play", .fontSize = 84});
    // As large as the button and built after its label, so while active it hides the green face
    // and the word Play behind the locked look. The selector switches it through grayScale.
    auto& grey = Kit::UiNode(rt, "GrayScale", &start, {.size = kRects.selStart.size});
    Kit::AddImage(
        grey,
        {.sprite = "ui/BtnGrey", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    Kit::AddLabel(Kit::UiNode(rt, "LockedTxt", &grey, kRects.playTxt),
                  {.text = "Locked", .fontSize = 72});
    selector.grayScale = grey.SelfRef();

    auto& back = Kit::UiNode(rt, "SelectorBackBtn", &root, kRects.selBack);
    Kit::AddButton(back, {.sprite = "ui/BtnRound"}).onClick.Add([self] { self->BackBtn(); });
    Kit::AddImage(Kit::UiNode(rt, "Icon", &back, kRects.roundIcon), {.sprite = "ui/IconHome"});
    // The screen opens on the home panel, so the selector starts switched off, once all its
    // children are in place.
    root.SetActive(false);
    return selector;
}

}  // namespace

void BuildHomeScreen(Engine::Runtime& rt) {
    // The sound manager is kept alive across scenes, so on a return to the home screen it already
    // exists and a second one must not be made.
    if (!SoundManager::Instance()) {
        auto& sm = rt.CreateObject("SoundManager");
        sm.SetKeepAlive(true);
        sm.AddComponent<SoundManager>();
    }
    auto& cam = rt.CreateObject("Main Camera");
    cam.transform().SetLocalPosition({0, 0, -10});
    cam.AddComponent<Engine::Camera>().orthographicSize = 5.0f;

    auto& canvas = rt.CreateObject("HomeCanvas");
    canvas.AddComponent<Engine::Canvas>().sortingOrder = HudLayout::kHudSortingOrder;
    Engine::RectOf(canvas);
    auto& controller = canvas.AddComponent<HomeSceneUiController>();
    auto& report = canvas.AddComponent<HomeReport>();

    // The first map behind everything, a little dimmed, so the cards stand out.
    auto& bg = Kit::UiFill(rt, "Background", &canvas);
    // Without a map the background node stays empty, and the dimming layer is still laid over it.
    if (const MapSO* map = MapOfChapter(1))
        Kit::AddImage(bg, {.sprite = map->backGround, .preserveAspect = false});
    auto& dim = Kit::UiFill(rt, "Dim", &canvas);
    Kit::AddImage(dim, {.color = Color(0.1f, 0.06f, 0.2f, 0.35f), .preserveAspect = false});

    auto& home = BuildHomePanel(rt, canvas, controller);
    auto& selector = BuildSelector(rt, canvas);
    report.home = home.SelfRef<HomeSceneUIHandler>();
    report.selector = selector.SelfRef<LevelSelectorUIHandler>();

    // Added after both panels, so the money bar and the settings button lie above the selector's
    // tap-catching tint and stay usable while it is open.
    auto& bar = Kit::UiNode(rt, "MoneyBar", &canvas, kRects.moneyBar);
    Kit::AddImage(bar, {.sprite = "ui/MoneyBar", .preserveAspect = false});
    Kit::AddImage(Kit::UiNode(rt, "MoneyIcon", &bar, kRects.moneyIcon), {.sprite = "ui/IconCoin"});
    controller.moneyTxt = Kit::AddLabel(Kit::UiNode(rt, "MoneyTxt", &bar, kRects.moneyTxt),
                                        {.text = "0", .fontSize = 52})
                              .SelfRef<Engine::Text>();
    HomeSceneUiController* c = &controller;
    auto& setting = Kit::UiNode(rt, "HomeSettingBtn", &canvas, kRects.settingBtn);
    Kit::AddButton(setting, {.sprite = "ui/BtnRound"}).onClick.Add([c] { c->SettingUiOpen(); });
    Kit::AddImage(Kit::UiNode(rt, "SettingIcon", &setting, kRects.settingIcon),
                  {.sprite = "ui/IconSettings"});

    // The monster book and the settings get a canvas with its own sorting order, so their place in
    // front of or behind the home screen does not depend on when they are built.
    auto& panels = rt.CreateObject("PanelCanvas");
    panels.AddComponent<Engine::Canvas>().sortingOrder = HudLayout::kPanelSortingOrder;
    Engine::RectOf(panels);
    controller.homeSceneUIHandler = home.SelfRef<UiHandler>();
    controller.levelSelectorUIHandler = selector.SelfRef<UiHandler>();
    controller.monstersBookUIHandler = BuildMonsterBookPanel(rt, panels).SelfRef<UiHandler>();
    controller.settingUIHandler = BuildSettingsPanel(rt, panels, false).SelfRef<UiHandler>();
}

}  // namespace Ostmere
