// The coin shower pays its whole amount in rounded instalments and a final remainder, however
// many coins the pool could lend, and never more than the amount on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "match_fixture.h"
#include "ui/hud_scene.h"
#include "ui/show_ui_coin_anim.h"

namespace MatchTest {
namespace {

class CoinShowerTest : public MatchFixture {
  protected:
    Ostmere::ShowUI_CoinAnim& Shower(int poolSize) {
        Ostmere::RegisterHudTemplates(*rt);
        auto& canvas = rt->CreateObject("Canvas");
        canvas.AddComponent<Engine::Canvas>();
        auto& counter = rt->CreateObject("Counter", &canvas);
        Engine::RectOf(counter).Place({0, 1}, {0.5f, 0.5f}, {80, 80}, {100, -60});
        auto& holder = rt->CreateObject("Holder", &canvas);
        Engine::RectOf(holder).Stretch();
        auto& anim = holder.AddComponent<Ostmere::ShowUI_CoinAnim>();
        anim.maxCoins = poolSize;
        anim.coinHolder = holder.SelfRef();
        anim.target = counter.SelfRef();
        rt->Step();
        return anim;
    }
};

TEST_F(CoinShowerTest, PaysExactlyInInstalments) {
    struct Case {
        int pool, coins;
        double amount, instalment, last;
        int instalments;
    };
    const Case cases[] = {
        {30, 20, 1000, 50, 0, 20},  // even split
        {30, 30, 100, 3, 10, 30},   // 3.33 rounds to 3, the rest at the end
        {30, 4, 10, 2, 2, 4},       // 2.5 rounds to even
        {5, 20, 1000, 50, 750, 5},  // more coins than the pool: five fly, the rest is paid anyway
        {30, 20, 30, 2, 0, 15},     // 1.5 rounds up to 2: the coins stop paying at the reward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        auto& anim = Shower(c.pool);
        Record().playerMoney = 7;
        std::vector<double> gains;
        double last = 7, highest = 7;
        auto token = Ostmere::GameManager::OnMoneyChange().Connect([&](double v) {
            gains.push_back(v - last);
            last = v;
            highest = std::max(highest, v);
        });
        bool done = false;
        rt->time().SetTimeScale(0);  // under a paused card
        anim.AddCoins({540, 960, 0}, c.coins, c.amount, [&] { done = true; });
        Seconds(5);
        token.Disconnect();
        ASSERT_TRUE(done);
        EXPECT_EQ(Record().playerMoney, 7 + c.amount);
        EXPECT_EQ(highest, 7 + c.amount);  // the counter never shows more than it ends with
        ASSERT_EQ(gains.size(), static_cast<std::size_t>(c.instalments + 1));
        for (int i = 0; i < c.instalments; ++i)
            EXPECT_EQ(gains[i], c.instalment);
        EXPECT_EQ(gains.back(), c.last);
        EXPECT_EQ(anim.coinsQueue.size(), static_cast<std::size_t>(c.pool));  // all back
        rt->Destroy(anim.gameObject().parent());
        rt->Step();
    }
}

}  // namespace
}  // namespace MatchTest
