// Until the house-ad network exists the game runs with no ad network at all: every question gets
// the honest answer "not initialised" / "not ready", and nothing is ever shown or paid.
#pragma once

#include "platform/services.h"

namespace Ostmere::Platform {

class NoAdController : public IAdController {
public:
    bool IsInitialized() const override { return false; }
    bool IsInterstitialReady() const override { return false; }
    bool IsRewardedReady() const override { return false; }
    bool IsShowingNormalAd() const override { return false; }
    void ShowInterstitial(const std::string&) override {}
    void ShowRewardedAd(std::function<void()>, std::function<void()>, const std::string&) override {}
};

class NoAppOpenAds : public IAppOpenAds {
public:
    bool IsReady() const override { return false; }
    bool Show(bool) override { return false; }
};

}  // namespace Ostmere::Platform
