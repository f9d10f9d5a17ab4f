// CorvaneManager: the maker services' entry object, alive for the whole run. Starting it sets up
// the daily reminder; it shows the rating prompt when the battle asks (the fourth wave of a
// level) until the player has rated the game with enough stars, and it is the way the game's
// lower layers reach the maker's dialogs: it connects their links while it exists.
#pragma once

#include "core/game_manager/singleton.h"
#include "engine/core/event.h"

namespace Corvane {

class CorvaneManager : public Singleton<CorvaneManager> {
  public:
    bool m_TestMode = false;  // keyboard test keys; nothing on a desktop build

    // Kept in the preference store as the integer "IsRateDone": true only when it is 1.
    static bool IsRateDone();
    static void SetIsRateDone(bool value);

    // The prompt at the fourth wave: nothing once rated; otherwise pauses the battle and opens
    // the rating dialog.
    void ShowRatePopup();

    void Start() override;
    void OnDestroy() override;

  protected:
    void OnSingletonAwake() override;

  private:
    bool linked_ = false;
    Engine::EventToken report_ = 0;
};

// The maker's server client: the game makes no request; initialising it sets up the reminder.
class CorvaneClient {
  public:
    static void Initialize();
};

}  // namespace Corvane
