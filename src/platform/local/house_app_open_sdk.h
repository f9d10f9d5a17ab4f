// The house-ad network behind the app-open SDK's interface: app-open ads (full screen, with a
// "Continue to game" button after the countdown and a paid event per impression) and
// medium-rectangle banner views at the bottom of the screen.
#pragma once

#include <memory>

#include "platform/ads/app_open_sdk.h"

namespace Ostmere::Platform {

class LocalServiceContext;
class HouseAdScreens;

class HouseAppOpenSdk : public IAppOpenSdk {
  public:
    HouseAppOpenSdk(LocalServiceContext& context, HouseAdScreens& screens);

    void SetiOSAppPauseOnBackground(bool on) override { pauseOnBackground_ = on; }
    void SetRequestConfiguration(const RequestConfiguration& config) override { config_ = config; }
    void Initialize(std::function<void()> onComplete) override;
    void LoadAppOpenAd(const std::string& adUnitId, ScreenOrientation orientation,
                       LoadCallback callback) override;
    std::shared_ptr<IBannerView> CreateBannerView(const std::string& adUnitId,
                                                  BannerViewSize size) override;

    const RequestConfiguration& requestConfiguration() const { return config_; }
    bool appOpenShowing() const { return showing_; }
    bool mrecVisible() const;
    int mrecViewsCreated() const { return views_; }

  private:
    friend class HouseAppOpenAd;
    friend class HouseBannerView;
    LocalServiceContext& ctx_;
    HouseAdScreens& screens_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    RequestConfiguration config_;
    bool pauseOnBackground_ = false;
    bool initialized_ = false;
    bool showing_ = false;
    int views_ = 0;
    int creative_ = 1;
};

}  // namespace Ostmere::Platform
