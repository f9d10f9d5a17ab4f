/*
 * Builds the shop, monster book and privacy panels and two HUD buttons in code, taking fixed
 * positions from one table of rectangles. The panel builders share a path: a dimmed full-canvas
 * root, a handler component on it, a card below, then images, labels and buttons whose references
 * are stored for later updates. The shop and the book also share the ribbon card and the
 * three-column scrolling list, filled from the tower catalogue and the enemy records. Each panel
 * is left inactive once wired, and taps return to its handler through a captured pointer.
 */
#include "ui/collection_panels_scene.h"

#include <fmt/format.h>

#include "board/tower_creater.h"
#include "combat/enemy_data.h"
#include "core/scene_kit/scene_kit.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui/monsters_book_ui.h"
#include "ui/privacy_policy_ui.h"
#include "ui/shop_ui.h"

namespace Ostmere {

namespace {

using Engine::Color;
using Engine::Vec2;
using Kit::RectDef;

// The three panel builders copy this pair into their handlers, so a change here retimes all of
// them together.
constexpr float kFadeIn = 0.35f;
constexpr float kFadeOut = 0.25f;
constexpr Color kInk{0.17f, 0.13f, 0.25f, 1};      // dark text on the cream panels
constexpr Color kSoftInk{0.45f, 0.38f, 0.58f, 1};  // second line of a card
// The alpha of 0.55 leaves the scene visible behind an open panel; the image made with this colour
// also takes the pointer.
constexpr Color kBackdrop{0.03f, 0.05f, 0.1f, 0.55f};

// Where the pieces sit, in canvas pixels.
struct CollectionRects {
    // ---- a big list panel (shop, book) ----
    // It ends above the medium-rectangle ad (500 high, 30 above the bottom edge) that shows
    // while the panel is open, so the ad never covers a card; the list scrolls instead.
    RectDef listPanel{.size = {1000, 1200}, .pos = {0, 190}};
    // Positions are offsets between centres unless an anchor is given. The card's top edge is at
    // 600, so a ribbon 164 high centred at 590 covers 508 to 672 and stands 72 above the card.
    RectDef listHeader{.size = {780, 164}, .pos = {0, 590}};
    RectDef listHeaderTxt{.size = {600, 110}, .pos = {0, 12}};
    RectDef listClose{.size = {120, 120}, .pos = {440, 590}};
    RectDef closeIcon{.size = {86, 86}};
    // Covers 480 down to -570 inside the card: 28 below the ribbon's lower edge and 30 above the
    // card's bottom. Moving the ribbon or resizing the card means working this out again.
    RectDef listView{.size = {920, 1050}, .pos = {0, -45}};
    // Both card kinds are 284 wide, so a step of 300 leaves gaps of 16. Three columns take 2 * 300
    // + 284 = 884 of the view's 920, with 18 free on each side; a wider step would soon be clipped
    // by the mask.
    float cardColumnStep = 300;
    // ---- a shop card ----
    Vec2 shopCard{284, 410};
    // Must stay above the card height of 410, or rows overlap; 440 leaves 30 between them.
    float shopRowStep = 440;
    RectDef shopAvatar{.size = {176, 176}, .pos = {0, 92}};
    // Overlaps the avatar's upper left corner on purpose of the numbers: the badge reaches right
    // to -69 and down to 133, while the avatar starts at -88 and ends at 180.
    RectDef shopLevelBadge{.size = {70, 70}, .pos = {-104, 168}};
    RectDef shopLevelTxt{.size = {70, 50}};
    RectDef shopDamageIcon{.size = {40, 40}, .pos = {-104, -18}};
    // The left edge is 8 - 85 = -77 and the icon ends at -84, so left-aligned text starts 7 after
    // the icon. The rate line uses the same columns, 42 lower.
    RectDef shopDamageTxt{.size = {170, 40}, .pos = {8, -18}};
    RectDef shopRateIcon{.size = {40, 40}, .pos = {-104, -60}};
    RectDef shopRateTxt{.size = {170, 40}, .pos = {8, -60}};
    RectDef shopBuyBtn{.size = {240, 96}, .pos = {0, -148}};
    RectDef shopPriceIcon{.size = {52, 52}, .pos = {-70, 4}};
    RectDef shopPriceTxt{.size = {150, 60}, .pos = {20, 4}};
    // Same size as shopBuyBtn, so the grey cover hides the whole button; change the two together.
    RectDef shopCover{.size = {240, 96}};
    RectDef shopLockIcon{.size = {130, 130}, .pos = {0, 70}};
    // Sits at the height of the buy button, so the lock text takes the button's place when the
    // cover is shown.
    RectDef shopLockTxt{.size = {240, 60}, .pos = {0, -148}};
    // ---- a book card ----
    Vec2 bookCard{284, 360};
    // Same rule as in the shop: 385 against a card height of 360 leaves 25 between rows.
    float bookRowStep = 385;
    RectDef bookAvatar{.size = {200, 200}, .pos = {0, 52}};
    RectDef bookName{.size = {250, 52}, .pos = {0, -98}};
    RectDef bookType{.size = {250, 40}, .pos = {0, -140}};
    // ---- the consent ----
    RectDef consentPanel{.size = {920, 1060}, .pos = {0, 20}};
    RectDef consentHeader{.size = {800, 168}, .pos = {0, 510}};
    RectDef consentHeaderTxt{.size = {620, 110}, .pos = {0, 12}};
    RectDef consentIcon{.size = {170, 170}, .pos = {0, 300}};
    RectDef consentText{.size = {760, 380}, .pos = {0, 20}};
    RectDef consentToggle{.size = {96, 96}, .pos = {-150, -230}};
    RectDef consentTick{.size = {96, 96}};
    // Starts at 60 - 150 = -90, which is 12 to the right of the tick box, whose right edge is at
    // -102.
    RectDef consentToggleTxt{.size = {300, 80}, .pos = {60, -230}};
    RectDef consentContinue{.size = {460, 160}, .pos = {0, -400}};
    RectDef consentContinueTxt{.size = {400, 100}, .pos = {0, 6}};
    // ---- HUD buttons ----
    // Under the base-upgrade button on the left edge.
    RectDef shopBtn{.size = {150, 150}, .pos = {90, -950}, .anchor = Kit::kTopLeft};
    // 170 below the shop button; both are 150 high, so 20 stays free between them.
    RectDef bookBtn{.size = {150, 150}, .pos = {90, -1120}, .anchor = Kit::kTopLeft};
    RectDef hudBtnIcon{.size = {100, 100}, .pos = {0, 6}};
    // Reaches 54 + 24 = 78 from the button's centre, 3 past its edge at 75, so the dot sits on the
    // upper right corner.
    RectDef hudBtnPing{.size = {48, 48}, .pos = {54, 54}};
};
constexpr CollectionRects kRects;

// Makes the layer a panel lives on. The backdrop takes the pointer, so taps beside the card do not
// fall through to what lies behind, and the CanvasGroup is on the same object to which the
// builders then add their handler.
Engine::GameObject& PanelRoot(Engine::Runtime& rt, const std::string& name,
                              Engine::GameObject& canvas) {
    auto& root = Kit::UiFill(rt, name, &canvas);
    Kit::AddImage(root, {.color = kBackdrop, .raycast = true, .preserveAspect = false});
    root.AddComponent<Engine::CanvasGroup>();
    return root;
}

// Puts a text on a node of its own, so its rectangle is independent of the parent's. It is used
// directly for text on ribbons, buttons and covers, where the outline setting is left at its
// default.
Engine::Text& Label(Engine::Runtime& rt, const char* name, Engine::GameObject& parent,
                    const RectDef& rect, const Kit::LabelDef& def) {
    auto& obj = Kit::UiNode(rt, name, &parent, rect);
    return Kit::AddLabel(obj, def);
}

// Goes through Label but sets the outline width to 0, for dark text that lies straight on a light
// card.
Engine::Text& InkLabel(Engine::Runtime& rt, const char* name, Engine::GameObject& parent,
                       const RectDef& rect, const std::string& text, float size, Color color = kInk,
                       Engine::TextAnchor align = Engine::TextAnchor::MiddleCenter) {
    return Label(
        rt, name, parent, rect,
        {.text = text, .fontSize = size, .color = color, .alignment = align, .outlineWidth = 0});
}

// The panel card with its ribbon title and close button; returns the card.
Engine::GameObject& ListCard(Engine::Runtime& rt, Engine::GameObject& root, const char* title,
                             const char* closeName, std::function<void()> onClose) {
    auto& card = Kit::UiNode(rt, "PopRect", &root, kRects.listPanel);
    Kit::AddImage(
        card, {.sprite = "ui/Panel", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    auto& header = Kit::UiNode(rt, "Header", &card, kRects.listHeader);
    Kit::AddImage(
        header,
        {.sprite = "ui/PanelHeader", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    Label(rt, "TitleTxt", header, kRects.listHeaderTxt, {.text = title, .fontSize = 70});
    auto& close = Kit::UiNode(rt, closeName, &card, kRects.listClose);
    // The callback is moved because this is its last use; the button owns it from here on.
    Kit::AddButton(close, {.sprite = "ui/IconClose"}).onClick.Add(std::move(onClose));
    return card;
}

// A clipped, vertically scrolled list inside `card`; returns the content that holds the cards.
Engine::GameObject& VerticalList(Engine::Runtime& rt, Engine::GameObject& card, const char* name,
                                 int rows, float rowStep) {
    // The view is the fixed window and the content node below it is what moves. Cards have to be
    // added to the returned content; a card added to the view itself would not scroll.
    auto& view = Kit::UiNode(rt, name, &card, kRects.listView);
    // Transparent, but it takes the pointer, so a drag between the cards still scrolls.
    Kit::AddImage(view, {.color = Color(1, 1, 1, 0), .raycast = true, .preserveAspect = false});
    // Cuts off cards that scroll past the view's edges, while the mask's own graphic stays
    // undrawn.
    view.AddComponent<Engine::Mask>().showMaskGraphic = false;
    auto& scroll = view.AddComponent<Engine::ScrollRect>();
    scroll.horizontal = false;
    // The extra 20 matches the top margin used by GridSpot. Seven shop cards need 3 rows, so 3 *
    // 440 + 20 = 1340, which is 290 more than the view shows and therefore the scroll distance.
    const float height = static_cast<float>(rows) * rowStep + 20;
    // Anchor and pivot are both at the top, so extra rows lengthen the content downwards and the
    // first row is in view at the start.
    auto& content = Kit::UiNode(
        rt, std::string(name) + "Content", &view,
        {.size = {kRects.listView.size.x, height}, .anchor = Kit::kTop, .pivot = Kit::kTop});
    scroll.content = &Engine::RectOf(content);
    // Clamped stops the list at its ends, so a drag cannot pull the cards away from the frame.
    scroll.movementType = Engine::ScrollRect::MovementType::Clamped;
    return content;
}

// Gives a card's centre measured from the top centre of the content, which is why cards are
// anchored at the top. Cards fill rows of three from the left. Shop card 4 has column 1 and row 1,
// so x is 0 and y is -20 - 205 - 440 = -665.
Vec2 GridSpot(int i, float rowStep, Vec2 cardSize) {
    const int col = i % 3, row = i / 3;
    return {static_cast<float>(col - 1) * kRects.cardColumnStep,
            -20 - cardSize.y / 2 - static_cast<float>(row) * rowStep};
}

// Builds one shop card and hands its changeable parts to the TowerCad, which can then update them
// without searching the tree. The index decides only the node's name and its place in the grid;
// everything about the tower comes from the entry passed in.
TowerCad& BuildTowerCad(Engine::Runtime& rt, Engine::GameObject& content, int i,
                        const TowerSO& so) {
    auto& obj = Kit::UiNode(rt, fmt::format("TowerCad{}", i), &content,
                            {.size = kRects.shopCard,
                             .pos = GridSpot(i, kRects.shopRowStep, kRects.shopCard),
                             .anchor = Kit::kTop});
    auto& cad = obj.AddComponent<TowerCad>();
    cad.towerSO = so;
    TowerCad* self = &cad;
    // The button is the whole card, so a tap on the avatar or the figures calls BuyBtn too. The
    // yellow BuyBtn node below is only an image. The captured pointer refers to a component on the
    // same object as the button.
    Kit::AddButton(obj, {.sprite = "ui/ShopCard", .type = Engine::Image::Type::Sliced})
        .onClick.Add([self] { self->BuyBtn(); });

    auto& avatar = Kit::UiNode(rt, "Avatar", &obj, kRects.shopAvatar);
    cad.avatar = Kit::AddImage(avatar, {.sprite = so.avatar}).SelfRef<Engine::Image>();
    auto& badge = Kit::UiNode(rt, "LevelBadge", &obj, kRects.shopLevelBadge);
    Kit::AddImage(badge, {.sprite = "ui/LevelBadge"});
    cad.levelTxt = Label(rt, "LevelTxt", badge, kRects.shopLevelTxt, {.text = "1", .fontSize = 36})
                       .SelfRef<Engine::Text>();

    auto& dmgIcon = Kit::UiNode(rt, "DamegeIcon", &obj, kRects.shopDamageIcon);
    Kit::AddImage(dmgIcon, {.sprite = "ui/IconSwords"});
    // The question marks are starting text; the reference kept in the card is what allows the real
    // figure to be written over them.
    cad.damegeTxt = InkLabel(rt, "DamegeTxt", obj, kRects.shopDamageTxt, "???", 32, kInk,
                             Engine::TextAnchor::MiddleLeft)
                        .SelfRef<Engine::Text>();
    auto& rateIcon = Kit::UiNode(rt, "AtkSpeedIcon", &obj, kRects.shopRateIcon);
    Kit::AddImage(rateIcon, {.sprite = "ui/IconBoost"});
    cad.atkSpeedTxt = InkLabel(rt, "AtkSpeedTxt", obj, kRects.shopRateTxt, "???", 32, kInk,
                               Engine::TextAnchor::MiddleLeft)
                          .SelfRef<Engine::Text>();

    auto& buy = Kit::UiNode(rt, "BuyBtn", &obj, kRects.shopBuyBtn);
    Kit::AddImage(
        buy,
        {.sprite = "ui/BtnYellow", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    cad.buyBtn = buy.SelfRef();
    // ByCoin and ByAds fill the same rectangle, with icon and text at the same spots, so they are
    // alternatives: one has to be hidden while the other shows. A new card starts with the coin
    // price.
    auto& byCoin = Kit::UiNode(rt, "ByCoin", &buy, {.size = kRects.shopBuyBtn.size});
    Kit::AddImage(Kit::UiNode(rt, "CoinIcon", &byCoin, kRects.shopPriceIcon),
                  {.sprite = "ui/IconCoin"});
    cad.priceTxt =
        Label(rt, "PriceTxt", byCoin, kRects.shopPriceTxt, {.text = "10", .fontSize = 44})
            .SelfRef<Engine::Text>();
    cad.byCoin = byCoin.SelfRef();
    auto& byAds = Kit::UiNode(rt, "ByAds", &buy, {.size = kRects.shopBuyBtn.size});
    Kit::AddImage(Kit::UiNode(rt, "AdIcon", &byAds, kRects.shopPriceIcon), {.sprite = "ui/IconAd"});
    Label(rt, "FreeTxt", byAds, kRects.shopPriceTxt, {.text = "Free", .fontSize = 44});
    cad.byAds = byAds.SelfRef();
    byAds.SetActive(false);
    // Made after both price groups because it has to lie over whichever is showing. It starts
    // hidden, so a new card has the normal button look.
    auto& grey = Kit::UiNode(rt, "GrayScale", &buy, kRects.shopCover);
    Kit::AddImage(
        grey,
        {.sprite = "ui/GreyCover", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    cad.grayScale = grey.SelfRef();
    grey.SetActive(false);

    // Spans the full card and is the last child made, so avatar, figures and button are all under
    // it. It also starts hidden: a fresh card looks unlocked until its locked node is switched on.
    auto& locked = Kit::UiNode(rt, "Locked", &obj, {.size = kRects.shopCard});
    Kit::AddImage(
        locked,
        {.sprite = "ui/LockCover", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    Kit::AddImage(Kit::UiNode(rt, "LockIcon", &locked, kRects.shopLockIcon),
                  {.sprite = "ui/IconLock"});
    Label(rt, "LockTxt", locked, kRects.shopLockTxt, {.text = "Locked", .fontSize = 40});
    cad.locked = locked.SelfRef();
    locked.SetActive(false);
    return cad;
}

// Builds one book card, which has no button and so reacts to no tap. The avatar is set from the
// record at once, whereas name and type start as question marks and are reached later through the
// stored references.
MonsterBook& BuildMonsterCard(Engine::Runtime& rt, Engine::GameObject& content, int i,
                              const EnemyVisualSO& look) {
    auto& obj = Kit::UiNode(rt, fmt::format("MonsterBook{}", i), &content,
                            {.size = kRects.bookCard,
                             .pos = GridSpot(i, kRects.bookRowStep, kRects.bookCard),
                             .anchor = Kit::kTop});
    auto& card = obj.AddComponent<MonsterBook>();
    Kit::AddImage(
        obj,
        {.sprite = "ui/BookCard", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    auto& avatar = Kit::UiNode(rt, "Avatar", &obj, kRects.bookAvatar);
    card.avatar = Kit::AddImage(avatar, {.sprite = look.avatar}).SelfRef<Engine::Image>();
    card.monsterName =
        InkLabel(rt, "MonsterName", obj, kRects.bookName, "???", 42).SelfRef<Engine::Text>();
    card.monsterType = InkLabel(rt, "MonsterType", obj, kRects.bookType, "???", 30, kSoftInk)
                           .SelfRef<Engine::Text>();
    return card;
}

// Rounds up to whole rows of three: 6 cards give 2, 7 give 3, and 0 give 0, in which case the list
// is just its margin of 20. The 3 has to match the column count in GridSpot.
int Rows(std::size_t cards) {
    return static_cast<int>((cards + 2) / 3);
}

}  // namespace

// Builds the shop from the catalogue as it stands at the time of the call. Towers added to the
// catalogue afterwards get no card here, so the TowerCreater has to exist and be filled first.
ShopUIHandler& BuildShopPanel(Engine::Runtime& rt, Engine::GameObject& canvas) {
    auto& root = PanelRoot(rt, "ShopUIHandler", canvas);
    auto& shop = root.AddComponent<ShopUIHandler>();
    shop.fadeInDur = kFadeIn;
    shop.fadeOutDur = kFadeOut;
    // The close button is a descendant of the root that carries this handler, so the pointer it
    // captures belongs to the same tree.
    ShopUIHandler* self = &shop;
    auto& card = ListCard(rt, root, "Shop", "ShopCloseBtn", [self] { self->CloseBtn(); });
    shop.popRect = Engine::RectOf(card).SelfRef<Engine::RectTransform>();
    const TowerCreater* catalog = TowerCreater::Instance();
    // Without a TowerCreater the panel is still built, with an empty list, so callers always
    // receive a handler.
    const std::vector<TowerSO> kinds = catalog ? catalog->towerSOs : std::vector<TowerSO>{};
    auto& content = VerticalList(rt, card, "ShopList", Rows(kinds.size()), kRects.shopRowStep);
    // Cards are stored in catalogue order, so towerCads[i] shows the tower at towerSOs[i].
    for (std::size_t i = 0; i < kinds.size(); ++i)
        shop.towerCads.push_back(
            BuildTowerCad(rt, content, static_cast<int>(i), kinds[i]).SelfRef<TowerCad>());
    // Hidden as the last step, once every child and reference is in place.
    root.SetActive(false);
    return shop;
}

// Follows the same steps as the shop, but its cards come from the static enemy records, so it
// needs no scene object to exist beforehand. monsterBooks keeps the order of those records.
MonstersBookUIHandler& BuildMonsterBookPanel(Engine::Runtime& rt, Engine::GameObject& canvas) {
    auto& root = PanelRoot(rt, "MonstersBookUIHandler", canvas);
    auto& book = root.AddComponent<MonstersBookUIHandler>();
    book.fadeInDur = kFadeIn;
    book.fadeOutDur = kFadeOut;
    MonstersBookUIHandler* self = &book;
    auto& card = ListCard(rt, root, "Monsters", "BookCloseBtn", [self] { self->CloseBtn(); });
    const auto& looks = EnemyDictionary::Records();
    auto& content = VerticalList(rt, card, "BookList", Rows(looks.size()), kRects.bookRowStep);
    for (std::size_t i = 0; i < looks.size(); ++i)
        book.monsterBooks.push_back(
            BuildMonsterCard(rt, content, static_cast<int>(i), looks[i]).SelfRef<MonsterBook>());
    root.SetActive(false);
    return book;
}

// Lays out a card of its own instead of using ListCard, because the consent has no close button:
// the controls wired here are the sentence, the toggle and Continue.
PrivacyPolicyUIHandler& BuildPrivacyPanel(Engine::Runtime& rt, Engine::GameObject& canvas) {
    auto& root = PanelRoot(rt, "PrivacyPolicyUIHandler", canvas);
    auto& panel = root.AddComponent<PrivacyPolicyUIHandler>();
    panel.fadeInDur = kFadeIn;
    panel.fadeOutDur = kFadeOut;
    PrivacyPolicyUIHandler* self = &panel;

    auto& card = Kit::UiNode(rt, "PopRect", &root, kRects.consentPanel);
    Kit::AddImage(
        card, {.sprite = "ui/Panel", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    auto& header = Kit::UiNode(rt, "Header", &card, kRects.consentHeader);
    Kit::AddImage(
        header,
        {.sprite = "ui/PanelHeader", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    Label(rt, "TitleTxt", header, kRects.consentHeaderTxt, {.text = "Welcome!", .fontSize = 72});
    Kit::AddImage(Kit::UiNode(rt, "Icon", &card, kRects.consentIcon), {.sprite = "ui/IconBook"});

    // Starts empty and is stored as the panel's title, through which the sentence can be filled
    // in. Wrapping is turned on so that a long text stays within the 760 wide rectangle.
    auto& text = InkLabel(rt, "PrivacyText", card, kRects.consentText, "", 46);
    text.wrap = true;
    text.lineSpacing = 1.15f;
    text.raycastTarget = true;  // taps on the sentence reach the panel's link test
    panel.title = text.SelfRef<Engine::Text>();

    auto& box = Kit::UiNode(rt, "PrivacyToggle", &card, kRects.consentToggle);
    auto& boxImg = Kit::AddImage(box, {.sprite = "ui/TickBox", .raycast = true});
    auto& tick = Kit::UiNode(rt, "Tick", &box, kRects.consentTick);
    auto& tickImg = Kit::AddImage(tick, {.sprite = "ui/Tick"});
    auto& toggle = box.AddComponent<Engine::Toggle>();
    // The box is the part that reacts to the pointer, and the tick is the graphic that follows the
    // on state.
    toggle.targetGraphic = &boxImg;
    toggle.graphic = &tickImg;
    // Consent starts unticked. The state is set silently and before the listener is added, so
    // OnToggleValueChange is not called while the panel is being built.
    toggle.SetIsOnWithoutNotify(false);
    // The new value is dropped here; the handler can read the state from the toggle reference
    // stored just below.
    toggle.onValueChanged.Add([self](bool) { self->OnToggleValueChange(); });
    panel.toggle = toggle.SelfRef<Engine::Toggle>();
    InkLabel(rt, "ToggleTxt", card, kRects.consentToggleTxt, "I agree", 50, kInk,
             Engine::TextAnchor::MiddleLeft);

    auto& cont = Kit::UiNode(rt, "PrivacyContinueBtn", &card, kRects.consentContinue);
    // Every press reaches ContinueBtn whatever the toggle says; no condition on the tick is
    // attached to the button itself.
    Kit::AddButton(cont, {.sprite = "ui/BtnGreen", .type = Engine::Image::Type::Sliced})
        .onClick.Add([self] { self->ContinueBtn(); });
    Label(rt, "ContinueTxt", cont, kRects.consentContinueTxt, {.text = "Continue", .fontSize = 60});
    // The grey look of the button is designer wiring the panel never switches on.
    auto& grey = Kit::UiNode(rt, "GrayBtn", &cont, {.size = kRects.consentContinue.size});
    Kit::AddImage(
        grey,
        {.sprite = "ui/BtnGrey", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    panel.grayBtn = grey.SelfRef();
    grey.SetActive(false);

    root.SetActive(false);
    return panel;
}

// Builds both HUD buttons with one local helper, then gives each its own component, dot and click
// handler. The helper captures its arguments by reference, so it must not be kept beyond this
// call.
void BuildShopAndBookButtons(Engine::Runtime& rt, Engine::GameObject& hudCanvas) {
    auto button = [&rt, &hudCanvas](const char* name, const RectDef& rect, const char* icon,
                                    const char* btnSprite) -> Engine::GameObject& {
        auto& obj = Kit::UiNode(rt, name, &hudCanvas, rect);
        Kit::AddButton(obj, {.sprite = btnSprite});
        Kit::AddImage(Kit::UiNode(rt, "Icon", &obj, kRects.hudBtnIcon), {.sprite = icon});
        return obj;
    };
    auto& shopObj = button("ShopBtn", kRects.shopBtn, "ui/IconShop", "ui/BtnRound");
    auto& shop = shopObj.AddComponent<ShopBtn>();
    auto& shopPing = Kit::UiNode(rt, "Ping", &shopObj, kRects.hudBtnPing);
    Kit::AddImage(shopPing, {.sprite = "ui/Ping"});
    // The dot is left active here; the component holds the reference with which it can be
    // switched.
    shop.ping = shopPing.SelfRef();
    ShopBtn* s = &shop;
    // The lookup relies on the helper having just added a Button to this object; the result is
    // used without a null check.
    shopObj.GetComponent<Engine::Button>()->onClick.Add([s] { s->OnClickShopBtn(); });

    auto& bookObj = button("MonsterDictionaryBtn", kRects.bookBtn, "ui/IconBook", "ui/BtnRound");
    auto& book = bookObj.AddComponent<MonsterDictionaryBtn>();
    auto& bookPing = Kit::UiNode(rt, "Ping", &bookObj, kRects.hudBtnPing);
    Kit::AddImage(bookPing, {.sprite = "ui/Ping"});
    book.ping = bookPing.SelfRef();
    MonsterDictionaryBtn* b = &book;
    // Component and button share one object, so the captured pointer is to a neighbour of the
    // button that calls it.
    bookObj.GetComponent<Engine::Button>()->onClick.Add([b] { b->OnClickBookBtn(); });
}

}  // namespace Ostmere
