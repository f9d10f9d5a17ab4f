/*
 * Turns taps on the stars into a rating and acts on it. A star's button raises OnRateClick with
 * its index, the controller relights the row, and Rate counts the lit stars to choose between the
 * store page and a thank-you dialog.
 */
#include "services/rate_controller.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/graphic.h"
#include "services/corvane_manager.h"
#include "services/game_utils.h"

namespace Corvane {

void RateItemHandler::SetEnable(bool b) {
    m_IsEnable = b;
    if (auto* img = image.Get()) img->sprite = b ? m_EnableSprite : m_DisableSprite;
}

void RateController::Start() {
    for (std::size_t i = 0; i < m_RateItems.size(); ++i) {
        RateItemHandler* star = m_RateItems[i].Get();
        if (!star) continue;
        // The index comes from the list position, which overrides whatever the star held and is
        // what OnRateItemClick later uses to address the row.
        star->m_Index = static_cast<int>(i);
        clicks_.push_back(star->OnRateClick.Connect([this](int index) { OnRateItemClick(index); }));
    }
}

namespace {

// Throws for a star that no longer exists; OnRateItemClick catches that and logs it, so a tap
// cannot bring the game down.
RateItemHandler& Star(const std::vector<Engine::Ref<RateItemHandler>>& items, std::size_t i) {
    RateItemHandler* star = items.at(i).Get();
    if (!star) throw std::runtime_error(fmt::format("star {} is gone", i));
    return *star;
}

}  // namespace

void RateController::OnRateItemClick(int index) {
    Engine::LogInfo("Click on: {}", index);
    try {
        if (index < 0 || index >= static_cast<int>(m_RateItems.size())) return;
        const auto tapped = static_cast<std::size_t>(index);
        // Lit stars form an unbroken run from the left, so only a tap on a lit star can have lit
        // ones after it. With four lit, tapping index 1 puts out 2 and 3 and leaves two.
        if (Star(m_RateItems, tapped).m_IsEnable)
            for (std::size_t i = tapped + 1; i < m_RateItems.size(); ++i)
                Star(m_RateItems, i).SetEnable(false);
        for (std::size_t i = 0; i <= tapped; ++i)
            Star(m_RateItems, i).SetEnable(true);
    } catch (const std::exception& e) {
        Engine::LogError("error: {}", e.what());
    }
}

int RateController::LitCount() const {
    int lit = 0;
    for (const auto& ref : m_RateItems)
        if (const auto* star = ref.Get(); star && star->m_IsEnable) ++lit;
    return lit;
}

void RateController::Rate() {
    if (LitCount() < MINIMUM_RATE_SUBMIT) {
        GameUtils::ShowDialog(PopupController::PopupType::SIMPLE);
    } else {
        GameUtils::OpenAppStoreGame("");
        // Set once the store page has been requested, whether or not it opened. The branch for
        // fewer stars leaves it alone, so the prompt can return.
        CorvaneManager::SetIsRateDone(true);
    }
    runtime().time().SetTimeScale(1);
    // The controller is on the panel and the PopupController on the root, with the frame between
    // them. The return matters: without it the climb would go on after the dialog was destroyed.
    for (Engine::GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* popup = o->GetComponent<PopupController>()) {
            popup->Destroy();
            return;
        }
    runtime().Destroy(gameObject());
}

}  // namespace Corvane
