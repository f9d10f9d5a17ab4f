/*
 * Fills one runtime's set of outside services with their local implementations and gives access to
 * it. The constructor takes the shared local context and makes the ad screens before the rest,
 * because the two ad SDKs are built on both. The accessors read through that same context's
 * settings. Services() looks the set up in the current runtime, so what it returns follows
 * whichever runtime is current.
 */
#include "platform/services.h"

#include "engine/core/runtime.h"
#include "platform/local/desktop_notifier.h"
#include "platform/local/house_ad_screens.h"
#include "platform/local/house_app_open_sdk.h"
#include "platform/local/house_mediation_sdk.h"
#include "platform/local/local_analytics.h"
#include "platform/local/local_attribution.h"
#include "platform/local/local_browser.h"
#include "platform/local/local_cloud.h"
#include "platform/local/local_context.h"
#include "platform/local/local_network.h"
#include "platform/local/local_notifications.h"

namespace Ostmere::Platform {

PlatformServices::PlatformServices(Engine::Runtime& rt)
    : local(rt.Get<LocalServiceContext>()), screens(std::make_unique<HouseAdScreens>(rt)) {
    mediation = std::make_unique<HouseMediationSdk>(local, *screens);
    appOpen = std::make_unique<HouseAppOpenSdk>(local, *screens);
    cloudApp = std::make_unique<LocalCloudApp>(local);
    analytics = std::make_unique<LocalAnalytics>(rt, local.DataFile("analytics.jsonl"));
    messaging = std::make_unique<LocalMessaging>(local);
    remoteConfig = std::make_unique<LocalRemoteConfig>(local);
    attribution = std::make_unique<LocalAttribution>(rt, local.DataFile("attribution.jsonl"));
    network = std::make_unique<LocalNetwork>();
    haptics = std::make_unique<NoHaptics>();
    wallClock = std::make_unique<SystemWallClock>();
    // The clock is reached through this object at each call, so a clock that a test swaps in later
    // is the one the reminders read.
    auto reminders = std::make_unique<LocalNotifications>(
        rt, local.DataFile(LocalNotifications::kFileName), [this] { return wallClock->Now(); });
    // A reminder falling due while the game runs in a window shows on the desktop; scripted and
    // test runs stay silent.
    if (!rt.options().headless) {
        // Shared ownership keeps the notifier alive inside the callback after this block ends.
        auto desktop = std::make_shared<DesktopNotifier>();
        reminders->SetPresenter([desktop](const ScheduledNotification& n) { desktop->Show(n); });
    }
    // The presenter has to be set before this move: the member has the interface type, which
    // offers no SetPresenter.
    notifications = std::move(reminders);
    browser = std::make_unique<LocalBrowser>(local.DataFile(LocalBrowser::kFileName));
}

// Defined here because deleting the ad screens needs their full type, which the header only
// declares.
PlatformServices::~PlatformServices() = default;

const GameServiceIds& PlatformServices::Ids() {
    return local.Settings().ids;
}

const std::string& PlatformServices::StorePageUrl() {
    return local.Settings().store.appPageUrl;
}

const std::string& PlatformServices::PrivacyPolicyUrl() {
    return local.Settings().legal.privacyPolicyUrl;
}

PlatformServices& Services() {
    return Engine::Runtime::Current().Get<PlatformServices>();
}

}  // namespace Ostmere::Platform
