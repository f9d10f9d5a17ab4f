/*
 * Answers whether the machine has a network interface in use, unless the environment variable
 * forces the answer.
 */
#include "platform/local/local_network.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>
#include <cstring>

namespace Ostmere::Platform {

bool LocalNetwork::IsInternetReachable() const {
    if (const char* forced = std::getenv("OSTMERE_NETWORK")) {
        if (std::strcmp(forced, "offline") == 0) return false;
        // Other values of the variable fall through to the real check.
        if (std::strcmp(forced, "online") == 0) return true;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // getifaddrs may list an interface without an address; it does not count.
        if (!a->ifa_addr) continue;
        if ((a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING) &&
            !(a->ifa_flags & IFF_LOOPBACK)) {
            up = true;
            break;
        }
    }
    freeifaddrs(list);
    return up;
}

}  // namespace Ostmere::Platform
