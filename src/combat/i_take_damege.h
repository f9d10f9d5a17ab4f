// Anything a projectile or a bomb can hurt.
#pragma once

namespace Ostmere {

class ITakeDamege {
  public:
    virtual ~ITakeDamege() = default;
    virtual void TakeDamege(int damege) = 0;
};

}  // namespace Ostmere
