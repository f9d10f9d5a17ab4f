#include "platform/services.h"

#include "engine/core/runtime.h"
#include "engine/core/state_report.h"
#include "platform/local/house_ad_screens.h"
#include "platform/local/house_app_open_sdk.h"
#include "platform/local/house_mediation_sdk.h"
#include "platform/local/local_analytics.h"
#include "platform/local/local_attribution.h"
#include "platform/local/local_cloud.h"
#include "platform/local/local_context.h"
#include "platform/local/local_network.h"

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
    // What scripted play sees of the services: the ad screen on show and the events written.
    report_ = rt.Get<Engine::StateReport>().Add([this](nlohmann::json& out) {
        nlohmann::json& ads = out["ads"];
        ads["screen"] = nullptr;
        if (screens->FullScreenShowing())
            ads["screen"] = FullScreenKindName(screens->FullScreen().kind());
        ads["bannerVisible"] = screens->BannerVisible();
        ads["mrecVisible"] = screens->AnyMrecVisible();
        out["analyticsEvents"] = analytics ? analytics->EventsLogged() : 0;
    });
    rt_ = &rt;
}

PlatformServices::~PlatformServices() {
    if (auto* report = rt_ ? rt_->TryGet<Engine::StateReport>() : nullptr) report->Remove(report_);
}

const GameServiceIds& PlatformServices::Ids() {
    return local.Settings().ids;
}

PlatformServices& Services() {
    return Engine::Runtime::Current().Get<PlatformServices>();
}

}  // namespace Ostmere::Platform
