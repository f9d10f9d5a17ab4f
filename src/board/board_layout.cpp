/*
 * Builds the board's part of the scene in code: the physics layer names, the object templates, the
 * tower catalogue, the match manager and the bench canvas with its buttons. BuildBoard is the
 * entry point and runs the steps in order, names and templates first, because the components made
 * later refer to templates by name. BuildBench then creates the canvas nodes from the rectangles
 * in kRects and hands each component pointers or references to the nodes it works on. The
 * components themselves hold the behaviour; here they are only created and wired.
 */
#include "board/board_layout.h"

#include <fmt/format.h>

#include "board/board_banner.h"
#include "board/box_btn.h"
#include "board/buy_btn.h"
#include "board/match_manager.h"
#include "board/merge_ui_handler.h"
#include "board/sell_btn.h"
#include "board/tower_creater.h"
#include "board/tower_ui.h"
#include "combat/combat_layers.h"
#include "combat/combat_templates.h"
#include "combat/tower_controller.h"
#include "combat/tower_visual.h"
#include "core/game_config.h"
#include "core/scene_kit/scene_kit.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_layers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace Ostmere {

namespace {

using Engine::Vec2;
using Kit::RectDef;

// These names tie a template to the components that refer to it. The last two are registered
// below; kTowerBase is only handed to the catalogue, so its text has to equal the name that
// template is registered under.
constexpr const char* kTowerBase = "TowerBase";
constexpr const char* kBoardTile = "BoardTile";
constexpr const char* kBenchTower = "BenchTower";

// The board's look: labels carry a plum outline rather than the HUD's navy.
constexpr Engine::Color kLabelOutline = Engine::Color::FromRgb(0x2b2140);

// Where the bench and its buttons sit, in canvas pixels. The buttons and the message strip are
// placed from the bottom-left corner by their height from the top of the screen. The buttons end
// above the bottom banner ad (64 pixels high), so it never covers a button, its price or its timer,
// and start below the bench's lower row.
constexpr float kScreenWidth = GameConfig::kReferenceCanvas.x;  // the tray spans the screen
// One table of sizes and positions, so that the look can be tuned without touching the building
// code. Rectangles with no position or anchor of their own take RectDef's defaults.
struct BenchRects {
    // ---- a turret on the bench ----
    RectDef benchTower{.size = {150, 150}};
    RectDef benchTowerGlow{.size = {210, 210}};
    RectDef benchTowerAvatar{.size = {150, 150}};
    RectDef benchTowerBadge{.size = {60, 60}, .pos = {50, -50}};
    RectDef benchTowerLevel{.size = {60, 60}};
    RectDef benchTowerBox{.size = {150, 150}};
    // ---- the tray and its slots ----
    RectDef tray{.size = {kScreenWidth, 560}, .pos = {0, 280}, .anchor = Kit::kBottom};
    RectDef bench{.size = {kScreenWidth, 400}, .pos = {0, 365}, .anchor = Kit::kBottom};
    Vec2 slot{150, 150};
    // Steps are measured from one slot's position to the next. With slots 150 pixels wide, a step
    // of 190 leaves 40 between columns.
    float firstSlotX = -285, slotStepX = 190;
    // A row step of 155 leaves 5 pixels between slots 150 high. The step is subtracted, so the
    // second row is at 108 - 155 = -47.
    float firstSlotY = 108, slotStepY = 155;
    RectDef towerUiHolder{.size = {kScreenWidth, 400}};
    // ---- discard ----
    RectDef sellBtn{
        .size = {166, 166}, .pos = {150, Kit::FromTop(1760)}, .anchor = Kit::kBottomLeft};
    RectDef recycleIcon{.size = {90, 90}};
    // ---- buy ----
    RectDef buyBtn{
        .size = {360, 150}, .pos = {540, Kit::FromTop(1760)}, .anchor = Kit::kBottomLeft};
    RectDef buyAvatar{.size = {110, 110}, .pos = {-110, 4}};
    RectDef priceTxt{.size = {200, 70}, .pos = {45, -22}};
    RectDef buyLevelTxt{.size = {200, 50}, .pos = {45, 38}};
    RectDef grayScale{.size = {360, 150}};
    RectDef byAds{.size = {80, 80}, .pos = {150, 55}};
    // ---- auto-spawn box ----
    RectDef boxBtn{
        .size = {166, 166}, .pos = {930, Kit::FromTop(1760)}, .anchor = Kit::kBottomLeft};
    RectDef fireVfx{.size = {230, 230}};
    RectDef boxFace{.size = {166, 166}};
    // Smaller than the 166 pixel face, which leaves a rim of (166 - 148) / 2 = 9 pixels around the
    // dark fill.
    RectDef boxFill{.size = {148, 148}};
    // Half of boxFill's 148, which rounds the square into a full circle. Change the two together.
    float boxFillRadius = 74;
    RectDef arrowUp{.size = {62, 62}, .pos = {62, 62}};
    // On the face's lower edge: below the box the banner ad would hide it.
    RectDef currentTimeTxt{.size = {190, 56}, .pos = {0, -62}};
    // ---- the stand-in message strip ----
    RectDef banner{
        .size = {900, 120}, .pos = {540, Kit::FromTop(1300)}, .anchor = Kit::kBottomLeft};
    RectDef bannerTxt{.size = {860, 100}};
};
constexpr BenchRects kRects;

Engine::Text& BoardLabel(Engine::GameObject& obj, const std::string& text, float fontSize) {
    return Kit::AddLabel(obj, {.text = text, .fontSize = fontSize, .outlineColor = kLabelOutline});
}

// Template builder for a turret on the bench: it receives an empty object and adds the nodes and
// the TowerUi that refers to them. The avatar gets no sprite here, since one template serves
// different towers.
void BuildBenchTower(Engine::GameObject& root) {
    Engine::Runtime& rt = root.runtime();
    root.SetLayer(Engine::kUiLayer);
    Kit::AddRect(root, kRects.benchTower);
    auto& glow = Kit::UiNode(rt, "CadVfx", &root, kRects.benchTowerGlow);
    Kit::AddImage(glow, {.sprite = "ui/Glow"});
    auto& avatar = Kit::UiNode(rt, "Avatar", &root, kRects.benchTowerAvatar);
    auto& avatarImg = Kit::AddImage(avatar, {});
    auto& badge = Kit::UiNode(rt, "LevelBg", &root, kRects.benchTowerBadge);
    Kit::AddImage(badge, {.sprite = "ui/LevelBadge"});
    // A child of the badge and not of the root, so the level number moves and hides with it.
    auto& label = Kit::UiNode(rt, "LevelTxt", &badge, kRects.benchTowerLevel);
    auto& text = BoardLabel(label, "1", 34);
    auto& box = Kit::UiNode(rt, "Box", &root, kRects.benchTowerBox);
    Kit::AddImage(box, {.sprite = "TowerBox"});

    auto& tower = root.AddComponent<TowerUi>();
    tower.avatar = &avatarImg;
    tower.levelBg = badge.SelfRef();
    tower.levelTxt = &text;
    tower.box = box.SelfRef();
    tower.cadVfx = glow.SelfRef();
    // The box and the glow start hidden. TowerUi already holds references to both, so it does not
    // need to search for inactive objects.
    box.SetActive(false);
    glow.SetActive(false);
}

// Builds the canvas from back to front: the tray first, then the bench area, the buttons and the
// message strip. Nodes created later under the same parent lie over earlier ones, so the order of
// the blocks matters.
void BuildBench(Engine::Runtime& rt) {
    auto& canvasObj = rt.CreateObject("BenchCanvas");
    canvasObj.AddComponent<Engine::Canvas>().sortingOrder = BoardLayout::kBenchSortingOrder;

    auto& tray = Kit::UiNode(rt, "BenchTray", &canvasObj, kRects.tray);
    Kit::AddImage(
        tray, {.sprite = "ui/Tray", .preserveAspect = false, .type = Engine::Image::Type::Sliced});

    // The bench area: its slots take the pointer and pass it up to the bench.
    auto& area = Kit::UiNode(rt, "Bench", &canvasObj, kRects.bench);
    std::vector<Engine::Ref<TowerUiBase>> slots;
    for (int k = 0; k < BoardLayout::kBenchSlots; ++k) {
        // Slots fill row by row: the quotient is the row, the remainder the column. Slot 0 lands
        // at (-285, 108), column 1 is at x = -285 + 190 = -95, and row 1 is at y = -47.
        const int row = k / BoardLayout::kBenchColumns;
        const int col = k % BoardLayout::kBenchColumns;
        Vec2 pos{kRects.firstSlotX + kRects.slotStepX * static_cast<float>(col),
                 kRects.firstSlotY - kRects.slotStepY * static_cast<float>(row)};
        auto& slot = Kit::UiNode(rt, fmt::format("BenchSlot{}", k), &area,
                                 {.size = kRects.slot, .pos = pos});
        Kit::AddImage(slot, {.sprite = "ui/BenchSlot", .raycast = true});
        // Pushed in order of k, so index k in the bench's list is the object named BenchSlot k.
        slots.push_back(slot.AddComponent<TowerUiBase>().SelfRef<TowerUiBase>());
    }
    // Created after the slots, so the turrets it holds are drawn over them. It has the same size
    // as the bench area, which keeps positions in the two comparable.
    auto& towerHolder = Kit::UiNode(rt, "TowerUiHolder", &area, kRects.towerUiHolder);
    auto& bench = area.AddComponent<MergeUiHandler>();
    // The local list is moved from here and must not be used below.
    bench.towerUiBases = std::move(slots);
    bench.holder = Engine::RectOf(towerHolder).SelfRef<Engine::RectTransform>();
    bench.towerUiHolder = towerHolder.SelfRef();
    // Only the name is stored. The template has to be registered before the bench creates its
    // first turret, which BuildBoard ensures by registering templates before it calls this
    // function.
    bench.towerUiTemplate = kBenchTower;

    // ---- discard ----
    auto& sell = Kit::UiNode(rt, "SellBtn", &canvasObj, kRects.sellBtn);
    Kit::AddImage(sell, {.sprite = "ui/SellBtn", .raycast = true});
    auto& recycle = Kit::UiNode(rt, "RecycleIcon", &sell, kRects.recycleIcon);
    Kit::AddImage(recycle, {.sprite = "ui/IconTrash"});
    sell.AddComponent<SellBtn>().recycleIcon = recycle.SelfRef();

    // ---- buy ----
    auto& buy = Kit::UiNode(rt, "BuyBtn", &canvasObj, kRects.buyBtn);
    auto& buyImg = Kit::AddImage(buy, {.sprite = "ui/BtnGreen",
                                       .raycast = true,
                                       .preserveAspect = false,
                                       .type = Engine::Image::Type::Sliced});
    // The selectable acts on the button's own image, the one that also takes the pointer.
    buy.AddComponent<Engine::Selectable>().targetGraphic = &buyImg;
    auto& buyAvatar = Kit::UiNode(rt, "BuyAvatar", &buy, kRects.buyAvatar);
    auto& buyAvatarImg = Kit::AddImage(buyAvatar, {.sprite = "Tower_Lv1"});
    auto& price = Kit::UiNode(rt, "PriceTxt", &buy, kRects.priceTxt);
    // This text and the level below are starting values; BuyBtn gets pointers to both labels.
    auto& priceText = BoardLabel(price, "10", 54);
    auto& level = Kit::UiNode(rt, "LevelTxt", &buy, kRects.buyLevelTxt);
    auto& levelText = BoardLabel(level, "Lv.1", 36);
    // Has the button's full 360 by 150 and is created after the avatar, price and level, so when
    // shown it veils them at 60 percent opacity. The ad icon is created after it and stays
    // unveiled.
    auto& gray = Kit::UiNode(rt, "GrayScale", &buy, kRects.grayScale);
    Kit::AddImage(gray, {.sprite = "ui/BtnGrey",
                         .color = Engine::Color(1, 1, 1, 0.6f),
                         .preserveAspect = false,
                         .type = Engine::Image::Type::Sliced});
    auto& ads = Kit::UiNode(rt, "ByAds", &buy, kRects.byAds);
    Kit::AddImage(ads, {.sprite = "ui/IconAd"});
    // Both overlays start hidden, so the button first appears in its plain green state.
    gray.SetActive(false);
    ads.SetActive(false);
    auto& buyBtn = buy.AddComponent<BuyBtn>();
    buyBtn.priceTxt = &priceText;
    buyBtn.levelTxt = &levelText;
    buyBtn.currentBuyAvatar = &buyAvatarImg;
    buyBtn.grayScale = gray.SelfRef();
    buyBtn.byAds = ads.SelfRef();

    // ---- auto-spawn box ----
    auto& box = Kit::UiNode(rt, "BoxBtn", &canvasObj, kRects.boxBtn);
    // The button's own image only takes the pointer; the fire glow is drawn behind the face.
    Kit::AddImage(box, {.color = Engine::Color::Clear(), .raycast = true});
    // First child of the box, which puts it behind the face. At 230 pixels against the face's 166
    // it shows as a ring of about 32 pixels around it.
    auto& fire = Kit::UiNode(rt, "FireVfx", &box, kRects.fireVfx);
    Kit::AddImage(fire, {.sprite = "ui/Glow", .color = Engine::Color::FromRgb(0xff8a2a)});
    auto& face = Kit::UiNode(rt, "Face", &box, kRects.boxFace);
    auto& faceImg = Kit::AddImage(face, {.sprite = "ui/BoxBtn"});
    // The face is the target here and not the button's own image, because that one is fully
    // transparent and a change to it would not be seen.
    box.AddComponent<Engine::Selectable>().targetGraphic = &faceImg;
    // Lies over the face as a dark disc at 45 percent opacity. As a radial fill starting at the
    // top, it can show part of a turn; BoxBtn receives the image to drive it.
    auto& fillObj = Kit::UiNode(rt, "Fill", &box, kRects.boxFill);
    auto& fill = Kit::AddImage(fillObj, {.color = Engine::Color(0.1f, 0.08f, 0.2f, 0.45f),
                                         .type = Engine::Image::Type::Filled});
    fill.fillMethod = Engine::Image::FillMethod::Radial360;
    fill.fillOrigin = Engine::Image::kOrigin360Top;
    fill.cornerRadius = kRects.boxFillRadius;
    auto& arrow = Kit::UiNode(rt, "ArrowUp", &box, kRects.arrowUp);
    Kit::AddImage(arrow, {.sprite = "ui/IconArrowUp"});
    // Created after the fill, so the disc does not darken the text.
    auto& timeObj = Kit::UiNode(rt, "CurrentTimeTxt", &box, kRects.currentTimeTxt);
    auto& timeText = BoardLabel(timeObj, "15s", 44);
    auto& boxBtn = box.AddComponent<BoxBtn>();
    boxBtn.fill = &fill;
    boxBtn.currentTimeTxt = &timeText;
    boxBtn.arrowUp = arrow.SelfRef();
    boxBtn.fireVfx = fire.SelfRef();
    // The glow, the arrow and the time label start hidden; BoxBtn keeps references to the first
    // two and a pointer to the label's text.
    fire.SetActive(false);
    arrow.SetActive(false);
    timeObj.SetActive(false);

    // ---- the stand-in message strip ----
    auto& banner = Kit::UiNode(rt, "BoardBanner", &canvasObj, kRects.banner);
    Kit::AddImage(
        banner,
        {.sprite = "ui/Banner", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    auto& bannerLabel = Kit::UiNode(rt, "BannerTxt", &banner, kRects.bannerTxt);
    auto& bannerText = BoardLabel(bannerLabel, "", 56);
    // The strip is left active, unlike the hidden parts above: BoardBanner hides itself in
    // OnSingletonAwake, after it has set the message hook.
    banner.AddComponent<BoardBanner>().text = &bannerText;
}

}  // namespace

// Gives the board's physics layers their names. It can run again, or after other code has named
// layers, without changing what is there.
void DefineBoardLayers(Engine::Runtime& rt) {
    auto& layers = rt.Get<Engine::PhysicsLayers>();
    auto name = [&](int index, const char* n) {
        // Defines a layer only when its index has no name yet and the name is not in use at
        // another index. If either is taken, the existing definition stays.
        if (layers.LayerToName(index).empty() && layers.NameToLayer(n) < 0)
            layers.DefineLayer(index, n);
    };
    name(BoardLayers::kTower, BoardLayers::kTowerName);
    name(BoardLayers::kBullet, BoardLayers::kBulletName);
    name(BoardLayers::kDragTower, BoardLayers::kDragTowerName);
}

void RegisterBoardTemplates(Engine::Runtime& rt) {
    // The board turret and its looks belong with the rest of the battle's templates.
    RegisterCombatTemplates(rt);
    // The HasTemplate checks let this function be called more than once, and a template registered
    // earlier under the same name is kept.
    if (!rt.HasTemplate(kBoardTile))
        rt.RegisterTemplate(kBoardTile, [](Engine::GameObject& o) {
            // The negative order puts the tiles behind sprites left at order 0.
            Kit::AddSprite(o, {.sprite = "base/Tile", .sortingOrder = -5});
        });
    if (!rt.HasTemplate(kBenchTower)) rt.RegisterTemplate(kBenchTower, BuildBenchTower);
}

// Creates new objects on each call, without looking for an existing board, so it is meant to run
// once per scene. Only the layer and template steps check for earlier work.
void BuildBoard(Engine::Runtime& rt) {
    DefineBoardLayers(rt);
    RegisterBoardTemplates(rt);

    auto& catalogObj = rt.CreateObject("TowerCreater");
    auto& catalog = catalogObj.AddComponent<TowerCreater>();
    // The catalogue is read from the data file while the scene is built, before the match manager
    // and the bench are created.
    catalog.towerSOs = LoadTowerCatalog(rt.DataFile("towers.json"));
    catalog.towerBase = kTowerBase;

    auto& boardObj = rt.CreateObject("MatchManager");
    // Tiles and turrets get separate parents under the match manager, so one group can be walked
    // or cleared without the other.
    auto& tiles = rt.CreateObject("BaseHolder", &boardObj);
    auto& turrets = rt.CreateObject("TowerHolder", &boardObj);
    auto& board = boardObj.AddComponent<MatchManager>();
    board.baseHolder = tiles.SelfRef();
    board.towerHolder = turrets.SelfRef();
    // A template name, registered by RegisterBoardTemplates above.
    board.baseTile = kBoardTile;

    BuildBench(rt);
}

}  // namespace Ostmere
