/*
 * Assembles the offer and preview panels, the base-upgrade button and the reward balloon, and
 * hands them to the HUD. BuildOffers is the entry: it finds or makes the panel canvas, puts the
 * two HUD pieces on the HUD canvas, builds the panels and stores them in the HUD's event observer.
 * The panel builders share OfferRoot, Card and the button helpers and take their layout mainly
 * from kRects. The skill buttons and the HUD's target must exist beforehand, because they are
 * looked up only once. OffersReport then reads the live objects for the state report.
 */
#include "ui/offers_scene.h"

#include <string>

#include "core/game_manager/game_manager.h"
#include "core/scene_kit/scene_kit.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "skills/skill_button.h"
#include "ui/balloon_offer.h"
#include "ui/game_play_ui_controller.h"
#include "ui/hud_scene.h"
#include "ui/previews.h"
#include "ui/reward_offers.h"
#include "ui/ui_action.h"
#include "ui/upgrade_base.h"

namespace Ostmere {

namespace {

using Engine::Color;
using Kit::RectDef;

// Seconds, copied into each panel by OfferRoot. AdOrDeclineOffer also uses fadeInDur for the
// pop-in of its buttons and for one leg of the main button's pulse, so a longer fade slows those
// too.
constexpr float kFadeIn = 0.35f;
constexpr float kFadeOut = 0.25f;
constexpr Color kDim{0.03f, 0.05f, 0.12f, 0.6f};
constexpr Color kInk{0.36f, 0.25f, 0.47f, 1};  // dark text on the cream card
constexpr Color kGold{1, 0.85f, 0.25f, 1};
constexpr Color kGreen{0.45f, 0.9f, 0.35f, 1};

// Where the pieces sit, in canvas pixels.
struct OfferRects {
    // ---- HUD ----
    RectDef upgradeBtn{.size = {170, 200}, .pos = {95, -770}, .anchor = Kit::kTopLeft};
    // The button rests at x 95, so it waits at 95 - 260 = -165, past the left edge of the canvas
    // it is anchored to.
    float upgradeSlide = 260;  // how far left it waits until the lesson brings it in
    RectDef upgradeIcon{.size = {96, 96}, .pos = {0, 14}};
    RectDef upgradeLevel{.size = {118, 46}, .pos = {-14, 74}};
    RectDef upgradeLevelTxt{.size = {110, 40}};
    RectDef upgradePriceCoin{.size = {44, 44}, .pos = {-50, -58}};
    RectDef upgradePriceTxt{.size = {104, 50}, .pos = {18, -58}};
    RectDef upgradeGray{.size = {170, 200}};
    RectDef upgradeAds{.size = {60, 60}, .pos = {70, 86}};
    // Same place as upgradeAds and nearly the same size, so the two marks cover each other if both
    // are on.
    RectDef upgradePing{.size = {58, 58}, .pos = {70, 86}};
    RectDef balloon{.size = {150, 236}, .pos = {0, -640}, .anchor = Kit::kTop};
    RectDef balloonInner{.size = {150, 236}};
    RectDef balloonReward{.size = {150, 46}, .pos = {0, 10}};
    RectDef shopPlace{.size = {10, 10}, .pos = {110, -330}, .anchor = Kit::kTopLeft};
    // ---- the shared frame ----
    RectDef ribbon{.size = {640, 140}};
    RectDef ribbonTxt{.size = {520, 96}, .pos = {0, 14}};
    Engine::Vec2 closeSize{110, 110};
    RectDef closeIcon{.size = {64, 64}};
    // ---- base upgrade ----
    RectDef upgradeCard{.size = {780, 860}, .pos = {0, 40}};
    RectDef upgradeBase{.size = {230, 230}, .pos = {0, 170}};
    RectDef levelFrom{.size = {200, 130}, .pos = {-190, -30}};
    RectDef levelTo{.size = {200, 130}, .pos = {190, -30}};
    RectDef levelArrow{.size = {100, 100}, .pos = {0, -30}};
    RectDef levelCaption{.size = {200, 50}, .pos = {0, 60}};
    RectDef levelNumber{.size = {200, 100}, .pos = {0, -10}};
    // Sits just above the decline button. Measured from the card's centre it spans -275 to -135,
    // and noThanks, at -340 and 96 high, spans -388 to -292. That leaves 17 pixels between them
    // and 42 to the card's lower edge at -430.
    RectDef adBtn{.size = {520, 140}, .pos = {0, -205}};
    RectDef adBtnAlone{.size = {520, 140}, .pos = {0, -270}};  // a card without a decline
    RectDef adIcon{.size = {76, 76}, .pos = {-185, 4}};
    RectDef adTxt{.size = {360, 90}, .pos = {40, 4}};
    RectDef noThanks{.size = {300, 96}, .pos = {0, -340}};
    RectDef noThanksTxt{.size = {280, 70}, .pos = {0, 4}};
    // ---- turret offer ----
    RectDef vipAvatar{.size = {240, 240}, .pos = {0, 175}};
    RectDef vipBadge{.size = {80, 80}, .pos = {100, -90}};
    RectDef vipLevel{.size = {200, 64}, .pos = {0, 20}};
    RectDef vipCount{.size = {160, 100}, .pos = {170, 110}};
    RectDef vipLine{.size = {660, 60}, .pos = {0, -55}};
    // ---- bonus pack ----
    RectDef packMiddle{.size = {600, 420}, .pos = {0, 60}};
    RectDef packLight{.size = {520, 520}, .pos = {0, 30}};
    RectDef packCoin{.size = {220, 220}, .pos = {0, 40}};
    RectDef packReward{.size = {400, 110}, .pos = {0, -130}};
    // ---- bonus skill ----
    RectDef skillIcon{.size = {200, 200}, .pos = {0, 185}};
    RectDef skillName{.size = {600, 80}, .pos = {0, 35}};
    RectDef skillText{.size = {620, 110}, .pos = {0, -52}};
    // ---- speed-up ----
    RectDef fastIcon{.size = {240, 240}, .pos = {0, 140}};
    RectDef fastText{.size = {620, 110}, .pos = {0, -70}};
    // ---- previews ----
    RectDef previewCard{.size = {820, 1060}, .pos = {0, 40}};
    // Centred on the same point as newHolder, so the new turret appears where the two halves meet.
    // With mergeHalfX 200 and a width of 220, the halves cover -310 to -90 and 90 to 310.
    RectDef mergeAnim{.size = {700, 300}, .pos = {0, 230}};
    RectDef mergeHalf{.size = {220, 220}};
    float mergeHalfX = 200;
    RectDef newHolder{.size = {300, 300}, .pos = {0, 230}};
    RectDef newGlow{.size = {460, 460}};
    RectDef newAvatar{.size = {280, 280}};
    RectDef levelHolder{.size = {90, 90}, .pos = {120, -110}};
    RectDef levelHolderTxt{.size = {80, 60}};
    RectDef statRow1{.size = {660, 80}, .pos = {0, 20}};
    RectDef statRow2{.size = {660, 80}, .pos = {0, -80}};
    RectDef statCaption{.size = {220, 60}, .pos = {-200, 0}};
    RectDef statOld{.size = {130, 60}, .pos = {20, 0}};
    RectDef statArrow{.size = {50, 50}, .pos = {120, 0}};
    RectDef statNew{.size = {150, 60}, .pos = {230, 0}};
    RectDef monsterName{.size = {620, 80}, .pos = {0, 30}};
    RectDef monsterType{.size = {300, 70}, .pos = {0, -50}};
    RectDef gift{.size = {420, 100}, .pos = {0, -190}};
    RectDef giftCoin{.size = {90, 90}, .pos = {-120, 0}};
    RectDef giftTxt{.size = {260, 100}, .pos = {50, 0}};
    RectDef claimHolder{.size = {700, 140}, .pos = {0, -350}};
    // Inside claimHolder, which reaches from -350 to 350, this button covers -325 to -5 and
    // claimPlain covers 30 to 310. Widening either one eats into the 35 pixel gap.
    RectDef claimx5{.size = {320, 136}, .pos = {-165, 0}};
    RectDef claimx5Icon{.size = {64, 64}, .pos = {-90, 4}};
    RectDef claimx5Txt{.size = {200, 80}, .pos = {40, 4}};
    RectDef claimPlain{.size = {280, 126}, .pos = {170, 0}};
    RectDef claimPlainTxt{.size = {260, 80}, .pos = {0, 4}};
};
constexpr OfferRects kRects;

Engine::Text& Label(Engine::GameObject& obj, const std::string& text, float size,
                    Color color = Color::White(), float outline = 3) {
    return Kit::AddLabel(obj,
                         {.text = text, .fontSize = size, .color = color, .outlineWidth = outline});
}
Engine::Text& InkLabel(Engine::GameObject& obj, const std::string& text, float size) {
    return Label(obj, text, size, kInk, 0);
}

// A panel over the dimmed battle: the root takes the pointer and the card sits on the backdrop.
// The opacity the panel fades is the whole panel's, or for the previews only the backdrop's: they
// drop it at once when closing while the card itself flies into its HUD button.
enum class Fade { WholePanel, BackdropOnly };
// Returns a panel whose own refs are still empty, apart from the canvas group. The calling builder
// fills them in and leaves the panel inactive.
template <class Panel>
Panel& OfferRoot(Engine::Runtime& rt, Engine::GameObject& canvas, const std::string& name,
                 Fade fade = Fade::WholePanel) {
    auto& root = Kit::UiFill(rt, name, &canvas);
    // Comes before the panel component is added, so that the panel does not wake while its refs
    // are still empty.
    root.SetActive(false);
    // Fully transparent, so it draws nothing, but it takes the pointer over the whole canvas and
    // keeps taps from reaching the battle behind the panel.
    Kit::AddImage(root, {.color = Color(0, 0, 0, 0), .raycast = true, .preserveAspect = false});
    // Made before the card, which the builders add to the root afterwards and which therefore lies
    // over it.
    auto& dim = Kit::UiFill(rt, "Backdrop", &root);
    Kit::AddImage(dim, {.color = kDim, .preserveAspect = false});
    // In the BackdropOnly case the group sits on the backdrop, a sibling of the card, so its
    // opacity has no effect on the card.
    auto& group = (fade == Fade::WholePanel ? root : dim).AddComponent<Engine::CanvasGroup>();
    auto& panel = root.AddComponent<Panel>();
    panel.canvasGroup = group.template SelfRef<Engine::CanvasGroup>();
    panel.fadeInDur = kFadeIn;
    panel.fadeOutDur = kFadeOut;
    return panel;
}

// The cream card with its ribbon title across the top edge.
Engine::GameObject& Card(Engine::Runtime& rt, Engine::GameObject& root, const RectDef& rect,
                         const std::string& title) {
    auto& card = Kit::UiNode(rt, "Popup", &root, rect);
    Kit::AddImage(
        card, {.sprite = "ui/Panel", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    // The ribbon follows the card's height. On the 860 high card its centre is at 430 - 40 = 390,
    // and being 140 high it covers 320 to 460, standing 30 pixels above the card's edge.
    auto& ribbon = Kit::UiNode(rt, "Ribbon", &card,
                               {.size = kRects.ribbon.size, .pos = {0, rect.size.y / 2 - 40}});
    Kit::AddImage(
        ribbon,
        {.sprite = "ui/PanelHeader", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    Label(Kit::UiNode(rt, "TitleTxt", &ribbon, kRects.ribbonTxt), title, 56);
    return card;
}

template <class F>
Engine::GameObject& Btn(Engine::Runtime& rt, Engine::GameObject& parent, const std::string& name,
                        const RectDef& rect, const std::string& sprite, F onClick) {
    auto& obj = Kit::UiNode(rt, name, &parent, rect);
    Kit::AddButton(obj, {.sprite = sprite, .type = Engine::Image::Type::Sliced})
        .onClick.Add(std::move(onClick));
    return obj;
}

template <class F>
Engine::GameObject& CloseX(Engine::Runtime& rt, Engine::GameObject& card, const RectDef& cardRect,
                           F onClick) {
    // Placed from the card's size so that it overhangs the top right corner. On the 780 by 860
    // card the centre is at (350, 390), and the 110 pixel button sticks out 15 pixels beyond both
    // edges. It also overlaps the end of the ribbon, so it has to be made after Card has run.
    auto& close =
        Btn(rt, card, "CloseBtn",
            {.size = kRects.closeSize, .pos = {cardRect.size.x / 2 - 40, cardRect.size.y / 2 - 40}},
            "ui/BtnRed", std::move(onClick));
    Kit::AddImage(Kit::UiNode(rt, "CloseIcon", &close, kRects.closeIcon),
                  {.sprite = "ui/IconClose"});
    return close;
}

// A green button with the ad mark and its caption.
template <class F>
Engine::GameObject& AdButton(Engine::Runtime& rt, Engine::GameObject& parent,
                             const std::string& name, const RectDef& rect, const RectDef& icon,
                             const RectDef& text, const std::string& caption, F onClick) {
    // Only the look of an ad button: nothing here asks for an ad, that is left to the onClick the
    // panel passes in.
    auto& btn = Btn(rt, parent, name, rect, "ui/BtnGreen", std::move(onClick));
    Kit::AddImage(Kit::UiNode(rt, "AdIcon", &btn, icon), {.sprite = "ui/IconAd"});
    Label(Kit::UiNode(rt, "Caption", &btn, text), caption, 48);
    return btn;
}

template <class F>
Engine::GameObject& NoThanks(Engine::Runtime& rt, Engine::GameObject& card, F onClick) {
    // The place is fixed for the upgradeCard layout; a card of another height would need its own
    // rect.
    auto& btn = Btn(rt, card, "NoThankBtn", kRects.noThanks, "ui/BtnGrey", std::move(onClick));
    Label(Kit::UiNode(rt, "Caption", &btn, kRects.noThanksTxt), "No, thanks", 44);
    return btn;
}

Engine::Ref<Engine::RectTransform> RectRef(Engine::GameObject& obj) {
    return Engine::RectOf(obj).SelfRef<Engine::RectTransform>();
}

// ---- HUD pieces ----

UpgradeBtn& BuildUpgradeBtn(Engine::Runtime& rt, Engine::GameObject& canvas) {
    auto& obj = Kit::UiNode(rt, "UpgradeBtn", &canvas, kRects.upgradeBtn);
    obj.SetActive(false);  // wired before it wakes: it reads the lesson flag then
    // Set up before the object is switched on below, like the button's refs: the direction and
    // distance describe the slide that brings the button in.
    auto& action = obj.AddComponent<UIAction>();
    action.fourDir = UIAction::FourDir::Left;
    action.dis = kRects.upgradeSlide;
    auto& button = obj.AddComponent<UpgradeBtn>();
    // The click handler holds a Ref, not a pointer, and does nothing if the button component is
    // gone by then.
    Engine::Ref<UpgradeBtn> ref = button.SelfRef<UpgradeBtn>();
    Kit::AddButton(obj, {.sprite = "ui/BtnBlue", .type = Engine::Image::Type::Sliced})
        .onClick.Add([ref] {
            if (auto* b = ref.Get()) b->SpawnBtn();
        });
    Kit::AddImage(Kit::UiNode(rt, "BaseIcon", &obj, kRects.upgradeIcon), {.sprite = "ui/IconBase"});
    auto& level = Kit::UiNode(rt, "LevelTag", &obj, kRects.upgradeLevel);
    Kit::AddImage(
        level,
        {.sprite = "ui/Banner", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    button.levelTxt = Label(Kit::UiNode(rt, "LevelTxt", &level, kRects.upgradeLevelTxt), "Lv.1", 34)
                          .SelfRef<Engine::Text>();
    Kit::AddImage(Kit::UiNode(rt, "PriceCoin", &obj, kRects.upgradePriceCoin),
                  {.sprite = "ui/IconCoin"});
    button.priceTxt = Label(Kit::UiNode(rt, "PriceTxt", &obj, kRects.upgradePriceTxt), "0", 40)
                          .SelfRef<Engine::Text>();
    // A veil over the button's full 170 by 200 at 60 % opacity, so the icon and price still show
    // through it. The ad mark and the ping are made after it and so lie above it.
    auto& gray = Kit::UiNode(rt, "GrayScale", &obj, kRects.upgradeGray);
    Kit::AddImage(gray, {.sprite = "ui/BtnGrey",
                         .color = Color(1, 1, 1, 0.6f),
                         .preserveAspect = false,
                         .type = Engine::Image::Type::Sliced});
    button.grayScale = gray.SelfRef();
    auto& ads = Kit::UiNode(rt, "ByAds", &obj, kRects.upgradeAds);
    Kit::AddImage(ads, {.sprite = "ui/IconAd"});
    button.byAds = ads.SelfRef();
    auto& ping = Kit::UiNode(rt, "Ping", &obj, kRects.upgradePing);
    Kit::AddImage(ping, {.sprite = "ui/IconArrowUp"});
    button.ping = RectRef(ping);
    button.uiAction = action.SelfRef<UIAction>();
    gray.SetActive(false);
    ads.SetActive(false);
    // Has to stay last: a ref assigned below this line would still be empty when the button wakes.
    obj.SetActive(true);
    return button;
}

RewardBtn& BuildBalloon(Engine::Runtime& rt, Engine::GameObject& canvas) {
    auto& obj = Kit::UiNode(rt, "RewardBtnRect", &canvas, kRects.balloon);
    auto& balloon = obj.AddComponent<RewardBtn>();
    // Two nested rects of the same size. The outer one carries RewardBtn, the inner one the
    // picture and the click. The balloon gets a ref to each, so one can be moved without changing
    // the other's local position.
    auto& inner = Kit::UiNode(rt, "RewardBtn", &obj, kRects.balloonInner);
    Engine::Ref<RewardBtn> ref = balloon.SelfRef<RewardBtn>();
    Kit::AddButton(inner, {.sprite = "ui/Balloon"}).onClick.Add([ref] {
        if (auto* b = ref.Get()) b->GetRewardBtn();
    });
    balloon.rect = RectRef(obj);
    balloon.btnRect = RectRef(inner);
    balloon.canvasRect = RectRef(canvas);
    return balloon;
}

// ---- panels ----

UpgradeBaseUIHandler& BuildUpgradePanel(Engine::Runtime& rt, Engine::GameObject& canvas) {
    auto& panel = OfferRoot<UpgradeBaseUIHandler>(rt, canvas, "UpgradeBaseUIHandler");
    auto& root = panel.gameObject();
    auto& card = Card(rt, root, kRects.upgradeCard, "Upgrade Base");
    panel.popup = RectRef(card);
    Kit::AddImage(Kit::UiNode(rt, "BaseIcon", &card, kRects.upgradeBase),
                  {.sprite = "ui/IconBase"});
    // Builds one "Level" box and returns its number, not the box, because the number is what the
    // panel rewrites. The caption and the number are placed relative to the box, so moving
    // levelFrom or levelTo moves both.
    auto level = [&](const char* name, const RectDef& at, Color color) -> Engine::Text& {
        auto& box = Kit::UiNode(rt, name, &card, at);
        InkLabel(Kit::UiNode(rt, "Caption", &box, kRects.levelCaption), "Level", 40);
        return Label(Kit::UiNode(rt, "Number", &box, kRects.levelNumber), "1", 96, color);
    };
    panel.currentLevelTxt =
        level("CurrentLevelTxt", kRects.levelFrom, Color::White()).SelfRef<Engine::Text>();
    panel.nextLevelTxt = level("NextLevelTxt", kRects.levelTo, kGreen).SelfRef<Engine::Text>();
    auto& arrow = Kit::UiNode(rt, "Arrow", &card, kRects.levelArrow);
    Kit::AddImage(arrow, {.sprite = "ui/IconArrowUp"});
    // The picture points up; turned by -90 degrees it points right, from the current level to the
    // next.
    arrow.transform().SetLocalEulerAngles({0, 0, -90});
    // A plain pointer is enough for the panel's buttons: they are descendants of the object that
    // carries the panel and are destroyed with it. The same holds for self in the other panel
    // builders.
    UpgradeBaseUIHandler* self = &panel;
    panel.claimx2Btn =
        RectRef(AdButton(rt, card, "Claimx2Btn", kRects.adBtn, kRects.adIcon, kRects.adTxt,
                         "Free upgrade", [self] { self->Claimx2Btn(); }));
    panel.claimBtn = RectRef(NoThanks(rt, card, [self] { self->NoThankBtn(); }));
    return panel;
}

VipRewardUIHandler& BuildVipPanel(Engine::Runtime& rt, Engine::GameObject& canvas) {
    auto& panel = OfferRoot<VipRewardUIHandler>(rt, canvas, "VipRewardUIHandler");
    auto& card = Card(rt, panel.gameObject(), kRects.upgradeCard, "Free Turrets");
    panel.popup = RectRef(card);
    auto& avatar = Kit::UiNode(rt, "Avatar", &card, kRects.vipAvatar);
    panel.avatar = Kit::AddImage(avatar, {.sprite = "Tower_Lv1"}).SelfRef<Engine::Image>();
    auto& count = Kit::UiNode(rt, "CountTxt", &card, kRects.vipCount);
    // The count is fixed text and the panel gets no ref to it, unlike the level. If the number of
    // turrets given changes, this has to change with it.
    Label(count, "x4", 84, kGold, 5);
    panel.levelTxt = InkLabel(Kit::UiNode(rt, "LevelTxt", &card, kRects.vipLevel), "Lv.1", 56)
                         .SelfRef<Engine::Text>();
    InkLabel(Kit::UiNode(rt, "Line", &card, kRects.vipLine), "straight onto your bench", 40);
    VipRewardUIHandler* self = &panel;
    panel.claimx2Btn = RectRef(AdButton(rt, card, "Claimx2Btn", kRects.adBtn, kRects.adIcon,
                                        kRects.adTxt, "Get them", [self] { self->Claimx2Btn(); }));
    panel.claimBtn = RectRef(NoThanks(rt, card, [self] { self->NoThankBtn(); }));
    return panel;
}

BonusPackUIHandler& BuildBonusPack(Engine::Runtime& rt, Engine::GameObject& canvas) {
    auto& panel = OfferRoot<BonusPackUIHandler>(rt, canvas, "BonusPackUIHandler");
    auto& card = Card(rt, panel.gameObject(), kRects.upgradeCard, "Bonus Pack");
    panel.popup = RectRef(card);
    // Groups the rays, the coin and the amount under one rect, so the panel can move or scale them
    // together. The rays are made first and lie behind the other two.
    auto& middle = Kit::UiNode(rt, "Middle", &card, kRects.packMiddle);
    panel.middle = RectRef(middle);
    auto& light = Kit::UiNode(rt, "LightRect", &middle, kRects.packLight);
    Kit::AddImage(light, {.sprite = "ui/LightRays"});
    panel.lightRect = RectRef(light);
    Kit::AddImage(Kit::UiNode(rt, "Coins", &middle, kRects.packCoin), {.sprite = "ui/IconCoin"});
    panel.rewardTxt =
        Label(Kit::UiNode(rt, "RewardTxt", &middle, kRects.packReward), "0", 96, kGold, 5)
            .SelfRef<Engine::Text>();
    BonusPackUIHandler* self = &panel;
    // There is no decline button on this card, so the claim takes the lower adBtnAlone place and
    // the close button is the way to refuse.
    panel.claimBtn = RectRef(AdButton(rt, card, "ClaimBtn", kRects.adBtnAlone, kRects.adIcon,
                                      kRects.adTxt, "Claim", [self] { self->ClaimBtn(); }));
    panel.closeBtn = RectRef(CloseX(rt, card, kRects.upgradeCard, [self] { self->CloseBtn(); }));
    return panel;
}

BonusSkillUIHandler& BuildBonusSkill(Engine::Runtime& rt, Engine::GameObject& canvas) {
    auto& panel = OfferRoot<BonusSkillUIHandler>(rt, canvas, "BonusSkillUIHandler");
    auto& card = Card(rt, panel.gameObject(), kRects.upgradeCard, "Bonus Skill");
    auto& icon = Kit::UiNode(rt, "SkillIcon", &card, kRects.skillIcon);
    // The bomb icon and name are only starting values; the panel holds refs to the icon, the name
    // and the description so that it can show another skill.
    panel.skillIcon = Kit::AddImage(icon, {.sprite = "ui/IconBomb"}).SelfRef<Engine::Image>();
    panel.skillName =
        Label(Kit::UiNode(rt, "SkillName", &card, kRects.skillName), "Bomb", 68, kGold, 5)
            .SelfRef<Engine::Text>();
    auto& text = InkLabel(Kit::UiNode(rt, "Description", &card, kRects.skillText), "", 40);
    text.wrap = true;
    panel.description = text.SelfRef<Engine::Text>();
    BonusSkillUIHandler* self = &panel;
    panel.rewardBtn =
        RectRef(AdButton(rt, card, "RewardBtn", kRects.adBtn, kRects.adIcon, kRects.adTxt,
                         "Use it now", [self] { self->RewardBtnClick(); }));
    panel.noThankBtn = RectRef(NoThanks(rt, card, [self] { self->NoThankBtn(); }));
    return panel;
}

SuperAutoSpawnUIHandler& BuildSpeedUp(Engine::Runtime& rt, Engine::GameObject& canvas) {
    auto& panel = OfferRoot<SuperAutoSpawnUIHandler>(rt, canvas, "SuperAutoSpawnUIHandler");
    auto& card = Card(rt, panel.gameObject(), kRects.upgradeCard, "Speed Up");
    panel.popup = RectRef(card);
    Kit::AddImage(Kit::UiNode(rt, "FastIcon", &card, kRects.fastIcon), {.sprite = "ui/IconFast"});
    // Fixed text: 15 s at one turret every 1.5 s makes 10 drops. It does not follow the real
    // timings and must be edited along with them.
    auto& text = InkLabel(Kit::UiNode(rt, "Description", &card, kRects.fastText),
                          "The box drops a turret every 1.5 s for 15 s", 42);
    text.wrap = true;
    SuperAutoSpawnUIHandler* self = &panel;
    auto& start = Btn(rt, card, "GetStartBtn", kRects.adBtnAlone, "ui/BtnGreen",
                      [self] { self->GetStart(); });
    // One button with two faces stacked in the same place, one with the ad mark and one reading
    // "Free!". Neither is hidden here; choosing between them is left to the panel through normal
    // and free.
    auto& normal = Kit::UiNode(rt, "Normal", &start, {.size = kRects.adBtn.size});
    Kit::AddImage(Kit::UiNode(rt, "AdIcon", &normal, kRects.adIcon), {.sprite = "ui/IconAd"});
    Label(Kit::UiNode(rt, "Caption", &normal, kRects.adTxt), "Start", 52);
    auto& free = Kit::UiNode(rt, "Free", &start, {.size = kRects.adBtn.size});
    Label(Kit::UiNode(rt, "Caption", &free, {.size = {400, 90}, .pos = {0, 4}}), "Free!", 56);
    panel.normal = normal.SelfRef();
    panel.free = free.SelfRef();
    panel.claimBtn = RectRef(start);
    panel.closeBtn = RectRef(CloseX(rt, card, kRects.upgradeCard, [self] { self->CloseBtn(); }));
    return panel;
}

// The gift line and the two claims with the close button, shared by both previews.
void BuildPreviewClaims(Engine::Runtime& rt, Engine::GameObject& card, PreviewPanel& panel) {
    auto& gift = Kit::UiNode(rt, "Gift", &card, kRects.gift);
    Kit::AddImage(Kit::UiNode(rt, "GiftCoin", &gift, kRects.giftCoin), {.sprite = "ui/IconCoin"});
    panel.rewardTxt = Label(Kit::UiNode(rt, "RewardTxt", &gift, kRects.giftTxt), "0", 88, kGold, 5)
                          .SelfRef<Engine::Text>();
    PreviewPanel* self = &panel;
    auto& holder = Kit::UiNode(rt, "ClaimHolder", &card, kRects.claimHolder);
    AdButton(rt, holder, "Claimx5Btn", kRects.claimx5, kRects.claimx5Icon, kRects.claimx5Txt, "x5",
             [self] { self->Claimx5Btn(); });
    auto& plain = Btn(rt, holder, "ClaimBtn", kRects.claimPlain, "ui/BtnYellow",
                      [self] { self->ClaimBtn(); });
    Label(Kit::UiNode(rt, "Caption", &plain, kRects.claimPlainTxt), "Claim", 50);
    // This is the holder, not the plain "Claim" button, so whatever the panel does to claimBtn
    // affects the x5 button as well.
    panel.claimBtn = RectRef(holder);
    panel.closeBtn = RectRef(CloseX(rt, card, kRects.previewCard, [self] { self->CloseBtn(); }));
}

// Shared by both previews, so the monster's picture also ends up in newTurretHolder. The avatar
// gets no sprite here because the unit to show is not known while building.
Engine::GameObject& NewUnitHolder(Engine::Runtime& rt, Engine::GameObject& card,
                                  PreviewPanel& panel) {
    auto& holder = Kit::UiNode(rt, "NewTurretHolder", &card, kRects.newHolder);
    auto& glow = Kit::UiNode(rt, "Vfx", &holder, kRects.newGlow);
    Kit::AddImage(glow, {.sprite = "ui/LightRays"});
    panel.vfx = glow.SelfRef();
    auto& avatar = Kit::UiNode(rt, "Avatar", &holder, kRects.newAvatar);
    panel.avatar = Kit::AddImage(avatar, {}).SelfRef<Engine::Image>();
    panel.newTurretHolder = RectRef(holder);
    return holder;
}

PreviewNewTowerUiHandlerType2& BuildTowerPreview(Engine::Runtime& rt, Engine::GameObject& canvas,
                                                 Engine::RectTransform* shop) {
    auto& panel = OfferRoot<PreviewNewTowerUiHandlerType2>(
        rt, canvas, "PreviewNewTowerUiHandlerType2", Fade::BackdropOnly);
    auto& card = Card(rt, panel.gameObject(), kRects.previewCard, "New Turret!");
    panel.popup = RectRef(card);
    // The shop rect is where the closing card flies to. With a null pointer shopBtn just stays
    // empty.
    if (shop) panel.shopBtn = shop->SelfRef<Engine::RectTransform>();

    auto& merge = Kit::UiNode(rt, "MergeAnim", &card, kRects.mergeAnim);
    panel.mergeAnim = RectRef(merge);
    // Side -1 gives "Left" at x -200 and side 1 gives "Right" at x 200. The assignment that ends
    // the loop body works because the conditional yields the panel's own member, not a copy of it.
    for (int side : {-1, 1}) {
        auto& half = Kit::UiNode(rt, side < 0 ? "Left" : "Right", &merge,
                                 {.size = kRects.mergeHalf.size,
                                  .pos = {kRects.mergeHalfX * static_cast<float>(side), 0}});
        auto& anim = half.AddComponent<AnimMergeInPreview>();
        anim.rectTransform = RectRef(half);
        anim.avatar = Kit::AddImage(half, {}).SelfRef<Engine::Image>();
        (side < 0 ? panel.left : panel.right) = anim.SelfRef<AnimMergeInPreview>();
    }
    auto& holder = NewUnitHolder(rt, card, panel);
    // A child of the unit holder, not of the card, so the badge moves and scales with the turret.
    // Its position is counted from the holder's centre, to the lower right.
    auto& level = Kit::UiNode(rt, "LevelHolder", &holder, kRects.levelHolder);
    Kit::AddImage(level, {.sprite = "ui/LevelBadge"});
    panel.levelHolder = RectRef(level);
    panel.levelTxt = Label(Kit::UiNode(rt, "LevelTxt", &level, kRects.levelHolderTxt), "1", 48)
                         .SelfRef<Engine::Text>();

    // Builds one stat line and writes into the panel's refs passed by reference, so a call must
    // name the three members of the same stat. Mixing them up compiles but shows a number in the
    // wrong row.
    auto row = [&](const char* name, const RectDef& at, const char* caption,
                   Engine::Ref<Engine::Text>& oldTxt, Engine::Ref<Engine::Text>& newTxt,
                   Engine::Ref<Engine::GameObject>& newHolder) {
        auto& r = Kit::UiNode(rt, name, &card, at);
        Kit::AddImage(r, {.sprite = "ui/StatPill",
                          .preserveAspect = false,
                          .type = Engine::Image::Type::Sliced});
        InkLabel(Kit::UiNode(rt, "Caption", &r, kRects.statCaption), caption, 40);
        oldTxt =
            InkLabel(Kit::UiNode(rt, "Old", &r, kRects.statOld), "0", 44).SelfRef<Engine::Text>();
        // Holds the arrow and the new value, so the panel can switch both off together and leave
        // the old value standing. It has the row's own size, so positions inside it count from the
        // row's centre.
        auto& holderObj = Kit::UiNode(rt, "NewHolder", &r, {.size = at.size});
        auto& arrow = Kit::UiNode(rt, "Arrow", &holderObj, kRects.statArrow);
        Kit::AddImage(arrow, {.sprite = "ui/IconArrowUp"});
        arrow.transform().SetLocalEulerAngles({0, 0, -90});
        newTxt = Label(Kit::UiNode(rt, "New", &holderObj, kRects.statNew), "0", 50, kGreen)
                     .SelfRef<Engine::Text>();
        newHolder = holderObj.SelfRef();
    };
    row("DamageRow", kRects.statRow1, "Damage", panel.damegeTxt, panel.newDamegeTxt,
        panel.newDamageHolder);
    row("AtkRateRow", kRects.statRow2, "Fire rate", panel.atkRateTxt, panel.newAtkRateTxt,
        panel.newAtkRateHolder);
    BuildPreviewClaims(rt, card, panel);
    return panel;
}

PreviewNewMonsterUIHandler& BuildMonsterPreview(Engine::Runtime& rt, Engine::GameObject& canvas,
                                                Engine::RectTransform* book) {
    auto& panel = OfferRoot<PreviewNewMonsterUIHandler>(rt, canvas, "PreviewNewMonsterUIHandler",
                                                        Fade::BackdropOnly);
    auto& card = Card(rt, panel.gameObject(), kRects.previewCard, "New Monster!");
    panel.popup = RectRef(card);
    // Here shopBtn holds the monster book's button: the shared preview code flies the card to
    // whatever this ref names.
    if (book) panel.shopBtn = book->SelfRef<Engine::RectTransform>();
    NewUnitHolder(rt, card, panel);
    panel.nameTxt = Label(Kit::UiNode(rt, "NameTxt", &card, kRects.monsterName), "", 72, kGold, 5)
                        .SelfRef<Engine::Text>();
    auto& type = Kit::UiNode(rt, "MonsterTypeTxt", &card, kRects.monsterType);
    Kit::AddImage(
        type,
        {.sprite = "ui/StatPill", .preserveAspect = false, .type = Engine::Image::Type::Sliced});
    // The text goes onto the pill's own object, not a child, and so uses the pill's full 300 by
    // 70.
    panel.monsterTypeTxt = InkLabel(type, "", 44).SelfRef<Engine::Text>();
    BuildPreviewClaims(rt, card, panel);
    return panel;
}

// What `print state` reads of the offers: the upgrade button, the balloon and each open offer.
class OffersReport : public Engine::Component {
  public:
    Engine::Ref<UpgradeBtn> upgradeBtn;
    Engine::Ref<RewardBtn> rewardBtn;

    void Awake() override {
        // The refs are read when a report is asked for, not now, so BuildOffers can fill them in
        // after adding this component. A piece that is missing or destroyed leaves its key out of
        // the report.
        token_ = runtime().Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
            if (auto* b = upgradeBtn.Get()) {
                auto* action = b->uiAction.Get();
                const bool shown =
                    !action || b->transform().localPosition().x <= action->inPos.x + 1;
                out["upgradeBtn"] = {{"level", b->levelTxt ? b->levelTxt->text : ""},
                                     {"price", b->price},
                                     {"priceText", b->priceTxt ? b->priceTxt->text : ""},
                                     {"grayScale", b->grayScale && b->grayScale->activeSelf()},
                                     {"byAds", b->byAds && b->byAds->activeSelf()},
                                     {"ping", b->ping && b->ping->gameObject().activeSelf()},
                                     {"inView", shown}};
            }
            if (auto* r = rewardBtn.Get())
                out["rewardBtn"] = {{"flying", r->IsFlying()},
                                    {"started", r->isAction},
                                    {"reward", r->currnetReward}};
            // Each open panel describes itself through the virtual Describe, so a new kind of
            // offer needs no change here. The list is written even when it is empty.
            nlohmann::json offers = nlohmann::json::array();
            for (auto* o : OfferPanel::OpenOffers(runtime()))
                offers.push_back(o->Describe());
            out["offers"] = std::move(offers);
        });
    }
    // The callback captures this and must not outlive the component.
    void OnDestroy() override { runtime().Get<Engine::StateReport>().Remove(token_); }

  private:
    Engine::EventToken token_ = 0;
};

}  // namespace

void BuildOffers(Engine::Runtime& rt, Engine::GameObject& hudCanvas, GamePlayUIController& hud) {
    // The canvas may already be there with other panels on it and is then used as it stands. Only
    // a new one gets the sorting order, 20, between the HUD at 10 and the coins at 30.
    Engine::GameObject* panels = rt.Find("PanelCanvas");
    if (!panels) {
        panels = &rt.CreateObject("PanelCanvas");
        panels->AddComponent<Engine::Canvas>().sortingOrder = HudLayout::kPanelSortingOrder;
        Engine::RectOf(*panels);
    }
    auto& report = hudCanvas.AddComponent<OffersReport>();
    report.upgradeBtn = BuildUpgradeBtn(rt, hudCanvas).SelfRef<UpgradeBtn>();
    report.rewardBtn = BuildBalloon(rt, hudCanvas).SelfRef<RewardBtn>();
    // An object with no picture that only marks a spot on the HUD: the turret preview takes its
    // rect as the target of its closing flight.
    auto& shopPlace = Kit::UiNode(rt, "ShopBtnPlace", &hudCanvas, kRects.shopPlace);

    auto& obs = hud.eventObserver;
    // The observer stores the panels as plain UiHandler refs, so it needs to know nothing of their
    // own types.
    obs.upgradeBaseUIHandler = BuildUpgradePanel(rt, *panels).SelfRef<UiHandler>();
    obs.vipRewardUIHandler = BuildVipPanel(rt, *panels).SelfRef<UiHandler>();
    obs.bonusPackUIHandler = BuildBonusPack(rt, *panels).SelfRef<UiHandler>();
    auto& bonusSkill = BuildBonusSkill(rt, *panels);
    // Looks the button up by object name, once. If the object or its SkillButton is missing the
    // ref stays empty, so the skill buttons have to be built, under these exact names, before this
    // runs.
    auto skill = [&rt](const char* name) {
        Engine::GameObject* obj = rt.Find(name);
        SkillButton* b = obj ? obj->GetComponent<SkillButton>() : nullptr;
        return b ? b->SelfRef<SkillButton>() : Engine::Ref<SkillButton>{};
    };
    bonusSkill.skillButton_Boom = skill("SkillButton_Boom");
    bonusSkill.skillButton_Freeze = skill("SkillButton_Freeze");
    bonusSkill.skillButton_Boost = skill("SkillButton_Boost");
    obs.bonusSkillUIHandler = bonusSkill.SelfRef<UiHandler>();
    obs.superAutoSpawnUIHandler = BuildSpeedUp(rt, *panels).SelfRef<UiHandler>();
    obs.previewNewTowerUiHandlerType2 =
        BuildTowerPreview(rt, *panels, &Engine::RectOf(shopPlace)).SelfRef<UiHandler>();
    // An empty hud.target gives null here, and the monster preview is then built without a place
    // to fly to.
    obs.previewNewMonsterUIHandler =
        BuildMonsterPreview(rt, *panels, hud.target.Get()).SelfRef<UiHandler>();
}

}  // namespace Ostmere
