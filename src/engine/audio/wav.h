// RIFF/WAVE files of our PCM, for listening to the synthesised clips outside the game.
#pragma once

#include <filesystem>
#include <string>

#include "engine/audio/synth.h"

namespace Engine {

std::string EncodeWav(const Pcm& pcm);
// False when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const Pcm& pcm);

}  // namespace Engine
