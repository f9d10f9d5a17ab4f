// The battle music: a short, light groove generated at start-up — drums, a plucked bass, off-beat
// chord stabs and a pentatonic lead over a chord progression in a major key. The designer picks
// the tempo, key, progression, length and mix; the parts are composed here, deterministically
// from the seed.
//
// The loop is seamless: it is rendered into a circular buffer, so the tails of the last bar's
// notes sound over the first bar, exactly as they would when the loop plays again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/synth.h"

namespace Engine {

// A triad named by its degree in the major key: "I", "IV", "V" major, "ii", "iii", "vi" minor.
struct ChordDegree {
    int offset = 0;  // semitones above the key's tonic
    bool minor = false;
};

// Upper case major, lower case minor, I to VII; anything else is none.
std::optional<ChordDegree> ParseChordDegree(std::string_view numeral);

std::vector<ChordDegree> DefaultProgression();

struct MusicRecipe {
    float tempo = 124.0f;  // beats a minute, four beats a bar
    int bars = 8;
    int root = 60;  // MIDI note of the tonic (60 = middle C)
    std::vector<ChordDegree> progression = DefaultProgression();  // I V vi IV
    float drums = 1.0f;                                           // part levels
    float bass = 1.0f;
    float chords = 1.0f;
    float lead = 1.0f;
    float peak = 0.6f;
    std::uint32_t seed = 7;
};

std::size_t MusicFrames(const MusicRecipe& recipe);
// Stereo PCM of exactly MusicFrames() frames, ready to loop.
Pcm RenderMusic(const MusicRecipe& recipe);

}  // namespace Engine
