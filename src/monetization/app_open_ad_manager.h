// AppOpenAdManager: the app-open ad (shown at start-up from the second launch on and when the app
// returns to the foreground, as GameManager.ShowOAA decides) and the medium-rectangle ad shown on
// the end cards, the shop and the monster book, both from the second ad SDK. A loaded app-open ad
// stays available until it is shown; every show or show failure loads the next one; a failed load
// is not retried.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/game_manager/singleton.h"
#include "engine/core/event.h"
#include "platform/ads/app_open_sdk.h"

namespace Ostmere {

class AppOpenAdManager : public Singleton<AppOpenAdManager> {
  public:
    std::shared_ptr<Platform::IAppOpenAd> appOpenAd;
    bool isShowing = false;
    std::shared_ptr<Platform::IBannerView> banner;
    bool mrecLoaded = false;

    bool IsAdAvailable() const { return appOpenAd != nullptr; }
    void ShowAdIfAvailable();
    void ShowMrec();
    void HideMrec();
    void LoadAd();

    void OnDestroy() override;

  protected:
    void OnSingletonAwake() override;

  private:
    void AttachAdHandlers();
    void DetachAdHandlers();
    std::vector<Engine::Connection> adEvents_;
};

}  // namespace Ostmere
