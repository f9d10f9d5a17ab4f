/*
 * Builds and drives the house ads: one full-screen view reused for interstitial, rewarded and
 * app-open ads, a bottom banner, and rectangle views kept by slot. They are created on first need
 * under one keep-alive canvas and afterwards only shown or hidden. For a full-screen ad, Begin
 * fills the view and stops the game clock, Update counts real time, Refresh sets the controls to
 * match, and Close restores the clock and reports back through the handlers.
 */
#include "platform/local/house_ad_screens.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace Ostmere::Platform {

namespace {

// Above the splash (1000) and every panel of the game.
constexpr int kAdSortingOrder = 3000;
constexpr Engine::Vec2 kCentre{0.5f, 0.5f};

// The pivot is the node's centre, so pos runs from the anchor to that centre. The "AdBadge" node,
// 260 wide at x 170 from the left edge, therefore starts at 170 - 130 = 40.
Engine::GameObject& Node(Engine::Runtime& rt, const char* name, Engine::GameObject& parent,
                         Engine::Vec2 anchor, Engine::Vec2 size, Engine::Vec2 pos) {
    auto& obj = rt.CreateObject(name, &parent);
    obj.SetLayer(Engine::kUiLayer);
    Engine::RectOf(obj).Place(anchor, kCentre, size, pos);
    return obj;
}

// Pass raycast as false for decoration, so that it does not take touches meant for what lies
// beneath it.
Engine::Image& Picture(Engine::GameObject& obj, const std::string& sprite, Engine::Color color,
                       bool raycast) {
    auto& img = obj.AddComponent<Engine::Image>();
    img.sprite = sprite;
    img.color = color;
    img.raycastTarget = raycast;
    img.preserveAspect = false;
    return img;
}

Engine::Text& Label(Engine::Runtime& rt, Engine::GameObject& parent, const char* name,
                    const std::string& text, float size, Engine::Vec2 box, Engine::Vec2 pos = {}) {
    auto& obj = Node(rt, name, parent, kCentre, box, pos);
    auto& t = obj.AddComponent<Engine::Text>();
    t.text = text;
    t.fontSize = size;
    t.bold = true;
    t.wrap = true;
    t.alignment = Engine::TextAnchor::MiddleCenter;
    // Large text gets the thicker outline: the install label at 62 has 5, the tagline at 46 has 3.
    t.outlineWidth = size >= 60 ? 5 : 3;
    t.outlineColor = Engine::Color::FromRgb(0x2b2140);
    return t;
}

Engine::Button& ButtonOn(Engine::GameObject& obj, const std::string& sprite) {
    auto& img = Picture(obj, sprite, Engine::Color::White(), true);
    auto& b = obj.AddComponent<Engine::Button>();
    b.targetGraphic = &img;
    return b;
}

}  // namespace

const char* FullScreenKindName(FullScreenKind kind) {
    switch (kind) {
        case FullScreenKind::Interstitial:
            return "interstitial";
        case FullScreenKind::Rewarded:
            return "rewarded";
        case FullScreenKind::AppOpen:
            return "appOpen";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

// The list is built on the first call and lives until the program ends, so references into it stay
// valid.
const std::vector<HouseCreative>& HouseCreatives() {
    static const std::vector<HouseCreative> list = {
        {"ads/PosterOrchard", "Pebble Orchard",
         "Grow, pick and trade the brightest fruit in the valley", "Play free"},
        {"ads/PosterSkyTiles", "Sky Tiles", "Slide the tiles, lift the islands, reach the clouds",
         "Install"},
        {"ads/PosterHarbor", "Harbor Hop", "Hop the boats home before the tide turns",
         "Try it now"},
    };
    return list;
}

// ---- the full-screen view ----

void HouseFullScreenAd::Begin(FullScreenKind kind, const HouseAdKindSettings& settings,
                              const HouseCreative& creative, FullScreenHandlers handlers) {
    kind_ = kind;
    // A negative length counts as zero, which lets the ad be closed at once.
    length_ = std::max(0.0f, settings.adLength);
    // The view is reused, so whatever the last ad left behind must be reset here.
    elapsed_ = 0;
    earned_ = false;
    handlers_ = std::move(handlers);
    if (auto* p = poster.Get()) p->sprite = creative.poster;
    if (auto* t = title.Get()) t->text = creative.title;
    if (auto* t = tagline.Get()) t->text = creative.tagline;
    if (auto* t = installText.Get()) t->text = creative.action;
    if (auto* t = badgeText.Get()) t->text = kind == FullScreenKind::Rewarded ? "Reward ad" : "Ad";
    auto& clock = runtime().time();
    // Begin must not run while an ad is showing: the scale would already be 0, and Close would
    // then "restore" a stopped clock.
    savedTimeScale_ = clock.timeScale();
    clock.SetTimeScale(0);
    showing_ = true;
    gameObject().SetActive(true);
    // Sets the controls before the first Update, so those of the previous ad do not appear.
    Refresh();
}

void HouseFullScreenAd::Update() {
    if (!showing_) return;
    // Unscaled time is needed because Begin set the time scale to 0; scaled time would never
    // advance the countdown.
    elapsed_ += runtime().time().unscaledDeltaTime();
    // The small tolerance absorbs rounding in the summed frame times: with a length of 5, 4.99995
    // counts as the end. Setting earned_ before the call makes the reward fire once per ad.
    if (kind_ == FullScreenKind::Rewarded && !earned_ && elapsed_ + 1e-4f >= length_) {
        earned_ = true;
        if (handlers_.onRewardEarned) handlers_.onRewardEarned();
    }
    Refresh();
}

// Works out the whole display from the kind, the elapsed time and earned_, so it can be called at
// any moment. With a length of 5 and 3.2 elapsed, 1.8 is left and the countdown, rounded up, shows
// 2.
void HouseFullScreenAd::Refresh() {
    const bool rewarded = kind_ == FullScreenKind::Rewarded;
    const bool canClose = elapsed_ + 1e-4f >= length_;
    const float left = std::max(0.0f, length_ - elapsed_);
    if (auto* o = interClose.Get()) o->SetActive(kind_ == FullScreenKind::Interstitial && canClose);
    if (auto* o = appOpenClose.Get()) o->SetActive(kind_ == FullScreenKind::AppOpen && canClose);
    // A rewarded ad can be closed from the start, at the price of the reward; the other kinds show
    // a countdown until their time is up.
    if (auto* o = rewardClose.Get()) o->SetActive(rewarded);
    if (auto* o = countdown.Get()) o->SetActive(!rewarded && !canClose);
    if (auto* t = countdownText.Get())
        t->text = fmt::format("{}", static_cast<int>(std::ceil(left)));
    if (auto* o = progress.Get()) o->SetActive(rewarded);
    if (auto* o = hint.Get()) o->SetActive(rewarded && !earned_);
    // The test avoids a division by zero for an ad without length, whose bar is simply full.
    if (auto* f = progressFill.Get()) f->SetFillAmount(length_ > 0 ? elapsed_ / length_ : 1);
    if (auto* t = progressText.Get())
        t->text = earned_ ? std::string("Reward earned!")
                          : fmt::format("Reward in {} s", static_cast<int>(std::ceil(left)));
}

// The reward plays no part here: closing early means only that onRewardEarned was not called. A
// second call does nothing, since showing_ is already false.
void HouseFullScreenAd::Close() {
    if (!showing_) return;
    showing_ = false;
    gameObject().SetActive(false);
    auto& clock = runtime().time();
    // Give the game its clock back, unless it changed the time scale itself meanwhile.
    if (clock.timeScale() == 0) clock.SetTimeScale(savedTimeScale_);
    // The callback is moved out and the handlers cleared before it runs, so onClosed may begin the
    // next ad at once without its new handlers being wiped.
    auto done = std::move(handlers_.onClosed);
    handlers_ = {};
    if (done) done();
}

// A click leaves the ad open and its time running; it counts only while the ad is up.
void HouseFullScreenAd::Click() {
    if (showing_ && handlers_.onClicked) handlers_.onClicked();
}

// ---- the screens ----

Engine::GameObject& HouseAdScreens::Root() {
    // If the canvas object is gone, the reference yields null and a new one is made.
    if (auto* r = root_.Get()) return *r;
    auto& root = rt_.CreateObject("HouseAds");
    root.SetKeepAlive(true);
    root.SetLayer(Engine::kUiLayer);
    root.AddComponent<Engine::Canvas>().sortingOrder = kAdSortingOrder;
    Engine::RectOf(root);
    root_ = root.SelfRef();
    return root;
}

// Returns the existing view or builds it once, hidden and without content; the texts and poster
// are filled in by Begin.
HouseFullScreenAd& HouseAdScreens::FullScreen() {
    if (auto* f = fullScreen_.Get()) return *f;
    auto& rt = rt_;
    auto& root = Root();
    auto& screen = rt.CreateObject("HouseFullScreen", &root);
    screen.SetLayer(Engine::kUiLayer);
    screen.SetActive(false);
    Engine::RectOf(screen).Stretch();
    // The backdrop takes every touch, so nothing of the game below reacts while the ad is up.
    Picture(screen, "", Engine::Color::FromRgb(0x1d1836), true);
    auto& view = screen.AddComponent<HouseFullScreenAd>();

    auto& posterObj = Node(rt, "AdPoster", screen, kCentre, {960, 1100}, {0, 250});
    auto& posterImg = Picture(posterObj, "", Engine::Color::White(), true);
    posterImg.preserveAspect = true;
    view.poster = posterImg.SelfRef<Engine::Image>();
    auto& posterBtn = posterObj.AddComponent<Engine::Button>();
    // Capturing the view by reference works because the buttons are descendants of the object that
    // carries it. The poster and the install button share the same click.
    posterBtn.onClick.Add([&view] { view.Click(); });

    auto& badge = Node(rt, "AdBadge", screen, {0, 1}, {260, 76}, {170, -80});
    auto& badgeImg = Picture(badge, "", Engine::Color::FromRgb(0xffd23f), false);
    badgeImg.cornerRadius = 20;
    view.badgeText = Label(rt, badge, "AdBadgeText", "Ad", 40, {260, 76}).SelfRef<Engine::Text>();
    view.badgeText->wrap = false;
    view.badgeText->color = Engine::Color::FromRgb(0x2b2140);
    view.badgeText->outlineWidth = 0;

    view.title =
        Label(rt, screen, "AdTitle", "", 92, {980, 120}, {0, -390}).SelfRef<Engine::Text>();
    view.title->color = Engine::Color::FromRgb(0xffd23f);
    view.tagline =
        Label(rt, screen, "AdTagline", "", 46, {940, 130}, {0, -500}).SelfRef<Engine::Text>();

    auto& install = Node(rt, "AdInstallBtn", screen, kCentre, {560, 170}, {0, -660});
    ButtonOn(install, "ui/BtnGreen").onClick.Add([&view] { view.Click(); });
    view.installText =
        Label(rt, install, "AdInstallText", "", 62, {520, 130}, {0, 6}).SelfRef<Engine::Text>();
    view.install = install.SelfRef();

    // The countdown sits exactly where the interstitial's close button appears, so Refresh swaps
    // one for the other in place.
    auto& count = Node(rt, "AdCountdown", screen, {1, 1}, {120, 120}, {-100, -90});
    auto& countImg = Picture(count, "", Engine::Color(0, 0, 0, 0.55f), false);
    countImg.cornerRadius = 60;
    view.countdownText =
        Label(rt, count, "AdCountdownText", "5", 60, {120, 120}).SelfRef<Engine::Text>();
    view.countdown = count.SelfRef();

    // There is one close button per kind, all calling Close; Refresh decides which of them is
    // visible.
    auto& interClose = Node(rt, "InterAdCloseBtn", screen, {1, 1}, {120, 120}, {-100, -90});
    ButtonOn(interClose, "ui/IconClose").onClick.Add([&view] { view.Close(); });
    view.interClose = interClose.SelfRef();
    auto& rewardClose = Node(rt, "RewardAdCloseBtn", screen, {1, 1}, {120, 120}, {-100, -90});
    ButtonOn(rewardClose, "ui/IconClose").onClick.Add([&view] { view.Close(); });
    view.rewardClose = rewardClose.SelfRef();
    auto& appClose = Node(rt, "AppOpenAdCloseBtn", screen, {1, 1}, {420, 110}, {-240, -90});
    ButtonOn(appClose, "ui/BtnBlue").onClick.Add([&view] { view.Close(); });
    Label(rt, appClose, "AppOpenAdCloseText", "Continue to game", 40, {400, 90}, {0, 4});
    view.appOpenClose = appClose.SelfRef();

    auto& bar = Node(rt, "RewardAdProgress", screen, {0.5f, 0}, {900, 70}, {0, 170});
    Picture(bar, "ui/BarFrame", Engine::Color::White(), false);
    // The fill leaves the frame's border free: (900 - 876) / 2 = 12 at each side and (70 - 48) / 2
    // = 11 above and below.
    auto& fill = Node(rt, "RewardAdProgressFill", bar, kCentre, {876, 48}, {});
    auto& fillImg = Picture(fill, "ui/BarFillOrange", Engine::Color::White(), false);
    // A filled image draws just the fillAmount share of its sprite, so progress needs no resizing;
    // 0 starts it empty.
    fillImg.type = Engine::Image::Type::Filled;
    fillImg.fillMethod = Engine::Image::FillMethod::Horizontal;
    fillImg.fillAmount = 0;
    view.progressFill = fillImg.SelfRef<Engine::Image>();
    view.progressText =
        Label(rt, bar, "RewardAdProgressText", "", 40, {880, 70}).SelfRef<Engine::Text>();
    view.progress = bar.SelfRef();
    // Refresh hides this line once the reward is earned, as closing then costs nothing.
    auto& hint = Node(rt, "RewardAdHint", screen, {0.5f, 0}, {980, 70}, {0, 80});
    auto& hintText = Label(rt, hint, "RewardAdHintText",
                           "Closing before the end forfeits the reward", 36, {980, 70});
    hintText.color = Engine::Color(1, 1, 1, 0.8f);
    view.hint = hint.SelfRef();

    fullScreen_ = view.SelfRef<HouseFullScreenAd>();
    return view;
}

// Asking does not build the view; before the first ad the answer is false.
bool HouseAdScreens::FullScreenShowing() {
    auto* f = fullScreen_.Get();
    return f && f->showing();
}

void HouseAdScreens::SetBanner(bool visible, std::function<void()> onClick) {
    // An empty onClick keeps the earlier handler, so a call that only shows or hides need not
    // repeat it.
    if (onClick) bannerClick_ = std::move(onClick);
    // Hiding a banner that was never built must not create one.
    if (!banner_ && !visible) return;
    if (!banner_) {
        auto& banner = rt_.CreateObject("BannerAd", &Root());
        banner.SetLayer(Engine::kUiLayer);
        // Kept low: the game's own buttons sit just above the bottom edge.
        Engine::RectOf(banner).Place({0.5f, 0}, {0.5f, 0}, {900, 64}, {0, 0});
        // The handler is looked up at the time of the click, so a later SetBanner can replace it
        // without touching the button.
        ButtonOn(banner, "ads/Banner").onClick.Add([this] {
            if (bannerClick_) bannerClick_();
        });
        auto& text = Label(rt_, banner, "BannerAdText", "Sky Tiles: reach the clouds!", 30,
                           {560, 56}, {-40, 0});
        text.alignment = Engine::TextAnchor::MiddleLeft;
        text.wrap = false;
        // Clear of the text: that box ends at -40 + 280 = 240, and this one starts at 346 - 80 =
        // 266.
        Label(rt_, banner, "BannerAdAction", "Play", 28, {160, 42}, {346, 0});
        banner_ = banner.SelfRef();
    }
    banner_->SetActive(visible);
}

bool HouseAdScreens::BannerVisible() const {
    auto* b = banner_.Get();
    return b && b->activeSelf();
}

// Each slot keeps its own view. For a slot whose view still exists, that view is returned and the
// new onClick is ignored; otherwise a hidden view is built, and SetMrec shows it.
Engine::GameObject& HouseAdScreens::MrecView(int slot, std::function<void()> onClick) {
    for (auto& [s, ref] : mrecs_)
        if (s == slot && ref) return *ref;
    auto& view = rt_.CreateObject("MrecAd", &Root());
    view.SetLayer(Engine::kUiLayer);
    view.SetActive(false);
    // 300 × 250 points, at the bottom, under the end cards.
    Engine::RectOf(view).Place({0.5f, 0}, {0.5f, 0}, {600, 500}, {0, 30});
    ButtonOn(view, "ads/Mrec").onClick.Add(std::move(onClick));
    auto& title = Label(rt_, view, "MrecAdTitle", "Harbor Hop", 64, {560, 90}, {0, 170});
    title.color = Engine::Color::FromRgb(0xffd23f);
    Label(rt_, view, "MrecAdAction", "Try it now", 36, {230, 56}, {0, -198});
    auto& badge = Node(rt_, "MrecAdBadge", view, {0, 1}, {90, 48}, {60, -36});
    Picture(badge, "", Engine::Color::FromRgb(0xffd23f), false).cornerRadius = 12;
    auto& badgeText = Label(rt_, badge, "MrecAdBadgeText", "Ad", 30, {90, 48});
    badgeText.color = Engine::Color::FromRgb(0x2b2140);
    badgeText.outlineWidth = 0;
    // An entry whose view is gone stays in the list; the loops skip it by testing the reference.
    mrecs_.push_back({slot, view.SelfRef()});
    return view;
}

// A slot without a view is left alone: nothing is built here, so MrecView must come first.
void HouseAdScreens::SetMrec(int slot, bool visible) {
    for (auto& [s, ref] : mrecs_)
        if (s == slot && ref) ref->SetActive(visible);
}

// Looks at each view's own active flag, the one SetMrec sets; with no views the answer is false.
bool HouseAdScreens::AnyMrecVisible() const {
    for (auto& [s, ref] : mrecs_)
        if (ref && ref->activeSelf()) return true;
    return false;
}

}  // namespace Ostmere::Platform
