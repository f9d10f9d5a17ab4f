// A synthesised clip as the audio outputs play it. Clips are shared and immutable, so an output
// can keep one alive for as long as it is still sounding.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/synth.h"

namespace Engine {

struct AudioClip {
    std::string name;
    // The sound table's own volume factor for this key (0..1); the sound manager multiplies its
    // plays by it. The outputs never apply it themselves.
    float volume = 1.0f;
    Pcm pcm;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Engine
