// A bare runtime with the ad SDK, analytics and attribution replaced by recorders, for the ad and
// analytics managers on their own. The fake SDK answers only when a test tells it to.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "monetization/ads_controller.h"
#include "monetization/firebase_manager.h"
#include "platform/services.h"
#include "support/game_runtime_fixture.h"

namespace MonetizationTest {

using namespace Ostmere;

// Stands in for the ad SDK, analytics and attribution so that a test can steer ad readiness and
// read back what the managers asked for. SetUp starts a runtime and puts the three recorders into
// the service slots, keeping plain pointers to them; the managers are created afterwards by the
// helpers or by the test. Calls from the managers then end up as counters and lists that the test
// compares. The recorders raise no SDK events of their own, so a test that needs one has to raise
// it.
struct FakeMediation : Platform::IMediationSdk {
    bool interReady = false, rewardReady = false;
    std::vector<double> loads;  // game time of every interstitial load request
    int interShows = 0, rewardShows = 0, bannerLoads = 0, bannerDisplays = 0;
    void SetClientSideRewardEvents(bool) override {}
    std::string AdvertisingId() const override { return "test"; }
    bool ValidateIntegration() override { return true; }
    std::string Version() const override { return "fake"; }
    void Init(const std::string&) override {}
    void StartAdQuality(const std::string&) override {}
    void LoadInterstitial() override { loads.push_back(Engine::Runtime::Current().time().time()); }
    bool IsInterstitialReady() const override { return interReady; }
    void ShowInterstitial(const std::string&) override { ++interShows; }
    bool IsRewardedVideoAvailable() const override { return rewardReady; }
    void ShowRewardedVideo() override { ++rewardShows; }
    void LoadBanner(Platform::BannerSize, Platform::BannerPosition) override { ++bannerLoads; }
    void DisplayBanner() override { ++bannerDisplays; }
    void HideBanner() override {}
};

struct RecordingAnalytics : Platform::IAnalyticsService {
    // Name and parameters of each event in the order logged. The parameters are copied, so they
    // stay readable after the caller's are gone.
    std::vector<std::pair<std::string, Platform::AnalyticsParameters>> events;
    void SetAnalyticsCollectionEnabled(bool) override {}
    void LogEvent(const std::string& name, const Platform::AnalyticsParameters& p) override {
        events.push_back({name, p});
    }
    int EventsLogged() const override { return static_cast<int>(events.size()); }
    // Drops the parameters, so a test can compare the sequence of event names in one step.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& e : events)
            out.push_back(e.first);
        return out;
    }
};

struct RecordingAttribution : Platform::IAttribution {
    std::vector<std::string> events;
    std::vector<double> revenues;
    void Start(const std::string&, const std::string&) override {}
    void SendEvent(const std::string& name, const std::map<std::string, std::string>&) override {
        // The name alone is kept; a test can't check the event's values through this recorder.
        events.push_back(name);
    }
    void LogAdRevenue(const std::string&, Platform::MediationKind, double revenue,
                      const std::string&, const std::map<std::string, std::string>&) override {
        // The amount alone is kept, in call order, so a report without revenue data still shows up
        // as an entry of 0.
        revenues.push_back(revenue);
    }
};

class MonetizationFixture : public TestSupport::GameRuntimeTest {
  protected:
    // These three point into objects owned by the service slots. They go stale when a slot is
    // filled again, and calling SetUp a second time in a test sets them anew.
    FakeMediation* sdk = nullptr;
    RecordingAnalytics* analytics = nullptr;
    RecordingAttribution* attribution = nullptr;

    void SetUp() override {
        // The runtime comes first, then the recorders, and both come before any manager, so a
        // manager finds the recorders from its first call.
        StartRuntime();
        auto& services = Platform::Services();
        sdk = Install(services.mediation, std::make_unique<FakeMediation>());
        analytics = Install(services.analytics, std::make_unique<RecordingAnalytics>());
        attribution = Install(services.attribution, std::make_unique<RecordingAttribution>());
    }
    void TearDown() override { rt.reset(); }

    template <class Slot, class T>
    static T* Install(Slot& slot, std::unique_ptr<T> made) {
        // The address is taken before the move, because made is null afterwards. Assigning to the
        // slot also destroys the service it held, so earlier pointers to that one are dead.
        T* raw = made.get();
        slot = std::move(made);
        return raw;
    }

    // An analytics manager that has finished its start-up.
    FirebaseManager& Firebase() {
        auto& fm = rt->CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
        // The flag is set by hand and Initialize is not called, so no dependency check or fetch is
        // started here and events can be sent at once.
        fm.isInitialized = true;
        return fm;
    }
    AdsController& Controller() {
        return rt->CreateObject("AdsController").AddComponent<AdsController>();
    }
    void Seconds(double s) { RealSeconds(s); }
    // Stores 1 under the key. A manager that reads the preference once at its start needs this
    // call before it is created.
    void Switch(const char* key) { rt->prefs().SetInt(key, 1); }
};

}  // namespace MonetizationTest
