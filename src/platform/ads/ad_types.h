// The records the ad SDKs hand to the game: errors, placements, impressions with revenue and the
// paid value of an app-open ad.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Ostmere::Platform {

struct AdError {
    int code = 0;
    std::string description;
};

// The placement a rewarded ad was shown under, with the reward the network grants.
struct AdPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

struct ImpressionData {
    std::string adNetwork;
    std::string adUnit;
    std::string instanceName;
    std::optional<double> revenue;  // US dollars; some networks report none
    std::string ToString() const;
};

// Revenue of an app-open ad: micro-units of the currency.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

}  // namespace Ostmere::Platform
