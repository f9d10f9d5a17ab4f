/*
 * Turns an impression record into one line of text; an absent revenue reads "none", never a false
 * zero.
 */
#include "platform/ads/ad_types.h"

namespace Ostmere::Platform {

std::string ImpressionData::ToString() const {
    std::string out = "adNetwork: " + adNetwork + ", adUnit: " + adUnit +
                      ", instanceName: " + instanceName + ", revenue: ";
    out += revenue ? std::to_string(*revenue) : std::string("none");
    return out;
}

}  // namespace Ostmere::Platform
