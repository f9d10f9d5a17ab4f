// File helpers shared by everything that writes the player's files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Writes through a temporary file in the same folder, flushed to disk and renamed over the target,
// so a cut-short write never damages the previous good file. Returns an error text, or empty.
std::string WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Reads a whole file; nullopt when it cannot be opened. maxBytes guards against absurd files.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::size_t maxBytes = 64u << 20);

// Renames a damaged file to "<name>.bad" (then ".bad1", ".bad2", …), never overwriting or deleting
// anything. Returns the new path, or empty when even the rename failed.
std::filesystem::path KeepAside(const std::filesystem::path& damaged);

}  // namespace Engine
