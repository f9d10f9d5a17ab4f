// The star rating inside the rating dialog. A tapped star lights itself and every star before it
// and puts out the ones after it; submitting with at least MINIMUM_RATE_SUBMIT stars lit sends
// the player to the store page and the prompt never returns, fewer stars get a plain thank-you
// and the prompt comes back at the next fourth wave.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"

namespace Engine {
class Image;
}

namespace Corvane {

inline constexpr int MINIMUM_RATE_SUBMIT = 4;

class RateItemHandler : public Engine::Component {
  public:
    // ---- designer data ----
    std::string m_EnableSprite;   // lit
    std::string m_DisableSprite;  // unlit
    Engine::Ref<Engine::Image> image;
    int m_Index = 0;
    bool m_IsEnable = false;  // lit; the starting value is designer data

    Engine::OwnedEvent<void(int), RateItemHandler> OnRateClick;

    // Bound to the star's button.
    void OnClick() { OnRateClick.Raise(m_Index); }
    void SetEnable(bool b);
};

class RateController : public Engine::Component {
  public:
    std::vector<Engine::Ref<RateItemHandler>> m_RateItems;  // the stars, in order

    void OnRateItemClick(int index);
    // Bound to the submit button.
    void Rate();
    int LitCount() const;

    void Start() override;

  private:
    // Made when the panel starts and kept for its life (a closed dialog is destroyed).
    std::vector<Engine::Connection> clicks_;
};

}  // namespace Corvane
