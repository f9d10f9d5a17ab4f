// A plain message strip over the bench: the board's stand-in for the game's message banner while
// that one is not in the scene. It shows a text for two seconds of real time.
#pragma once

#include <string>

#include "core/game_manager/singleton.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace Engine {
class Text;
}

namespace Ostmere {

// The strip created last is the one shown.
class BoardBanner : public Singleton<BoardBanner, SingletonRule::LatestTakesOver> {
  public:
    static constexpr float kShowSeconds = 2.0f;

    Engine::Text* text = nullptr;  // the strip's label (a child of this object)

    void Show(const std::string& message, float size);
    // The text while the strip is shown, else empty.
    std::string VisibleText() const;

    void OnSingletonAwake() override;

  private:
    Engine::Routine HideLater();
    Engine::RoutineHandle hide_;
};

}  // namespace Ostmere
