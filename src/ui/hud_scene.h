// Builds the gameplay screen's interface into the battle scene: the HUD (money, settings button,
// wave strip, message banner, coin shower, new-monster fly-in), the end cards and the settings
// panel, the map background, the floating world texts and the sound manager when the run has
// none yet. It also connects the board's and the battle's links to these parts.
#pragma once

namespace Engine {
class Runtime;
}

namespace Ostmere {

struct HudLayout {
    static constexpr int kHudSortingOrder = 10;    // above the bench
    static constexpr int kPanelSortingOrder = 20;  // panels over the HUD
    static constexpr int kCoinSortingOrder = 30;   // coins fly over the panels
    // The lessons' overlay darkens everything of the battle, panels included, and stays under the
    // maker's dialogs and the ad screens.
    static constexpr int kTutorialSortingOrder = 40;
    static constexpr int kWaveMarkers = 10;
};

void BuildHud(Engine::Runtime& rt);
// The templates alone: the flying coin "UiCoin" and the floating text "LogTxt".
void RegisterHudTemplates(Engine::Runtime& rt);
// The links of the board and the battle to the HUD, the banner, the sounds and the world texts.
void ConnectMatchFlowLinks(Engine::Runtime& rt);

}  // namespace Ostmere
