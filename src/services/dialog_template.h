// Builds the dialog template "UIs/UICanvas": a canvas above the game's panels with a dimmed
// backdrop that takes the pointer, the frame with its ribbon title, one content panel for every
// dialog kind and the close button. Panel, button and star names are what scripts click:
//   DialogCloseBtn; RateStar1 … RateStar5, RateBtn (rating); DialogOkBtn (message kinds);
//   RetryBtn (connection required); UpdateBtn, QuitBtn (update); DialogRestartBtn (progress);
//   DialogClaimBtn (bonus, reward).
#pragma once

namespace Engine {
class Runtime;
}

namespace Corvane {

// Registers the template on the runtime unless it has it already.
void RegisterDialogTemplate(Engine::Runtime& rt);

}  // namespace Corvane
