// Where the game finds its designer data and art, and where it keeps the player's files.
#pragma once

#include <filesystem>

namespace Engine {

// The folder holding data/ and assets/: the override when given; else next to the executable,
// ../share/ostmere from it (an installed game), one level up from it, or the source tree the
// binary was built from.
std::filesystem::path LocateResourceRoot(const std::filesystem::path& executable,
                                         const std::filesystem::path& override = {});

// $XDG_DATA_HOME/ostmere, else ~/.local/share/ostmere.
std::filesystem::path DefaultDataFolder();

}  // namespace Engine
