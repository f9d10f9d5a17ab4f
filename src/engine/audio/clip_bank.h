// The game's sounds: data/sounds.json holds one synthesiser recipe per sound key and the music
// loop's recipe; the bank validates the whole file, then renders every clip at start-up.
//
//   {
//     "sounds": {
//       "Tap": { "volume": 1, "wave": "sine", "pitch": [1500, 900], "duration": 0.05,
//                "envelope": { "attack": 0.002, "decay": 0.03, "sustain": 0.2, "release": 0.015 }
//                },
//       "Win": { "wave": "square", "pitch": 523.25, "notes": [ { "at": 0, "length": 0.12,
//                "semitones": 0 }, ... ] },
//       ...
//     },
//     "music": { "tempo": 124, "bars": 8, "root": 60, "progression": ["I", "V", "vi", "IV"] }
//   }
//
// Sound fields, all optional except the wave: volume 0..1 (the table's factor for the key),
// wave (sine | square | triangle | saw | noise), pitch (Hz, or [start, end]), sweep (linear |
// exponential | easeOut | easeIn), sweepTime, duration, duty, envelope {attack, decay, sustain,
// release}, vibrato {hz, semitones}, noise 0..1, voice2 {wave, ratio, gain}, lowPass (Hz, or
// [start, end]), highPass, notes [{at, length, semitones, gain, pan}], peak, stereo, seed.
// Music fields: tempo, bars, root (MIDI note), progression (chord numerals), mix {drums, bass,
// chords, lead}, peak, seed. An unknown field is an error, so a misspelt one is never ignored.
//
// Errors throw DataError naming the file, the JSON pointer and the problem; the game refuses to
// start on them.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/music.h"
#include "engine/audio/synth.h"
#include "engine/core/json_data.h"

namespace Engine {

struct SoundEntry {
    std::string name;
    float volume = 1.0f;
    SoundRecipe recipe;
};

// The file's content, checked but not yet rendered.
struct SoundTable {
    std::vector<SoundEntry> sounds;
    MusicRecipe music;
};

// Throws DataError. Every key of requiredKeys must have a recipe; further keys are allowed.
SoundTable ParseSoundTable(const JsonDoc& doc, std::span<const std::string_view> requiredKeys);

class ClipBank {
  public:
    static constexpr std::string_view kMusicName = "music";

    ClipBank() = default;
    static ClipBank Load(const std::filesystem::path& file,
                         std::span<const std::string_view> requiredKeys);
    static ClipBank Parse(const std::string& text, const std::string& fileName,
                          std::span<const std::string_view> requiredKeys);
    // Renders every clip (on several threads; the result does not depend on how many).
    static ClipBank Render(const SoundTable& table);

    // Null when the bank has no such sound.
    ClipPtr Find(std::string_view name) const;
    const ClipPtr& music() const { return music_; }
    const std::vector<ClipPtr>& sounds() const { return sounds_; }

  private:
    std::vector<ClipPtr> sounds_;
    ClipPtr music_;
};

}  // namespace Engine
