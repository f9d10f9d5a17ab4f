/*
 * Serves app-open ads and medium-rectangle views from the house network. Every answer to a load
 * goes through the context's Post after a configured delay, and a filled load hands the caller an
 * ad whose Show puts the screen up at once and raises its events from a later Post. Ads and views
 * hold a plain reference to the SDK and use its context and screens, so it must outlive any call
 * made on them.
 */
#include "platform/local/house_app_open_sdk.h"

#include <cmath>

#include "engine/core/log.h"
#include "platform/local/house_ad_screens.h"
#include "platform/local/local_context.h"

namespace Ostmere::Platform {

// A single-use ad. It must be owned by a shared_ptr, as LoadAppOpenAd makes it, because Show calls
// shared_from_this.
class HouseAppOpenAd : public IAppOpenAd, public std::enable_shared_from_this<HouseAppOpenAd> {
  public:
    explicit HouseAppOpenAd(HouseAppOpenSdk& sdk) : sdk_(sdk) {}

    void Show() override {
        auto self = shared_from_this();
        auto& ctx = sdk_.ctx_;
        const auto& k = ctx.Settings().ads.appOpen;
        // Evaluated left to right, so the random failure is drawn only for an unused ad with the
        // screen free.
        if (used_ || sdk_.screens_.FullScreenShowing() || ctx.Chance(k.showFailRate)) {
            AdError error = used_ ? AdError{3, "The ad has already been shown"}
                            : sdk_.screens_.FullScreenShowing()
                                ? AdError{4, "Another full-screen ad is on screen"}
                                : AdError{k.showFailCode, k.showFailMessage};
            // A refused show spends the ad too: after error 4, a second Show gets error 3 and the
            // caller has to load another.
            used_ = true;
            ctx.Post(0, self, [self, error] { self->onAdFullScreenContentFailed.Raise(error); });
            return;
        }
        used_ = true;
        sdk_.showing_ = true;
        const auto& creatives = HouseCreatives();
        // The counter starts at 1, so three creatives would appear in the order 1, 2, 0, 1. The
        // list must not be empty, or the remainder would divide by zero.
        const HouseCreative& c =
            creatives[static_cast<std::size_t>(sdk_.creative_++) % creatives.size()];
        FullScreenHandlers h;
        // Holding self keeps the ad alive while its screen is up, even if the caller drops it. The
        // flag is cleared first, so a listener to the closed event already reads appOpenShowing as
        // false.
        h.onClosed = [self] {
            self->sdk_.showing_ = false;
            self->onAdFullScreenContentClosed.Raise();
        };
        sdk_.screens_.FullScreen().Begin(FullScreenKind::AppOpen, k, c, std::move(h));
        const double revenue = k.revenue;
        ctx.Post(0, self, [self, revenue] {
            self->onAdFullScreenContentOpened.Raise();
            self->onAdImpressionRecorded.Raise();
            // A negative revenue means no paid event, while zero is still reported. Amounts are
            // sent in millionths: 0.0025 becomes 2500, rounded rather than cut.
            if (revenue >= 0)
                self->onAdPaid.Raise(
                    {static_cast<std::int64_t>(std::llround(revenue * 1'000'000.0)), "USD"});
        });
    }

  private:
    HouseAppOpenSdk& sdk_;
    bool used_ = false;
};

class HouseBannerView : public IBannerView, public std::enable_shared_from_this<HouseBannerView> {
  public:
    HouseBannerView(HouseAppOpenSdk& sdk, int slot) : sdk_(sdk), slot_(slot) {}
    ~HouseBannerView() override {
        // The lock fails once the SDK's life_ token is gone, and then sdk_ must not be touched.
        if (sdk_life_.lock()) sdk_.screens_.SetMrec(slot_, false);
    }

    void LoadAd() override {
        auto self = shared_from_this();
        auto& ctx = sdk_.ctx_;
        const auto& k = ctx.Settings().ads.mrec;
        const bool fill = ctx.Chance(k.fillRate);
        // self keeps the view alive until the answer, so its slot is not hidden by the destructor
        // in between.
        ctx.Post(k.loadDelay, self, [self, fill] {
            const auto& kind = self->sdk_.ctx_.Settings().ads.mrec;
            if (!fill) {
                self->onBannerAdLoadFailed.Raise({kind.noFillMessage, "no fill"});
                return;
            }
            self->loaded_ = true;
            // A loaded view appears unless it was hidden meanwhile, as a banner view does.
            self->sdk_.screens_.MrecView(self->slot_, [] {});
            self->sdk_.screens_.SetMrec(self->slot_, !self->hidden_);
            self->onBannerAdLoaded.Raise();
        });
    }
    // Before the ad has loaded, Show and Hide only record the wish, which the load callback then
    // applies.
    void Show() override {
        hidden_ = false;
        if (loaded_) sdk_.screens_.SetMrec(slot_, true);
    }
    void Hide() override {
        hidden_ = true;
        if (loaded_) sdk_.screens_.SetMrec(slot_, false);
    }

    // Set by CreateBannerView after construction; while it is empty the destructor leaves the slot
    // alone.
    std::weak_ptr<int> sdk_life_;

  private:
    HouseAppOpenSdk& sdk_;
    int slot_;
    bool loaded_ = false;
    bool hidden_ = false;
};

HouseAppOpenSdk::HouseAppOpenSdk(LocalServiceContext& context, HouseAdScreens& screens)
    : ctx_(context), screens_(screens) {}

void HouseAppOpenSdk::Initialize(std::function<void()> onComplete) {
    ctx_.Post(ctx_.Settings().ads.initDelay, life_, [this, done = std::move(onComplete)] {
        initialized_ = true;
        if (done) done();
    });
}

void HouseAppOpenSdk::LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation,
                                    LoadCallback callback) {
    const auto& k = ctx_.Settings().ads.appOpen;
    const bool fill = ctx_.Chance(k.fillRate);
    ctx_.Post(k.loadDelay, life_, [this, fill, adUnitId, cb = std::move(callback)] {
        const auto& kind = ctx_.Settings().ads.appOpen;
        // Checked on delivery, not on request: with an initDelay of 1 and a loadDelay of 2, a load
        // asked for together with Initialize finds the SDK started.
        if (!initialized_) {
            cb(nullptr, LoadAdError{"The SDK has not started", "load before initialisation"});
        } else if (adUnitId.empty()) {
            cb(nullptr, LoadAdError{"Invalid ad unit", "the ad unit identifier is empty"});
        } else if (!fill) {
            cb(nullptr, LoadAdError{kind.noFillMessage, "no fill"});
        } else {
            cb(std::make_shared<HouseAppOpenAd>(*this), std::nullopt);
        }
    });
}

std::shared_ptr<IBannerView> HouseAppOpenSdk::CreateBannerView(const std::string&, BannerViewSize) {
    // Slots count up from 1 and are not reused, so no two views of this SDK share a rectangle.
    auto view = std::make_shared<HouseBannerView>(*this, ++views_);
    view->sdk_life_ = life_;
    return view;
}

bool HouseAppOpenSdk::mrecVisible() const {
    return screens_.AnyMrecVisible();
}

}  // namespace Ostmere::Platform
