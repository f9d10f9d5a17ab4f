// Builds the board's part of the battle scene: the catalog, the grid with its tiles and turrets,
// the bench with its slots, and the buy, discard and box buttons under it. The templates of a board
// turret, its looks, a cell tile and a bench turret are registered here unless the runtime already
// has templates of those names (the combat side registers the same turret and look templates;
// whichever is registered first serves, and both search the enemy layer).
#pragma once

namespace Engine {
class Runtime;
}

namespace Ostmere {

struct BoardLayout {
    static constexpr int kGridSize = 1;  // the board's half-width: a 3 x 3 grid
    static constexpr int kBenchSlots = 8;
    static constexpr int kBenchColumns = 4;
    static constexpr int kBenchSortingOrder = 5;
};

// Throws Engine::DataError when the turret catalog is broken.
void BuildBoard(Engine::Runtime& rt);
// The templates alone (tests build their own scenes with them).
void RegisterBoardTemplates(Engine::Runtime& rt);
// The physics layers the board uses, named where designer data left them unnamed.
void DefineBoardLayers(Engine::Runtime& rt);

}  // namespace Ostmere
