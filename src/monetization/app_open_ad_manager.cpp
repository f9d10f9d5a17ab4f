/*
 * Keeps one app-open ad loaded and shown on request, and shows or hides a medium-rectangle banner
 * view, both through the appOpen service. OnSingletonAwake starts that SDK, whose completion
 * triggers the first LoadAd, and publishes the calls as function links. A loaded ad waits in
 * appOpenAd until ShowAdIfAvailable attaches handlers and shows it; its closed or failed event
 * drops it and loads again. Load callbacks hold a Ref because they may outlive the object, while
 * the ad's own handlers capture this and live in adEvents_, which OnDestroy clears.
 */
#include "monetization/app_open_ad_manager.h"

#include "core/game_manager/game_manager.h"
#include "core/service_links.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/runtime.h"
#include "monetization/action_helper.h"
#include "monetization/ads_controller.h"
#include "monetization/firebase_manager.h"
#include "platform/local/service_settings.h"
#include "platform/services.h"
#include "ui/game_play_ui_controller.h"

namespace Ostmere {

namespace {
// With no AdsController alive this answers false, so a missing controller doesn't block the
// app-open ad.
bool ShowingNormalAd() {
    auto* c = AdsController::Instance();
    return c && c->isShowingNormalAd;
}
}  // namespace

void AppOpenAdManager::OnSingletonAwake() {
    // A duplicate leaves here, before it can initialise the SDK again or take over the links.
    if (Instance() != this) return;
    auto& sdk = *Platform::Services().appOpen;
    sdk.SetiOSAppPauseOnBackground(true);
    auto& prefs = runtime().prefs();
    // The test device list is set ahead of Initialize, so it is in place before the first ad
    // request.
    if (prefs.GetInt("BL_IsTestAds", 0) == 1) {
        Platform::RequestConfiguration config;
        config.testDeviceIds = {"SIMULATOR", prefs.GetString("BL_TestDeviceID", "")};
        sdk.SetRequestConfiguration(config);
    }
    Engine::Ref<AppOpenAdManager> self = SelfRef<AppOpenAdManager>();
    sdk.Initialize([self] {
        Engine::LogInfo("Initialization complete");
        if (auto* m = self.Get()) m->LoadAd();
    });

    // The links look up Instance() on every call instead of capturing this, so they follow the
    // current instance and answer false or do nothing when there is none.
    auto& links = AdLinks::Current();
    links.isAppOpenAdAvailable = [] {
        auto* m = Instance();
        return m && m->IsAdAvailable();
    };
    links.showAppOpenAdIfAvailable = [] {
        if (auto* m = Instance()) m->ShowAdIfAvailable();
    };
    auto& hud = HudLinks::Current();
    hud.showMrec = [] {
        if (auto* m = Instance()) m->ShowMrec();
    };
    hud.hideMrec = [] {
        if (auto* m = Instance()) m->HideMrec();
    };
}

void AppOpenAdManager::OnDestroy() {
    DetachAdHandlers();
    // A duplicate being destroyed must not clear the links of the instance still in charge; they
    // go only when this is that instance or none is left.
    if (Instance() == this || !Instance()) {
        auto& links = AdLinks::Current();
        links.isAppOpenAdAvailable = {};
        links.showAppOpenAdIfAvailable = {};
        auto& hud = HudLinks::Current();
        hud.showMrec = {};
        hud.hideMrec = {};
    }
}

void AppOpenAdManager::LoadAd() {
    Engine::LogInfo("Load AOA Ads");
    Engine::Ref<AppOpenAdManager> self = SelfRef<AppOpenAdManager>();
    Platform::Services().appOpen->LoadAppOpenAd(
        Platform::Services().Ids().appOpenAdUnit, Platform::ScreenOrientation::Portrait,
        [self](std::shared_ptr<Platform::IAppOpenAd> ad,
               std::optional<Platform::LoadAdError> error) {
            AppOpenAdManager* m = self.Get();
            if (!m) return;
            // A missing ad counts as a failure even without an error, which is why the message
            // falls back to "no ad". appOpenAd is left as it was.
            if (error || !ad) {
                const std::string message = error ? error->message : "no ad";
                const std::string cause = error ? error->cause : "";
                Engine::LogInfo("Failed to load the ad. (reason: {})", message);
                Engine::LogInfo("Failed to load the ad. (reason: {})", cause);
                return;
            }
            Engine::LogInfo("AppOpenAd loaded. Please background the app and return.");
            m->appOpenAd = std::move(ad);
        });
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (!appOpenAd || isShowing || ShowingNormalAd()) {
        Engine::LogInfo("AOA is not available - reason IsAdAvai{}-hasShown False-showingnormal {}",
                        IsAdAvailable() ? "True" : "False", ShowingNormalAd() ? "True" : "False");
        return;
    }
    if (!GameManager::Instance()) {
        Engine::LogInfo("Gamehandle: ");
        return;
    }
    Engine::LogInfo("Display AOA");
    // Handlers go on before Show, so an event raised during the call is not missed.
    AttachAdHandlers();
    appOpenAd->Show();
}

void AppOpenAdManager::AttachAdHandlers() {
    auto& ad = *appOpenAd;
    adEvents_.push_back(ad.onAdFullScreenContentClosed.Connect([this] {
        Engine::LogInfo("Closed app open ad");
        // The routine clears isShowing, so until it does ShowAdIfAvailable refuses even a newly
        // loaded ad. The used ad is dropped before LoadAd, so IsAdAvailable is false until a
        // replacement arrives.
        StartRoutine(ActionHelper::StartAction([this] { isShowing = false; }, 3));
        DetachAdHandlers();
        appOpenAd.reset();
        LoadAd();
    }));
    // isShowing is raised only by the opened event, so an ad that fails to present leaves no flag
    // to clear here.
    adEvents_.push_back(
        ad.onAdFullScreenContentFailed.Connect([this](const Platform::AdError& error) {
            Engine::LogInfo("Failed to present the ad (reason: {})", error.description);
            DetachAdHandlers();
            appOpenAd.reset();
            LoadAd();
        }));
    adEvents_.push_back(ad.onAdFullScreenContentOpened.Connect([this] {
        Engine::LogInfo("Displayed app open ad");
        isShowing = true;
        Platform::Services().attribution->SendEvent("af_aoa_ad_displayed", {});
    }));
    adEvents_.push_back(
        ad.onAdImpressionRecorded.Connect([] { Engine::LogInfo("Recorded ad impression"); }));
    adEvents_.push_back(ad.onAdPaid.Connect([](const Platform::AdValue& value) {
        Engine::LogInfo("Received paid event. (currency: {}, value: {}", value.currencyCode,
                        value.valueMicros);
        FirebaseManager::OnAOAPaidEvent(value);
        auto& services = Platform::Services();
        const std::string& network = services.Ids().appOpenNetworkName;
        // The value arrives in millionths: 2,500,000 becomes 2.5. This handler reports to
        // attribution, OnAOAPaidEvent to analytics.
        const float revenue = static_cast<float>(value.valueMicros) / 1000000.0f;
        services.attribution->LogAdRevenue(network, Platform::MediationKind::AppOpenSdk,
                                           static_cast<double>(revenue), "USD", {});
    }));
}

void AppOpenAdManager::DetachAdHandlers() {
    // The handlers of one ad; a handler may call this while it runs, which is safe.
    adEvents_.clear();
}

void AppOpenAdManager::ShowMrec() {
    if (auto* c = AdsController::Instance()) c->HideBanner();
    // Once a view has loaded it is shown again without another request; nothing here sets
    // mrecLoaded back to false.
    if (mrecLoaded && banner) {
        banner->Show();
        return;
    }
    // A view left from an unfinished load is let go; the new one takes its place.
    banner = Platform::Services().appOpen->CreateBannerView(
        Platform::Services().Ids().mrecAdUnit, Platform::BannerViewSize::MediumRectangle);
    // Both handlers are added before LoadAd, so neither outcome can arrive unheard.
    banner->onBannerAdLoadFailed.Add([](const Platform::LoadAdError& error) {
        Engine::LogInfo("Mrec failed to load: {}", error.message);
    });
    Engine::Ref<AppOpenAdManager> self = SelfRef<AppOpenAdManager>();
    banner->onBannerAdLoaded.Add([self] {
        Engine::LogInfo("Mrec loaded");
        if (auto* m = self.Get()) m->mrecLoaded = true;
    });
    banner->LoadAd();
    Engine::LogInfo("Mrec Init");
}

// Undoes ShowMrec by asking for the bottom banner again. The view is hidden but kept, which lets
// the next ShowMrec reuse it.
void AppOpenAdManager::HideMrec() {
    if (auto* c = AdsController::Instance()) c->ShowBanner();
    if (banner) banner->Hide();
}

}  // namespace Ostmere
