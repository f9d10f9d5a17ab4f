/*
 * Forwards ad and analytics calls to std::function links held per runtime, fetched anew on each
 * call. An unconnected link is skipped, and the two queries then answer false.
 */
#include "core/service_links.h"

#include "engine/core/runtime.h"

namespace Ostmere {

AdLinks& AdLinks::Current() {
    return Engine::Runtime::Current().Get<AdLinks>();
}

AnalyticsLinks& AnalyticsLinks::Current() {
    return Engine::Runtime::Current().Get<AnalyticsLinks>();
}

namespace ServiceCalls {

void SendNormalEvent(const std::string& name, const Platform::AnalyticsParameters& params) {
    if (const auto& send = AnalyticsLinks::Current().sendNormalEvent) send(name, params);
}

bool AnalyticsInitialized() {
    const auto& is = AnalyticsLinks::Current().isInitialized;
    // The link is tested first because calling an empty std::function throws
    // std::bad_function_call.
    return is && is();
}

bool RewardAdsReady() {
    const auto& ready = AdLinks::Current().isRewardAdsReady;
    return ready && ready();
}

void ShowBanner() {
    if (const auto& show = AdLinks::Current().showBanner) show();
}

void HideBanner() {
    if (const auto& hide = AdLinks::Current().hideBanner) hide();
}

}  // namespace ServiceCalls

}  // namespace Ostmere
