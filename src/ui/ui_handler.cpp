#include "ui/ui_handler.h"

#include "board/board_links.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tweens.h"

namespace Ostmere {

namespace {

// Every panel of the runtime, for `print state` and the bench's panel test.
struct PanelRegistry {
    std::vector<Engine::Ref<UiHandler>> panels;
    std::uint64_t openings = 0;  // TurnOn calls so far: the order panels came on screen
};

}  // namespace

void UiHandler::Awake() {
    Group();
    auto& reg = runtime().Get<PanelRegistry>();
    std::erase_if(reg.panels, [](const auto& r) { return !r; });
    reg.panels.push_back(SelfRef<UiHandler>());
    // The bench below cannot know panels; it asks through its link, which the first panel fills.
    auto& onOpenPanel = BoardLinks::Current().onOpenPanel;
    if (!onOpenPanel)
        onOpenPanel = [](Engine::GameObject& object) {
            UiHandler* panel = FindInParents(object);
            return panel && panel->gameObject().activeInHierarchy();
        };
}

void UiHandler::OnDestroy() {
    if (auto* reg = runtime().TryGet<PanelRegistry>())
        std::erase_if(reg->panels, [this](const auto& r) { return !r || r.Raw() == this; });
}

Engine::CanvasGroup& UiHandler::Group() {
    if (!canvasGroup) {
        auto* group = gameObject().GetComponent<Engine::CanvasGroup>();
        if (!group) group = &gameObject().AddComponent<Engine::CanvasGroup>();
        canvasGroup = group->SelfRef<Engine::CanvasGroup>();
    }
    return *canvasGroup;
}

void UiHandler::TurnOn(std::string value) {
    auto& clock = runtime().time();
    currentTimeScale = clock.timeScale();
    clock.SetTimeScale(0);
    closingOut_ = false;
    openedOrder_ = ++runtime().Get<PanelRegistry>().openings;
    auto& group = Group();
    // A fade-out still running would deactivate the panel we are opening when it ends.
    Engine::DOKill(group);
    group.alpha = 0;
    gameObject().SetActive(true);
    Engine::DOFade(group, 1, fadeInDur).SetUpdate(true);
    StopRoutine(opening_);
    opening_ = StartRoutine(OnTurnOn(std::move(value)));
}

void UiHandler::TurnOff() {
    // Once is enough: a second close while fading out would restart the fade, so a tapping finger
    // could hold the panel on screen, and would put back its time scale again, unpausing the
    // battle under a panel opened since (a won-wave card).
    if (IsClosing()) return;
    GiveBackTimeScale();
    closingOut_ = true;
    auto& group = Group();
    Engine::DOKill(group);
    Engine::GameObject* self = &gameObject();
    Engine::DOFade(group, 0, fadeOutDur).SetUpdate(true).OnComplete([self] {
        self->SetActive(false);
    });
}

void UiHandler::GiveBackTimeScale() {
    UiHandler* next = nullptr;
    if (auto* reg = runtime().TryGet<PanelRegistry>())
        for (auto& r : reg->panels) {
            UiHandler* p = r.Get();
            if (!p || p == this || !p->IsOpen() || p->IsClosing()) continue;
            if (p->openedOrder_ > openedOrder_ && (!next || p->openedOrder_ < next->openedOrder_))
                next = p;
        }
    auto& clock = runtime().time();
    if (next) {
        // Only a 0 that this panel's pause gave it: one that found the game running (a dialog had
        // lifted the pause meanwhile) keeps what it found.
        if (next->currentTimeScale == 0) next->currentTimeScale = currentTimeScale;
    } else if (currentTimeScale != 0 || clock.timeScale() == 0)
        clock.SetTimeScale(currentTimeScale);
    // Otherwise the pause this panel found (a dialog's, an ad's) was lifted while it was up: the
    // battle runs on rather than freezing for good with nobody left to resume it.
}

std::string UiHandler::PanelName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && plain ? plain.get() : mangled;
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

bool UiHandler::IsOpen() const {
    return gameObject().activeInHierarchy();
}

std::vector<UiHandler*> UiHandler::OpenPanels(Engine::Runtime& rt) {
    std::vector<UiHandler*> open;
    if (auto* reg = rt.TryGet<PanelRegistry>())
        for (auto& r : reg->panels)
            if (auto* p = r.Get(); p && p->IsOpen()) open.push_back(p);
    return open;
}

std::vector<std::string> UiHandler::OpenPanelNames(Engine::Runtime& rt) {
    std::vector<std::string> names;
    for (auto* p : OpenPanels(rt))
        names.push_back(p->PanelName());
    return names;
}

UiHandler* UiHandler::FindInParents(Engine::GameObject& object) {
    for (Engine::GameObject* o = &object; o; o = o->parent())
        if (auto* h = o->GetComponent<UiHandler>()) return h;
    return nullptr;
}

}  // namespace Ostmere
