// `ostmere sounds export DIR`: renders every clip of the sound table to DIR/<key>.wav (and
// DIR/music.wav), so the designer can listen to them, or check them with sox.
#pragma once

#include <filesystem>

namespace Ostmere::App {

// Returns the process exit code: 0, or 1 after printing why (broken data, unwritable folder).
int ExportSounds(const std::filesystem::path& soundsFile, const std::filesystem::path& outDir);

}  // namespace Ostmere::App
