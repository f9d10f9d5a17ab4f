// The sound synthesiser: every effect of the game is rendered at start-up from a short recipe
// (a tone with a pitch sweep and an envelope, optionally replayed as a little tune), so the repo
// carries no recorded audio. Rendering is deterministic: the same recipe gives the same samples
// on every machine (noise comes from our own seeded generator, never from the standard library's
// distributions).
//
// One note's signal path:
//   oscillator (+ second voice, + white noise) -> low-pass (swept) -> high-pass -> DC blocker
//   -> envelope -> gain and pan -> mix
// The envelope comes last so every note starts and ends at exactly zero whatever the filters do:
// no clicks at the start or end of a clip, nor at a loop's seam.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {

constexpr int kAudioSampleRate = 44100;

// 16-bit signed PCM, interleaved when stereo.
struct Pcm {
    int sampleRate = kAudioSampleRate;
    int channels = 1;
    std::vector<std::int16_t> samples;

    std::size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
    double Seconds() const { return static_cast<double>(Frames()) / sampleRate; }
};

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// How the pitch travels from its start to its end value. Exponential moves by equal musical
// intervals per unit of time (what the ear hears as a steady glide); EaseOut changes fast first
// (drum-like drops), EaseIn changes late (rising "charge-up" sounds).
enum class SweepCurve { Linear, Exponential, EaseOut, EaseIn };

struct Envelope {
    float attack = 0.005f;  // seconds from silence to full level
    float decay = 0.05f;    // seconds from full level to the sustain level
    float sustain = 0.7f;   // 0..1, held until the release
    float release = 0.05f;  // seconds from the sustain level to silence, ending with the note
};

struct SecondVoice {
    Waveform wave = Waveform::Sine;
    float ratio = 2.0f;  // its pitch as a multiple of the first voice's (2 = an octave up)
    float gain = 0.5f;   // relative to the first voice
};

struct ToneRecipe {
    Waveform wave = Waveform::Sine;
    float startHz = 440.0f;
    float endHz = 440.0f;
    SweepCurve sweep = SweepCurve::Exponential;
    float sweepTime = 0.0f;  // seconds the glide takes; 0 = the whole note
    float duty = 0.5f;       // square wave: share of the cycle spent high
    Envelope envelope;
    float vibratoHz = 0.0f;
    float vibratoSemitones = 0.0f;  // depth, either side
    float noise = 0.0f;             // 0..1: share of white noise mixed into the oscillator
    std::optional<SecondVoice> voice2;
    float lowPassStartHz = 0.0f;  // 0 = no low-pass; the cut-off glides to lowPassEndHz
    float lowPassEndHz = 0.0f;    // 0 = same as the start
    float highPassHz = 0.0f;      // 0 = none
};

// One note of a tune: the recipe's tone, transposed, started at `at` seconds into the clip.
struct NoteEvent {
    float at = 0.0f;
    float length = 0.1f;
    float semitones = 0.0f;
    float gain = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right (stereo clips only)
};

struct SoundRecipe {
    ToneRecipe tone;
    float duration = 0.2f;         // the clip's length when it has no note list
    std::vector<NoteEvent> notes;  // empty: one note of `duration` at the tone's own pitch
    float peak = 0.8f;             // the loudest sample, as a share of full scale
    int channels = 1;
    std::uint32_t seed = 1;
};

// A floating-point mix that notes are added into, then turned into PCM. With `wrap`, a note that
// runs past the end continues at the start: that is how a music loop joins seamlessly.
class MixBuffer {
  public:
    MixBuffer(int channels, std::size_t frames, bool wrap = false);

    void AddNote(const ToneRecipe& tone, double startSeconds, float lengthSeconds, float semitones,
                 float gain, float pan, std::uint32_t seed);

    std::size_t Frames() const { return frames_; }
    int Channels() const { return channels_; }
    float Peak() const;
    // Scales the mix so its loudest sample reaches `peak` of full scale (silence stays silence).
    Pcm ToPcm(float peak) const;

  private:
    int channels_;
    std::size_t frames_;
    bool wrap_;
    std::vector<float> data_;
};

// Frames a clip of this recipe will have.
std::size_t RecipeFrames(const SoundRecipe& recipe);
Pcm Synthesize(const SoundRecipe& recipe);

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
float MidiToHz(float note);

}  // namespace Engine
