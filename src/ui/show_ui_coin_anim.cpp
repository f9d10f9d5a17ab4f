/*
 * Plays a shower of coins and pays the reward as they land. Animate first scatters the coins
 * around the pickup point over about one second, then sends them one by one to the counter, each
 * paying an instalment on arrival. Coins come from a queue filled once by PrepareCoins and go back
 * to it when they land. A shared Shower record tracks what is still owed, and the end of the
 * routine pays the rest, so the total matches the reward whatever the rounding or the number of
 * coins.
 */
#include "ui/show_ui_coin_anim.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/game_config.h"
#include "core/game_manager/game_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "ui/sound_manager.h"

namespace Ostmere {

namespace {

// What the coins' callbacks share with the shower that launched them.
struct Shower {
    int k = 0;  // the loop counter at the moment a callback runs
    int n = 0;
    double remaining = 0;
};

void Pay(double amount) {
    // Adds to the balance as it is at that moment, so money earned or spent during the shower is
    // kept.
    if (auto* gm = GameManager::Instance()) gm->SetPlayerMoney(gm->PlayerMoney() + amount);
}

}  // namespace

double ShowUI_CoinAnim::Instalment(double addCoin, int amount) {
    if (amount <= 0) return 0;
    // 45 over 20 coins is 2.25 and rounds to 2: the coins bring 40 and the last 5 are paid at the
    // end. 7 over 20 rounds to 0, so the coins pay nothing and the whole 7 comes at the end.
    return std::nearbyint(addCoin / amount);
}

void ShowUI_CoinAnim::Start() {
    PrepareCoins();
}

void ShowUI_CoinAnim::PrepareCoins() {
    // Both Start and AddCoins call this, so a shower asked for before Start still finds its coins
    // and the pool is not filled twice.
    if (prepared_) return;
    prepared_ = true;
    Engine::GameObject* holder = coinHolder ? coinHolder.Get() : &gameObject();
    for (int i = 0; i < maxCoins; ++i) {
        Engine::GameObject* coin = runtime().Instantiate(animatedCoinPrefab, holder);
        if (!coin) break;  // logged once by Instantiate
        coin->SetActive(false);
        coinsQueue.push(coin->SelfRef());
    }
}

void ShowUI_CoinAnim::AddCoins(Engine::Vec3 collectedCoinPosition, int amount, double addCoin,
                               std::function<void()> OnAnimationComplete) {
    PrepareCoins();
    StartRoutine(Animate(collectedCoinPosition, amount, addCoin, std::move(OnAnimationComplete)));
}

Engine::Routine ShowUI_CoinAnim::Animate(Engine::Vec3 collectedCoinPosition, int amount,
                                         double addCoin,
                                         std::function<void()> OnAnimationComplete) {
    // A negative amount becomes 0. Both loops are then skipped, along with their divisions by n,
    // and the full reward is paid at the end.
    const int n = std::max(amount, 0);
    // Shared ownership, because the coins' callbacks run on their own time and must not depend on
    // the routine's locals.
    auto shower = std::make_shared<Shower>();
    shower->n = n;
    std::vector<Engine::Ref<Engine::GameObject>> slots(static_cast<std::size_t>(n));
    auto& rng = runtime().random();

    for (int i = 0; i < n; ++i) {
        shower->k = i;
        Engine::GameObject* coin = nullptr;
        // Refs to destroyed coins are thrown away until a live one turns up. If the queue runs
        // dry, the slot stays empty and the second loop passes over it.
        while (!coinsQueue.empty() && !coin) {
            coin = coinsQueue.front().Get();
            coinsQueue.pop();
        }
        if (!coin) continue;
        coin->SetActive(true);
        slots[static_cast<std::size_t>(i)] = coin->SelfRef();
        Engine::Transform* t = &coin->transform();
        t->SetLocalScale({0, 0, 0});
        t->SetPosition(collectedCoinPosition);
        Engine::Vec3 to = collectedCoinPosition +
                          Engine::Vec3{rng.Range(-spread, spread), rng.Range(-spread, spread), 0};
        Engine::DOScale(*t, 1.0f, 0.1f).SetUpdate(true).OnComplete([shower, t, to] {
            Sounds::Play(GameConfig::COIN_IN_SOUND,
                         0.75f - 0.6f * static_cast<float>(shower->k) / shower->n, true);
            Engine::DOMove(*t, to, 0.9f).SetUpdate(true);
        });
        // The launches share one second between them: 20 coins leave 0.05 s apart.
        co_await Engine::WaitRealtime(1.0f / static_cast<float>(n));
    }
    shower->k = n;

    const double q = Instalment(addCoin, n);
    // Set before the first coin leaves, since each landing takes its share from this sum.
    shower->remaining = addCoin;
    Engine::Vec3 counter = target ? target->transform().position() : collectedCoinPosition;
    for (int i = 0; i < n; ++i) {
        shower->k = i;
        Engine::GameObject* coin = slots[static_cast<std::size_t>(i)].Get();
        if (!coin) continue;
        ShowUI_CoinAnim* self = this;
        // Ends the scatter move, which would otherwise pull against the flight to the counter.
        Engine::DOKill(coin->transform());
        Engine::DOMove(coin->transform(), counter, 0.7f)
            .SetEase(easeType)
            .SetUpdate(true)
            .OnComplete([self, coin, shower, q] {
                coin->SetActive(false);
                // Back in the queue as soon as it lands, ready for another shower.
                self->coinsQueue.push(coin->SelfRef());
                Sounds::Play(GameConfig::COIN_UP_SOUND,
                             0.75f - 0.4f * static_cast<float>(shower->k) / shower->n, true);
                // A rounded-up instalment would pay more than the reward before the end (30 as
                // 20 × 2): the counter would overshoot and fall back. No coin pays more than what
                // is left, and a coin that finds nothing left pays nothing.
                const double pay = std::min(q, shower->remaining);
                if (pay > 0) {
                    Pay(pay);
                    shower->remaining -= pay;
                }
            });
        co_await Engine::WaitRealtime(0.5f / static_cast<float>(n));
    }
    shower->k = n;

    co_await Engine::WaitRealtime(0.55f);
    Sounds::Play(GameConfig::KASHING_SOUND, 0.75f, true);
    // A flight takes 0.7 s, while this wait and the one before the sound add up to 0.8 s after the
    // last launch, so the coins have landed before the rest is paid.
    co_await Engine::WaitRealtime(0.25f);
    // Whatever the rounded instalments left over, and the share of coins that never flew.
    Pay(shower->remaining);
    shower->remaining = 0;
    if (OnAnimationComplete) OnAnimationComplete();
}

}  // namespace Ostmere
