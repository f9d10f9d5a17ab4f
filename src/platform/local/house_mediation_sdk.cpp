/*
 * Runs house ads through three state machines, for interstitial, rewarded and banner. Load and
 * show calls change the state at once and report through events raised from callbacks given to the
 * context's Post, while clicks, rewards and closing report straight from the screen's handlers.
 * Interstitial and rewarded ads share one full-screen view and one creative counter, so neither
 * opens over the other. Interstitial and banner loads fail until Init has completed; rewarded
 * loads are started by that completion.
 */
#include "platform/local/house_mediation_sdk.h"

#include "engine/core/log.h"
#include "platform/local/house_ad_screens.h"
#include "platform/local/local_context.h"

namespace Ostmere::Platform {

namespace {
constexpr int kNotInitialisedCode = 508;
constexpr int kNoAdCode = 509;
}  // namespace

HouseMediationSdk::HouseMediationSdk(LocalServiceContext& context, HouseAdScreens& screens)
    : ctx_(context), screens_(screens) {}

std::string HouseMediationSdk::AdvertisingId() const {
    return "00000000-0000-0000-0000-000000000000";
}

bool HouseMediationSdk::ValidateIntegration() {
    Engine::LogInfo("house ads: integration complete (local network, no adapters needed)");
    return true;
}

void HouseMediationSdk::Init(const std::string& appKey) {
    // The flag is set before the delay, so a repeated call is ignored while the start is still
    // pending, not just after it.
    if (initStarted_) return;
    initStarted_ = true;
    const auto& s = ctx_.Settings().ads;
    Engine::LogInfo("house ads: starting with app key '{}'", appKey);
    ctx_.Post(s.initDelay, life_, [this] {
        initialized_ = true;
        events.sdkInitComplete.Raise();
        if (!clientSideRewards_)
            Engine::LogWarning(
                "house ads: client-side reward events are off; rewards still arrive");
        // The first rewarded load begins here, which is why LoadRewarded needs no check of
        // initialized_.
        LoadRewarded(ctx_.Settings().ads.rewarded.loadDelay);
    });
}

void HouseMediationSdk::StartAdQuality(const std::string& appKey) {
    Engine::LogInfo("house ads: ad quality watching app key '{}'", appKey);
}

// ---- interstitial ----

void HouseMediationSdk::LoadInterstitial() {
    // Dropped without an event. During a load the pending answer serves both requests; while an ad
    // is showing, the caller has to ask again after it closes.
    if (interState_ == State::Loading || interState_ == State::Showing) return;
    if (interState_ == State::Ready) {
        // A second load of a loaded ad answers at once, as the SDKs do.
        ctx_.Post(0, life_, [this] { events.interstitialReady.Raise(); });
        return;
    }
    interState_ = State::Loading;
    const auto& k = ctx_.Settings().ads.interstitial;
    // The fill is drawn now, but initialized_ is read on delivery, so a load requested just before
    // the start completes can still succeed.
    const bool fill = ctx_.Chance(k.fillRate);
    // Before the SDK has started, a load fails the way an uninitialised SDK answers.
    ctx_.Post(k.loadDelay, life_, [this, fill] {
        const auto& kind = ctx_.Settings().ads.interstitial;
        if (!initialized_) {
            // In each branch the state changes before the event, so a listener can call
            // LoadInterstitial or ShowInterstitial from inside it and not be turned away by the
            // old state.
            interState_ = State::Idle;
            events.interstitialLoadFailed.Raise({kNotInitialisedCode, "SDK not initialized"});
        } else if (fill) {
            interState_ = State::Ready;
            events.interstitialReady.Raise();
        } else {
            interState_ = State::Idle;
            events.interstitialLoadFailed.Raise({kind.noFillCode, kind.noFillMessage});
        }
    });
}

void HouseMediationSdk::ShowInterstitial(const std::string& placement) {
    const auto& k = ctx_.Settings().ads.interstitial;
    // This refusal leaves the state alone: an interstitial that is ready stays ready when another
    // full-screen ad is in the way. The drawn failure below spends it instead.
    if (interState_ != State::Ready || screens_.FullScreenShowing()) {
        ctx_.Post(0, life_, [this] {
            events.interstitialShowFailed.Raise({kNoAdCode, "No ads to show"});
        });
        return;
    }
    if (ctx_.Chance(k.showFailRate)) {
        interState_ = State::Idle;
        ctx_.Post(0, life_, [this] {
            const auto& kind = ctx_.Settings().ads.interstitial;
            events.interstitialShowFailed.Raise({kind.showFailCode, kind.showFailMessage});
        });
        return;
    }
    interState_ = State::Showing;
    const auto& creatives = HouseCreatives();
    // The counter is shared with rewarded ads: with three creatives, an interstitial, a rewarded
    // ad and another interstitial show 0, 1 and 2.
    const HouseCreative& c = creatives[static_cast<std::size_t>(creative_++) % creatives.size()];
    FullScreenHandlers h;
    h.onClicked = [this] { events.interstitialClicked.Raise(); };
    h.onClosed = [this] {
        // Idle must come before the event. A listener that loads the next ad on close would
        // otherwise find Showing, and LoadInterstitial would drop the request.
        interState_ = State::Idle;
        events.interstitialClosed.Raise();
    };
    screens_.FullScreen().Begin(FullScreenKind::Interstitial, k, c, std::move(h));
    // The screen is up at once; the SDK reports it a frame later, as its callbacks always do.
    ctx_.Post(0, life_, [this, placement] {
        events.interstitialOpened.Raise();
        events.interstitialShowSucceeded.Raise();
        Impression("interstitial", placement);
    });
}

// ---- rewarded ----

void HouseMediationSdk::LoadRewarded(float delay) {
    // Must not be called while an ad is showing, since Loading would replace that state. Its
    // callers all arrive with the state Idle.
    if (rewardState_ == State::Loading || rewardState_ == State::Ready) return;
    rewardState_ = State::Loading;
    const bool fill = ctx_.Chance(ctx_.Settings().ads.rewarded.fillRate);
    ctx_.Post(delay, life_, [this, fill] {
        if (fill) {
            rewardState_ = State::Ready;
            events.rewardedAvailabilityChanged.Raise(true);
        } else {
            // The state has to return to Idle before the retry, or the guard at the top would drop
            // the call and rewarded ads would stop loading. A failed load raises no event; the
            // retry goes through Post again, so attempts do not nest on the stack.
            rewardState_ = State::Idle;
            LoadRewarded(ctx_.Settings().ads.rewarded.retryDelay);
        }
    });
}

void HouseMediationSdk::ShowRewardedVideo() {
    const auto& k = ctx_.Settings().ads.rewarded;
    if (rewardState_ != State::Ready || screens_.FullScreenShowing()) {
        ctx_.Post(0, life_, [this] {
            events.rewardedShowFailed.Raise({kNoAdCode, "No ads to show"});
        });
        return;
    }
    if (ctx_.Chance(k.showFailRate)) {
        // Availability reads false from this moment, but the events and the reload wait for the
        // callback, so listeners hear of the failure first, then of the lost availability.
        rewardState_ = State::Idle;
        ctx_.Post(0, life_, [this] {
            const auto& kind = ctx_.Settings().ads.rewarded;
            events.rewardedShowFailed.Raise({kind.showFailCode, kind.showFailMessage});
            events.rewardedAvailabilityChanged.Raise(false);
            LoadRewarded(kind.loadDelay);
        });
        return;
    }
    rewardState_ = State::Showing;
    const auto& creatives = HouseCreatives();
    const HouseCreative& c = creatives[static_cast<std::size_t>(creative_++) % creatives.size()];
    FullScreenHandlers h;
    h.onClicked = [this] { events.rewardedClicked.Raise({"DefaultRewardedVideo", "Reward", 1}); };
    // Earning the reward leaves the state at Showing, because the screen stays up until it is
    // closed.
    h.onRewardEarned = [this] {
        events.rewardedEnded.Raise();
        events.rewardedRewarded.Raise({"DefaultRewardedVideo", "Reward", 1});
    };
    // Runs whether or not the reward was earned, so an ad closed early is replaced as well. Idle
    // is set first because LoadRewarded starts from it.
    h.onClosed = [this] {
        rewardState_ = State::Idle;
        events.rewardedClosed.Raise();
        LoadRewarded(ctx_.Settings().ads.rewarded.loadDelay);
    };
    screens_.FullScreen().Begin(FullScreenKind::Rewarded, k, c, std::move(h));
    ctx_.Post(0, life_, [this] {
        events.rewardedAvailabilityChanged.Raise(false);
        events.rewardedOpened.Raise();
        events.rewardedStarted.Raise();
        Impression("rewarded", "DefaultRewardedVideo");
    });
}

// ---- banner ----

void HouseMediationSdk::LoadBanner(BannerSize, BannerPosition) {
    // Only a pending load blocks another; a banner that is ready can be loaded again.
    if (bannerState_ == State::Loading) return;
    bannerState_ = State::Loading;
    // Forgets a hide from before this load. A HideBanner during the delay sets the flag again, and
    // the callback then loads the banner without displaying it.
    bannerHidden_ = false;
    const bool fill = ctx_.Chance(ctx_.Settings().ads.banner.fillRate);
    ctx_.Post(ctx_.Settings().ads.banner.loadDelay, life_, [this, fill] {
        const auto& k = ctx_.Settings().ads.banner;
        if (!initialized_ || !fill) {
            bannerState_ = State::Idle;
            // A missing start takes precedence over a failed fill, so the caller gets the code for
            // the earlier cause.
            events.bannerLoadFailed.Raise(
                initialized_ ? AdError{k.noFillCode, k.noFillMessage}
                             : AdError{kNotInitialisedCode, "SDK not initialized"});
            return;
        }
        bannerState_ = State::Ready;
        screens_.SetBanner(!bannerHidden_, [this] {
            events.bannerClicked.Raise();
            events.bannerScreenPresented.Raise();
            events.bannerScreenDismissed.Raise();
        });
        events.bannerLoaded.Raise();
        // A banner that loads hidden was not seen, so no impression is reported for it here.
        if (!bannerHidden_) Impression("banner", "DefaultBanner");
    });
}

void HouseMediationSdk::DisplayBanner() {
    bannerHidden_ = false;
    // Before the load finishes this only records the wish. HideBanner leaves the state at Ready,
    // so a hidden banner comes back without a new load.
    if (bannerState_ == State::Ready) screens_.SetBanner(true);
}

void HouseMediationSdk::HideBanner() {
    bannerHidden_ = true;
    screens_.SetBanner(false);
}

bool HouseMediationSdk::bannerVisible() const {
    return screens_.BannerVisible();
}

const char* HouseMediationSdk::Showing() const {
    if (interState_ == State::Showing) return "interstitial";
    if (rewardState_ == State::Showing) return "rewarded";
    return nullptr;
}

// ---- revenue ----

void HouseMediationSdk::Impression(const char* format, const std::string& placement) {
    const auto& s = ctx_.Settings().ads;
    // The format is wrapped in std::string because comparing two char pointers would compare
    // addresses, not text. Any format other than the first two takes the banner's settings.
    const auto& k = std::string(format) == "interstitial" ? s.interstitial
                    : std::string(format) == "rewarded"   ? s.rewarded
                                                          : s.banner;
    ImpressionData data;
    data.adNetwork = s.networkName;
    data.adUnit = format;
    // With an empty placement the instance takes the format's name, such as "interstitial".
    data.instanceName = placement.empty() ? std::string(format) : placement;
    // A negative setting leaves the revenue unset, while zero is passed on as a real amount.
    if (k.revenue >= 0) data.revenue = k.revenue;
    events.impressionDataReady.Raise(data);
}

}  // namespace Ostmere::Platform
