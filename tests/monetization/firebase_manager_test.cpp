// The analytics manager: events before and after initialisation, the remote values it keeps, and
// the two revenue reports. The cloud services are the local stand-ins, steered by their settings.
#include "monetization_fixture.h"
#include "platform/local/local_context.h"

namespace MonetizationTest {
namespace {

// Tests how the analytics manager behaves around its start-up, using recorders in place of the
// analytics and attribution services. Each start-up test hands cloud settings to the local
// services before the manager is created and initialised, runs the game briefly, then reads the
// manager's flag, its remote values or the recorded events. The settings must be in place before
// Initialize, since they decide how the dependency check and the fetch turn out. The revenue tests
// need no manager object, because those reports are static calls.
class FirebaseManagerTest : public MonetizationFixture {
  protected:
    // A manager that starts with the given cloud settings and runs until its steps are done.
    FirebaseManager& Started(Platform::CloudSettings cloud) {
        Platform::ServiceSettings s;
        s.cloud = std::move(cloud);
        // The delay is forced to zero whatever the caller passed, so the 0.2 seconds run below are
        // enough for the start-up steps to finish.
        s.cloud.delay = 0;
        Platform::Services().local.SetSettings(s);
        auto& fm = rt->CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
        fm.Initialize();
        Seconds(0.2);
        return fm;
    }
};

TEST_F(FirebaseManagerTest, EventsBeforeInitialisationAreDroppedNotQueued) {
    auto& fm = rt->CreateObject("FirebaseManager").AddComponent<FirebaseManager>();
    fm.SendNormalEvent("Win_Level_1", {{"WinLevel", std::string("1")}});
    // Checked before Initialize. The later check for exactly one recorded name then shows that
    // this event was not held back and sent once the manager was ready.
    EXPECT_TRUE(analytics->events.empty());
    fm.Initialize();
    Seconds(0.5);
    ASSERT_TRUE(fm.isInitialized);
    fm.SendNormalEvent("Inter_show_Fail", {});
    ASSERT_EQ(analytics->Names(), std::vector<std::string>{"Inter_show_Fail"});
    EXPECT_TRUE(analytics->events[0].second.empty());
}

TEST_F(FirebaseManagerTest, MissingDependenciesKeepAnalyticsOffAndTheDefaults) {
    Platform::CloudSettings cloud;
    cloud.dependencies = "unavailable-missing";
    cloud.remoteValues = {{"oaa_status", "off"}};
    auto& fm = Started(cloud);
    EXPECT_FALSE(fm.isInitialized);
    fm.SendNormalEvent("Start_Level_1", {{"StartLevel", std::string("1")}});
    EXPECT_TRUE(analytics->events.empty());
    // The remote side offers "off", so reading "on" here shows that the fetched value never
    // reached the dictionary.
    EXPECT_EQ(std::get<std::string>(fm.remoteDiction["oaa_status"]), "on");
}

TEST_F(FirebaseManagerTest, RemoteValuesReplaceTheDefaultsByTheirRules) {
    struct Case {
        nlohmann::json remote;
        std::string oaaStatus;
        bool toppingLimit;
        float capping;
    };
    // Columns are the remote document, then the three values expected after the fetch. A key the
    // document leaves out must keep its default, so the last row changes the capping to 12.5 while
    // the status stays "on" and the limit false.
    const Case cases[] = {
        {nlohmann::json::object(), "on", false, 15},
        {{{"oaa_status", ""}}, "on", false, 15},  // an empty text keeps the default
        {{{"oaa_status", "off"}, {"topping_limit", true}}, "off", true, 15},
        {{{"inter_ads_capping", 12.5}}, "on", false, 12.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remote.dump());
        SetUp();  // a fresh game: the service keeps what it activated
        Platform::CloudSettings cloud;
        cloud.remoteValues = c.remote;
        auto& fm = Started(cloud);
        EXPECT_EQ(std::get<std::string>(fm.remoteDiction["oaa_status"]), c.oaaStatus);
        EXPECT_EQ(std::get<bool>(fm.remoteDiction["topping_limit"]), c.toppingLimit);
        // The dictionary holds a double and the case a float. Exact comparison works because 15
        // and 12.5 have exact binary forms; a value such as 0.1 would differ after widening.
        EXPECT_EQ(std::get<double>(fm.remoteDiction["inter_ads_capping"]), c.capping);
        // No case sends this key, so it must read "on" in all of them.
        EXPECT_EQ(std::get<std::string>(fm.remoteDiction["afk_inter"]), "on");
    }
    // As the developer reads them in the log.
    EXPECT_EQ(FirebaseManager::ValueText(12.5), "12.5");
    EXPECT_EQ(FirebaseManager::ValueText(15.0), "15");
    EXPECT_EQ(FirebaseManager::ValueText(true), "True");
}

TEST_F(FirebaseManagerTest, AFetchThatFailsLeavesTheDefaults) {
    // Both a failed fetch and one still pending must leave the defaults alone, although remote
    // values are there to be taken.
    for (const char* status : {"failure", "pending"}) {
        Platform::CloudSettings cloud;
        cloud.fetchStatus = status;
        cloud.failureReason = "throttled";
        cloud.remoteValues = {{"oaa_status", "off"}, {"topping_limit", true}};
        auto& fm = Started(cloud);
        EXPECT_EQ(std::get<std::string>(fm.remoteDiction["oaa_status"]), "on") << status;
        EXPECT_FALSE(std::get<bool>(fm.remoteDiction["topping_limit"])) << status;
        // The manager is removed and a frame run before the next status is tried, so two managers
        // don't live side by side. The reference fm must not be used after this.
        rt->Destroy(fm.gameObject());
        rt->Step();
    }
}

double Value(const Platform::AnalyticsParameters& p, const char* name) {
    for (auto& a : p)
        if (a.name == name) return std::get<double>(a.value);
    // No report here carries a negative amount, so -1 marks a missing parameter and can't be
    // mistaken for the 0 sent when revenue is unknown.
    return -1;
}

TEST_F(FirebaseManagerTest, RevenueReportsGoStraightToTheServiceWithTheirValues) {
    // Neither report waits for initialisation.
    FirebaseManager::OnAOAPaidEvent({2'500'000, "USD"});
    Platform::ImpressionData impression{"HouseAds", "rewarded", "DefaultRewardedVideo", {}};
    FirebaseManager::SendImpressionSuccessEvent(&impression);
    impression.revenue = 0.012;
    FirebaseManager::SendImpressionSuccessEvent(&impression);
    FirebaseManager::SendImpressionSuccessEvent(nullptr);
    // Four calls, three events: the null impression is ignored and adds nothing.
    ASSERT_EQ(analytics->events.size(), 3u);
    std::vector<std::string> order;
    for (auto& p : analytics->events[0].second)
        order.push_back(p.name);
    // The order is compared as well as the names, so moving a parameter in the app-open report
    // breaks this check.
    EXPECT_EQ(order, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name",
                                               "ad_format", "value", "country_code", "currency"}));
    // The paid amount comes in millionths of the currency unit: 2,500,000 / 1,000,000 = 2.5.
    EXPECT_EQ(Value(analytics->events[0].second, "value"), 2.5);
    EXPECT_EQ(analytics->events[1].second.size(), 6u);
    EXPECT_EQ(Value(analytics->events[1].second, "value"), 0);  // no revenue data: 0
    EXPECT_EQ(Value(analytics->events[2].second, "value"), 0.012);
    // Two entries for three events: the impression reports also go to attribution, while the
    // app-open report goes to analytics alone.
    EXPECT_EQ(attribution->revenues, (std::vector<double>{0, 0.012}));
}

}  // namespace
}  // namespace MonetizationTest
