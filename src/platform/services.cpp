#include "platform/services.h"

#include "engine/core/runtime.h"
#include "platform/local/local_analytics.h"
#include "platform/local/local_network.h"

namespace Ostmere::Platform {

namespace {
// One object plays both ad roles until the ad stand-in replaces it.
struct NoAdsAdapter : IAdController {
    bool IsInitialized() const override { return false; }
    bool IsInterstitialReady() const override { return false; }
    bool IsRewardedReady() const override { return false; }
    bool IsShowingNormalAd() const override { return false; }
    void ShowInterstitial(const std::string&) override {}
    void ShowRewardedAd(std::function<void()>, std::function<void()>, const std::string&) override {}
};
}  // namespace

PlatformServices::PlatformServices(Engine::Runtime& rt) {
    const auto& folder = rt.dataFolder();
    analytics = std::make_unique<LocalAnalytics>(folder.empty() ? std::filesystem::path{}
                                                                : folder / "analytics.jsonl");
    ads = std::make_unique<NoAdsAdapter>();
    appOpenAds = std::make_unique<NoAdNetwork>();
    network = std::make_unique<LocalNetwork>();
    haptics = std::make_unique<NoHaptics>();
}

PlatformServices::~PlatformServices() = default;

PlatformServices& Services() { return Engine::Runtime::Current().Get<PlatformServices>(); }

}  // namespace Ostmere::Platform
