// ShowUI_CoinAnim: the coin shower. `amount` coins pop up around a reward, then fly one by one to
// the money counter; the reward is paid into GameManager::PlayerMoney in instalments as they land
// (each instalment the reward / amount rounded half to even, but never more than is left) and the
// remainder at the very end, so the total paid is exactly the reward however the instalments
// rounded and however many coins the pool could lend, and the counter never passes it on the way.
// Showers may overlap; they share the pool. Everything runs on real time.
#pragma once

#include <functional>
#include <queue>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/tween/ease.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Ostmere {

class ShowUI_CoinAnim : public Engine::Component {
  public:
    std::string animatedCoinPrefab = "UiCoin";  // template of one flying coin
    Engine::Ref<Engine::GameObject> target;     // the money counter
    int maxCoins = 30;                          // designer data: the pool
    std::queue<Engine::Ref<Engine::GameObject>> coinsQueue;
    Engine::Ref<Engine::GameObject> coinHolder;
    Engine::Ease easeType = Engine::Ease::InBack;  // designer data
    float spread = 120;                            // designer data, canvas pixels

    // collectedCoinPosition is a position in the interface's space (a Transform world position of
    // an interface element, such as the reward text's).
    void AddCoins(Engine::Vec3 collectedCoinPosition, int amount, double addCoin,
                  std::function<void()> OnAnimationComplete);
    Engine::Routine Animate(Engine::Vec3 collectedCoinPosition, int amount, double addCoin,
                            std::function<void()> OnAnimationComplete);

    // The instalment of each coin: addCoin / amount rounded to the nearest integer, halves to even.
    static double Instalment(double addCoin, int amount);

    void Start() override;

  private:
    void PrepareCoins();
    bool prepared_ = false;
};

}  // namespace Ostmere
