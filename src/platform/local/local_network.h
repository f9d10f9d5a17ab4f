// Network reachability: a real look at the machine's interfaces (any interface that is up and is
// not the loopback counts), overridable for tests through the environment variable
// OSTMERE_NETWORK=online|offline.
#pragma once

#include "platform/services.h"

namespace Ostmere::Platform {

class LocalNetwork : public INetwork {
  public:
    bool IsInternetReachable() const override;
};

// Haptics without a rumble device: nothing, quietly. The SDL back end installs its own when a
// device with rumble exists.
class NoHaptics : public IHaptics {
  public:
    void Pulse(float, float) override {}
};

}  // namespace Ostmere::Platform
