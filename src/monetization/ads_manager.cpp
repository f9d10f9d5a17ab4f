#include "monetization/ads_manager.h"

#include "board/board_links.h"
#include "monetization/ads_controller.h"

namespace Ostmere {

namespace {
bool RewardReady() {
    auto* c = AdsController::Instance();
    return c && c->IsRewardAdsReady();
}
}  // namespace

// The buttons listen on the board's links; these are those very events.
Engine::Event<>& AdsManager::OnRewardAdsLoaded() {
    return BoardLinks::Current().onRewardAdsLoaded;
}
Engine::Event<>& AdsManager::OnRewardAdsNotLoaded() {
    return BoardLinks::Current().onRewardAdsNotLoaded;
}

void AdsManager::OnSingletonAwake() {
    if (Instance() != this) return;
    // Heard from creation to destruction, not only while enabled.
    reload_ = AdsController::OnRewardAdReload().Connect([this] { OnRewardAdsOver(); });
}

void AdsManager::OnDestroy() {
    reload_.Disconnect();
}

void AdsManager::Start() {
    if (Instance() == this) CheckRewardLoaded();
}

void AdsManager::CheckRewardLoaded() {
    if (RewardReady()) {
        OnRewardAdsLoaded().Raise();
        return;
    }
    OnRewardAdsNotLoaded().Raise();
    StopRoutine(wait_);
    wait_ = StartRoutine(WaitRewardLoaded());
}

Engine::Routine AdsManager::WaitRewardLoaded() {
    // The readiness seen before a wait is the one acted on after it.
    bool ready = RewardReady();
    for (;;) {
        if (ready) {
            OnRewardAdsLoaded().Raise();
            co_return;
        }
        ready = RewardReady();
        co_await Engine::Wait(0.2f);
    }
}

}  // namespace Ostmere
