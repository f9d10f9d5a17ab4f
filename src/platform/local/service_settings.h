// Settings of the local stand-ins for the outside services, from data/services.json. A file of the
// same name in the data folder is laid over it (a JSON merge patch: only the members it names
// change), so a test or a player can make ads always ready, never ready or failing, or make the
// analytics dependency check fail, without touching the game's own data.
//
// In the "ads" section, the members next to the kinds are the defaults of every kind; a kind's own
// object overrides them:
//
//   { "ads": { "fillRate": 1, "interstitial": { "fillRate": 0 } } }   // no interstitial ever fills
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {
class JsonNode;
}

namespace Ostmere::Platform {

// How one kind of house ad loads and shows. Times are seconds of real time.
struct HouseAdKindSettings {
    float loadDelay = 0.5f;  // from a load request to its answer
    float fillRate = 1;      // chance that a load fills (0 never, 1 always)
    int noFillCode = 509;    // the error a load without fill reports
    std::string noFillMessage = "No ads to show";
    float showFailRate = 0;  // chance that showing a loaded ad fails
    int showFailCode = 520;
    std::string showFailMessage = "Ad could not be presented";
    float retryDelay = 10;  // rewarded ads reload by themselves after a failed load
    float adLength = 5;  // interstitial and app-open: until the close; rewarded: until the reward
    double revenue = 0.0025;  // US dollars per impression; below 0: the network reports none
};

struct HouseAdSettings {
    float initDelay = 0.2f;  // from starting the SDK to its start-up report
    std::string networkName = "HouseAds";
    HouseAdKindSettings interstitial, rewarded, banner, appOpen, mrec;
};

struct CloudSettings {
    // "available", "unavailable-disabled", "unavailable-missing" or "unavailable-other".
    std::string dependencies = "available";
    float delay = 0.1f;  // every asynchronous step takes this long
    // What a fetch reports: outcome "completed", "canceled" or "faulted"; status "success",
    // "failure" or "pending"; reason "throttled", "error" or "other" (with "failure").
    std::string fetchOutcome = "completed";
    std::string fetchStatus = "success";
    std::string failureReason = "error";
    std::string throttledEndTime;
    // The remote values a successful fetch delivers (text, bool or number each).
    nlohmann::json remoteValues = nlohmann::json::object();
};

// Identifiers and names the game passes to the SDKs.
struct GameServiceIds {
    std::string mediationAppKey = "house-app-key";
    std::string appOpenAdUnit = "house-app-open";
    std::string mrecAdUnit = "house-mrec";
    std::string mediationPlatformName = "house_mediation";
    std::string appOpenNetworkName = "house_app_open";
    std::string attributionDevKey = "house-dev-key";
    std::string attributionAppId = "ostmere.desktop";
    // The app's package identifier (notification channels are named after it).
    std::string packageName = "ostmere.desktop";
};

struct StoreSettings {
    // The app's page in the platform store: a web address (http or https), nothing else.
    std::string appPageUrl = "https://ostmere.example/store/ostmere.desktop";
};

// The maker's pages the consent panel links to. Secure addresses only: the player is asked to
// read and accept them, so no one on the way may change what they read.
struct LegalSettings {
    std::string privacyPolicyUrl = "https://ostmere.example/legal/privacy";
};

struct ServiceSettings {
    HouseAdSettings ads;
    CloudSettings cloud;
    GameServiceIds ids;
    StoreSettings store;
    LegalSettings legal;
};

// Reads the designer file (broken: Engine::DataError, the game refuses to start) and lays the
// data-folder file over it (broken: a warning naming the file, and the designer values stay).
ServiceSettings LoadServiceSettings(const std::filesystem::path& designerFile,
                                    const std::filesystem::path& overrideFile);
ServiceSettings ParseServiceSettings(const nlohmann::json& doc, const std::string& fileName);

}  // namespace Ostmere::Platform
