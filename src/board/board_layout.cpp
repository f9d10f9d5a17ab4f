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

constexpr const char* kTowerBase = "TowerBase";
constexpr const char* kBoardTile = "BoardTile";
constexpr const char* kBenchTower = "BenchTower";

// Interface rectangles are placed in canvas pixels (origin bottom left, y up) and by screen
// height from the top where that reads better; this converts the latter.
constexpr float FromTop(float screenY) {
    return Engine::kCanvasHeight - screenY;
}

Engine::GameObject& UiNode(Engine::Runtime& rt, const std::string& name, Engine::GameObject* parent,
                           Vec2 size, Vec2 anchoredPos, Vec2 anchor = {0.5f, 0.5f}) {
    auto& obj = rt.CreateObject(name, parent);
    obj.SetLayer(Engine::kUiLayer);
    auto& rect = obj.AddComponent<Engine::RectTransform>();
    rect.Place(anchor, {0.5f, 0.5f}, size, anchoredPos);
    return obj;
}

Engine::Image& UiImage(Engine::GameObject& obj, const std::string& sprite, bool raycast) {
    auto& img = obj.AddComponent<Engine::Image>();
    img.sprite = sprite;
    img.raycastTarget = raycast;
    img.preserveAspect = true;
    return img;
}

Engine::Text& UiText(Engine::GameObject& obj, const std::string& text, float size) {
    auto& t = obj.AddComponent<Engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.alignment = Engine::TextAnchor::MiddleCenter;
    t.bold = true;
    t.wrap = false;
    t.outlineWidth = 3;
    t.outlineColor = Engine::Color::FromRgb(0x2b2140);
    return t;
}

void BuildBenchTower(Engine::GameObject& root) {
    Engine::Runtime& rt = root.runtime();
    root.SetLayer(Engine::kUiLayer);
    root.AddComponent<Engine::RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, {150, 150});
    auto& glow = UiNode(rt, "CadVfx", &root, {210, 210}, {});
    UiImage(glow, "ui/Glow", false);
    auto& avatar = UiNode(rt, "Avatar", &root, {150, 150}, {});
    auto& avatarImg = UiImage(avatar, "", false);
    auto& badge = UiNode(rt, "LevelBg", &root, {60, 60}, {50, -50});
    UiImage(badge, "ui/LevelBadge", false);
    auto& label = UiNode(rt, "LevelTxt", &badge, {60, 60}, {});
    auto& text = UiText(label, "1", 34);
    auto& box = UiNode(rt, "Box", &root, {150, 150}, {});
    UiImage(box, "TowerBox", false);

    auto& tower = root.AddComponent<TowerUi>();
    tower.avatar = &avatarImg;
    tower.levelBg = badge.SelfRef();
    tower.levelTxt = &text;
    tower.box = box.SelfRef();
    tower.cadVfx = glow.SelfRef();
    box.SetActive(false);
    glow.SetActive(false);
}

void BuildBench(Engine::Runtime& rt) {
    auto& canvasObj = rt.CreateObject("BenchCanvas");
    canvasObj.AddComponent<Engine::Canvas>().sortingOrder = BoardLayout::kBenchSortingOrder;

    auto& tray = UiNode(rt, "BenchTray", &canvasObj, {1080, 560}, {0, 280}, {0.5f, 0});
    auto& trayImg = UiImage(tray, "ui/Tray", false);
    trayImg.type = Engine::Image::Type::Sliced;
    trayImg.preserveAspect = false;

    // The bench area: its slots take the pointer and pass it up to the bench.
    auto& area = UiNode(rt, "Bench", &canvasObj, {1080, 400}, {0, 365}, {0.5f, 0});
    std::vector<Engine::Ref<TowerUiBase>> slots;
    for (int k = 0; k < BoardLayout::kBenchSlots; ++k) {
        const int row = k / BoardLayout::kBenchColumns;
        const int col = k % BoardLayout::kBenchColumns;
        Vec2 pos{-285.0f + 190.0f * static_cast<float>(col),
                 85.0f - 170.0f * static_cast<float>(row)};
        auto& slot = UiNode(rt, fmt::format("BenchSlot{}", k), &area, {160, 160}, pos);
        UiImage(slot, "ui/BenchSlot", true);
        slots.push_back(slot.AddComponent<TowerUiBase>().SelfRef<TowerUiBase>());
    }
    auto& towerHolder = UiNode(rt, "TowerUiHolder", &area, {1080, 400}, {});
    auto& bench = area.AddComponent<MergeUiHandler>();
    bench.towerUiBases = std::move(slots);
    bench.holder = Engine::RectOf(towerHolder).SelfRef<Engine::RectTransform>();
    bench.towerUiHolder = towerHolder.SelfRef();
    bench.towerUiTemplate = kBenchTower;

    // ---- discard ----
    auto& sell = UiNode(rt, "SellBtn", &canvasObj, {180, 180}, {150, FromTop(1815)}, {0, 0});
    UiImage(sell, "ui/SellBtn", true);
    auto& recycle = UiNode(rt, "RecycleIcon", &sell, {96, 96}, {});
    UiImage(recycle, "ui/IconTrash", false);
    sell.AddComponent<SellBtn>().recycleIcon = recycle.SelfRef();

    // ---- buy ----
    auto& buy = UiNode(rt, "BuyBtn", &canvasObj, {360, 150}, {540, FromTop(1815)}, {0, 0});
    auto& buyImg = UiImage(buy, "ui/BtnGreen", true);
    buyImg.type = Engine::Image::Type::Sliced;
    buyImg.preserveAspect = false;
    buy.AddComponent<Engine::Selectable>().targetGraphic = &buyImg;
    auto& buyAvatar = UiNode(rt, "BuyAvatar", &buy, {110, 110}, {-110, 4});
    auto& buyAvatarImg = UiImage(buyAvatar, "Tower_Lv1", false);
    auto& price = UiNode(rt, "PriceTxt", &buy, {200, 70}, {45, -22});
    auto& priceText = UiText(price, "10", 54);
    auto& level = UiNode(rt, "LevelTxt", &buy, {200, 50}, {45, 38});
    auto& levelText = UiText(level, "Lv.1", 36);
    auto& gray = UiNode(rt, "GrayScale", &buy, {360, 150}, {});
    auto& grayImg = UiImage(gray, "ui/BtnGrey", false);
    grayImg.type = Engine::Image::Type::Sliced;
    grayImg.preserveAspect = false;
    grayImg.color = Engine::Color(1, 1, 1, 0.6f);
    auto& ads = UiNode(rt, "ByAds", &buy, {80, 80}, {150, 55});
    UiImage(ads, "ui/IconAd", false);
    gray.SetActive(false);
    ads.SetActive(false);
    auto& buyBtn = buy.AddComponent<BuyBtn>();
    buyBtn.priceTxt = &priceText;
    buyBtn.levelTxt = &levelText;
    buyBtn.currentBuyAvatar = &buyAvatarImg;
    buyBtn.grayScale = gray.SelfRef();
    buyBtn.byAds = ads.SelfRef();

    // ---- auto-spawn box ----
    auto& box = UiNode(rt, "BoxBtn", &canvasObj, {190, 190}, {930, FromTop(1815)}, {0, 0});
    // The button's own image only takes the pointer; the fire glow is drawn behind the face.
    auto& boxImg = UiImage(box, "", true);
    boxImg.color = Engine::Color::Clear();
    auto& fire = UiNode(rt, "FireVfx", &box, {260, 260}, {});
    UiImage(fire, "ui/Glow", false).color = Engine::Color::FromRgb(0xff8a2a);
    auto& face = UiNode(rt, "Face", &box, {190, 190}, {});
    auto& faceImg = UiImage(face, "ui/BoxBtn", false);
    box.AddComponent<Engine::Selectable>().targetGraphic = &faceImg;
    auto& fillObj = UiNode(rt, "Fill", &box, {170, 170}, {});
    auto& fill = UiImage(fillObj, "", false);
    fill.color = Engine::Color(0.1f, 0.08f, 0.2f, 0.45f);
    fill.type = Engine::Image::Type::Filled;
    fill.fillMethod = Engine::Image::FillMethod::Radial360;
    fill.fillOrigin = Engine::Image::kOrigin360Top;
    fill.cornerRadius = 85;
    auto& arrow = UiNode(rt, "ArrowUp", &box, {70, 70}, {70, 70});
    UiImage(arrow, "ui/IconArrowUp", false);
    auto& timeObj = UiNode(rt, "CurrentTimeTxt", &box, {190, 60}, {0, -110});
    auto& timeText = UiText(timeObj, "15s", 44);
    auto& boxBtn = box.AddComponent<BoxBtn>();
    boxBtn.fill = &fill;
    boxBtn.currentTimeTxt = &timeText;
    boxBtn.arrowUp = arrow.SelfRef();
    boxBtn.fireVfx = fire.SelfRef();
    fire.SetActive(false);
    arrow.SetActive(false);
    timeObj.SetActive(false);

    // ---- the stand-in message strip ----
    auto& banner = UiNode(rt, "BoardBanner", &canvasObj, {900, 120}, {540, FromTop(1300)}, {0, 0});
    auto& bannerImg = UiImage(banner, "ui/Banner", false);
    bannerImg.type = Engine::Image::Type::Sliced;
    bannerImg.preserveAspect = false;
    auto& bannerLabel = UiNode(rt, "BannerTxt", &banner, {860, 100}, {});
    auto& bannerText = UiText(bannerLabel, "", 56);
    banner.AddComponent<BoardBanner>().text = &bannerText;
}

}  // namespace

void DefineBoardLayers(Engine::Runtime& rt) {
    auto& layers = rt.Get<Engine::PhysicsLayers>();
    auto name = [&](int index, const char* n) {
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
    if (!rt.HasTemplate(kBoardTile))
        rt.RegisterTemplate(kBoardTile, [](Engine::GameObject& o) {
            auto& s = o.AddComponent<Engine::SpriteRenderer>();
            s.sprite = "base/Tile";
            s.sortingOrder = -5;
        });
    if (!rt.HasTemplate(kBenchTower)) rt.RegisterTemplate(kBenchTower, BuildBenchTower);
}

void BuildBoard(Engine::Runtime& rt) {
    DefineBoardLayers(rt);
    RegisterBoardTemplates(rt);

    auto& catalogObj = rt.CreateObject("TowerCreater");
    auto& catalog = catalogObj.AddComponent<TowerCreater>();
    catalog.towerSOs = LoadTowerCatalog(rt.DataFile("towers.json"));
    catalog.towerBase = kTowerBase;

    auto& boardObj = rt.CreateObject("MatchManager");
    auto& tiles = rt.CreateObject("BaseHolder", &boardObj);
    auto& turrets = rt.CreateObject("TowerHolder", &boardObj);
    auto& board = boardObj.AddComponent<MatchManager>();
    board.baseHolder = tiles.SelfRef();
    board.towerHolder = turrets.SelfRef();
    board.baseTile = kBoardTile;

    BuildBench(rt);
}

}  // namespace Ostmere
