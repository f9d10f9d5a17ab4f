// The house-ad network's screens, drawn as interface objects on a canvas above everything else
// (the splash included): full-screen interstitial, rewarded and app-open ads, the bottom banner and
// the 300 × 250 medium rectangle. They survive scene loads, as an SDK's views float above the app.
//
// While a full-screen ad is up, the game's clock stands still (time scale 0, restored on close
// unless the game changed it meanwhile), the way a phone pauses the app under a full-screen ad.
//
// Buttons have stable names for scripts: InterAdCloseBtn, RewardAdCloseBtn, AppOpenAdCloseBtn,
// AdInstallBtn (the ad's call to action), BannerAd and MrecAd.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "platform/local/service_settings.h"

namespace Engine {
class GameObject;
class Image;
class Runtime;
class Text;
}  // namespace Engine

namespace Ostmere::Platform {

enum class FullScreenKind { Interstitial, Rewarded, AppOpen };
const char* FullScreenKindName(FullScreenKind kind);

// One product of the house network: what its ads show.
struct HouseCreative {
    std::string poster;  // art key
    std::string title;
    std::string tagline;
    std::string action;  // the call-to-action button's text
};
const std::vector<HouseCreative>& HouseCreatives();

struct FullScreenHandlers {
    std::function<void()> onClicked;
    std::function<void()> onRewardEarned;  // rewarded only: watched to the end
    std::function<void()> onClosed;        // after the screen is gone and the clock runs again
};

// The view of the full-screen ad on show: counts its time on the real clock.
class HouseFullScreenAd : public Engine::Component {
  public:
    void Begin(FullScreenKind kind, const HouseAdKindSettings& settings,
               const HouseCreative& creative, FullScreenHandlers handlers);
    void Update() override;
    void Close();
    void Click();
    bool showing() const { return showing_; }
    FullScreenKind kind() const { return kind_; }
    float elapsed() const { return elapsed_; }
    bool rewardEarned() const { return earned_; }

    // Parts, wired by the builder.
    Engine::Ref<Engine::GameObject> interClose, rewardClose, appOpenClose, countdown, progress,
        hint, install;
    Engine::Ref<Engine::Text> countdownText, progressText, title, tagline, installText, badgeText;
    Engine::Ref<Engine::Image> poster, progressFill;

  private:
    void Refresh();
    FullScreenKind kind_ = FullScreenKind::Interstitial;
    float length_ = 5;
    float elapsed_ = 0;
    float savedTimeScale_ = 1;
    bool showing_ = false;
    bool earned_ = false;
    FullScreenHandlers handlers_;
};

class HouseAdScreens {
  public:
    explicit HouseAdScreens(Engine::Runtime& rt) : rt_(rt) {}

    HouseFullScreenAd& FullScreen();
    bool FullScreenShowing();
    // The bottom banner and the medium-rectangle views; a click runs the handler.
    void SetBanner(bool visible, std::function<void()> onClick = {});
    bool BannerVisible() const;
    // Each medium-rectangle view has its own object; `slot` names it.
    Engine::GameObject& MrecView(int slot, std::function<void()> onClick);
    void SetMrec(int slot, bool visible);
    bool AnyMrecVisible() const;

  private:
    Engine::GameObject& Root();
    Engine::Runtime& rt_;
    Engine::Ref<Engine::GameObject> root_, banner_;
    Engine::Ref<HouseFullScreenAd> fullScreen_;
    std::vector<std::pair<int, Engine::Ref<Engine::GameObject>>> mrecs_;
    std::function<void()> bannerClick_;
};

}  // namespace Ostmere::Platform
