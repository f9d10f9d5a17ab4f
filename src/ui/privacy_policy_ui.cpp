#include "ui/privacy_policy_ui.h"

#include <fmt/format.h>

#include "core/game_manager/game_manager.h"
#include "core/utility/log_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_tweens.h"
#include "platform/services.h"

namespace Ostmere {

namespace {

struct ConsentEvents {
    PrivacyPolicyUIHandler::ContinueEvent onContinueBtnClick;
};

}  // namespace

PrivacyPolicyLinks& PrivacyPolicyLinks::Current() {
    return Engine::Runtime::Current().Get<PrivacyPolicyLinks>();
}

PrivacyPolicyUIHandler::ContinueEvent& PrivacyPolicyUIHandler::OnContinueBtnClick() {
    return Engine::Runtime::Current().Get<ConsentEvents>().onContinueBtnClick;
}

std::string PrivacyPolicyUIHandler::LinkMarkup(const std::string& address,
                                               const std::string& words) {
    return fmt::format("<link=\"{}\"> <color=#2F7BFF>{}</color> </link>", address, words);
}

void PrivacyPolicyUIHandler::Awake() {
    UiHandler::Awake();
    // The page comes from the settings, which accept https addresses only.
    const std::string& page = Platform::Services().PrivacyPolicyUrl();
    if (termsLink.empty()) termsLink = LinkMarkup(page, "Terms of Service");
    if (privacyLink.empty()) privacyLink = LinkMarkup(page, "Privacy Policy");
}

void PrivacyPolicyUIHandler::Start() {
    if (auto* t = title.Get()) t->text = des + termsLink + des2 + privacyLink;
}

Engine::Routine PrivacyPolicyUIHandler::OnTurnOn(std::string /*value*/) {
    co_await Engine::NextFrame();
    if (auto* t = toggle.Get()) t->SetIsOnWithoutNotify(false);
    OnToggleValueChange();
}

void PrivacyPolicyUIHandler::OnToggleValueChange() {
    auto* t = toggle.Get();
    isAgree = t && t->isOn();
}

void PrivacyPolicyUIHandler::OnPointerClick(Engine::PointerEventData& e) {
    // A second finger on the glass is a pinch or a slip, not a tap on a link.
    if (runtime().Get<Engine::Input>().touchCount() != 1) return;
    auto* t = title.Get();
    if (!t) return;
    const std::string id = t->FindIntersectingLink(e.position);
    const auto& ids = t->Layout().linkIds;
    int index = -1;
    for (std::size_t i = 0; i < ids.size() && !id.empty(); ++i)
        if (ids[i] == id) index = static_cast<int>(i);
    LogUtils::Log(fmt::format("link index {}", index));
    if (index < 0) return;
    LogUtils::Log(id);
    // Designer data may replace the link texts; whatever they say, only a secure web page opens.
    if (!Platform::IsSecureWebAddress(id)) {
        Engine::LogWarning("The consent link {} is not an https address; not opened", id);
        return;
    }
    auto& services = Platform::Services();
    if (!services.browser || !services.browser->OpenURL(id))
        Engine::LogWarning("The page {} could not be opened", id);
}

void PrivacyPolicyUIHandler::ContinueBtn() {
    // A second tap while the panel fades out would restart the fade, and a tapping finger (or
    // the bot) could keep it on screen for good.
    if (closing_) return;
    // The box is only a reminder: continuing is the consent.
    if (auto* gm = GameManager::Instance()) gm->m_PlayerData.SetIsAgree(true);
    TurnOff();
    OnContinueBtnClick().Raise();
}

void PrivacyPolicyUIHandler::TurnOn(std::string value) {
    closing_ = false;
    UiHandler::TurnOn(std::move(value));
}

void PrivacyPolicyUIHandler::TurnOff() {
    closing_ = true;
    // The lesson that follows the consent sets the time scale itself; without one the battle
    // would stay paused for good.
    const auto& takesOver = PrivacyPolicyLinks::Current().lessonTakesTimeScale;
    if (!takesOver || !takesOver()) GiveBackTimeScale();
    auto& group = *canvasGroup;
    Engine::DOKill(group);
    Engine::GameObject* self = &gameObject();
    Engine::DOFade(group, 0, fadeOutDur).SetUpdate(true).OnComplete([self] {
        self->SetActive(false);
    });
}

}  // namespace Ostmere
