#include "platform/services.h"

#include "engine/core/runtime.h"
#include "platform/local/local_analytics.h"
#include "platform/local/local_network.h"
#include "platform/local/no_ads.h"

namespace Ostmere::Platform {


PlatformServices::PlatformServices(Engine::Runtime& rt) {
    const auto& folder = rt.dataFolder();
    analytics = std::make_unique<LocalAnalytics>(folder.empty() ? std::filesystem::path{}
                                                                : folder / "analytics.jsonl");
    ads = std::make_unique<NoAdController>();
    appOpenAds = std::make_unique<NoAppOpenAds>();
    network = std::make_unique<LocalNetwork>();
    haptics = std::make_unique<NoHaptics>();
}

PlatformServices::~PlatformServices() = default;

PlatformServices& Services() { return Engine::Runtime::Current().Get<PlatformServices>(); }

}  // namespace Ostmere::Platform
