/*
 * Renders tone recipes to 16-bit PCM. MixBuffer::AddNote computes a note sample by sample, from
 * oscillators through noise, filters and a DC blocker to envelope, gain and pan, and adds it to a
 * float buffer; ToPcm then scales the finished mix. Synthesize sizes a buffer with RecipeFrames,
 * adds its notes and converts it. Oscillator phase, filter memory and noise state live inside one
 * AddNote call, so notes do not affect each other and meet only in the sum.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Shorter ramps than these click audibly, whatever the recipe asks for.
constexpr float kMinAttack = 0.002f;
constexpr float kMinRelease = 0.005f;
constexpr std::size_t kControlStep = 16;

// xorshift32: tiny, fast and the same everywhere.
struct NoiseSource {
    std::uint32_t state;
    // Zero is the one state xorshift cannot leave, so a seed of 0 is swapped for a non-zero
    // constant.
    explicit NoiseSource(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;  // [-1, 1)
    }
};

// Band-limiting correction at the jumps of square and saw waves, so high notes do not alias into
// a harsh buzz.
double PolyBlep(double t, double dt) {
    // Here t is the phase since the jump and dt the phase step per sample; only samples within one
    // step of the jump are changed. For a square at phase 0 the value is 1 and this returns -1,
    // giving 0, halfway through the step.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Oscillator {
    Waveform wave;
    double duty;
    double phase = 0;
    float held = 0;  // pitched noise: the value held for one cycle

    double Next(double hz, NoiseSource& noise) {
        // At most half a cycle per sample, so the single subtraction below is enough to bring the
        // phase back under 1.
        double dt = std::clamp(hz / kAudioSampleRate, 1e-7, 0.5);
        double out = 0;
        switch (wave) {
            case Waveform::Sine:
                out = std::sin(kTwoPi * phase);
                break;
            case Waveform::Square: {
                out = phase < duty ? 1.0 : -1.0;
                out += PolyBlep(phase, dt);
                // The falling edge lies at phase == duty; the shift puts it at 0 for PolyBlep:
                // with duty 0.25, phase 0.25 becomes 0. The sign is reversed because this jump
                // goes down.
                out -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
                out -= 2.0 * duty - 1.0;  // centred: a narrow pulse would otherwise sit off zero
                break;
            }
            case Waveform::Triangle:
                out = 4.0 * std::fabs(phase - 0.5) - 1.0;
                break;
            case Waveform::Saw:
                out = 2.0 * phase - 1.0 - PolyBlep(phase, dt);
                break;
            case Waveform::Noise:
                out = held;
                break;
        }
        phase += dt;
        if (phase >= 1.0) {
            phase -= 1.0;
            // One new random value per cycle, so the pitch sets how coarse the noise is. The first
            // cycle gives the initial 0.
            if (wave == Waveform::Noise) held = noise.Next();
        }
        return out;
    }
};

// Topology-preserving state-variable filter: stays stable while its cut-off moves.
struct Svf {
    static constexpr double k = 1.4142135623730951;  // Butterworth damping
    double ic1 = 0, ic2 = 0;
    double a1 = 1, a2 = 0, a3 = 0;
    // Changes the coefficients only; ic1 and ic2 carry on, so the cut-off can move mid-note. The
    // cap keeps the tangent's argument below a quarter turn, where it would run off to infinity.
    void SetCutoff(double cutoffHz) {
        double fc = std::clamp(cutoffHz, 10.0, 0.45 * kAudioSampleRate);
        double g = std::tan(kTwoPi * 0.5 * fc / kAudioSampleRate);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Returns {low, high}.
    std::pair<double, double> Process(double x) {
        double v3 = x - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return {v2, x - k * v1 - v2};
    }
};

double Shape(SweepCurve curve, double u) {
    switch (curve) {
        case SweepCurve::EaseOut:
            return 1.0 - (1.0 - u) * (1.0 - u);
        case SweepCurve::EaseIn:
            return u * u;
        default:
            return u;
    }
}

// The exponential sweep moves by equal ratios: 400 to 100 Hz passes 200 at u = 0.5, where the
// linear one is at 250. A ratio needs both ends above 0; otherwise Shape's default case makes it
// linear.
double SweepHz(const ToneRecipe& tone, double u) {
    double a = tone.startHz, b = tone.endHz;
    if (tone.sweep == SweepCurve::Exponential && a > 0 && b > 0) return a * std::pow(b / a, u);
    return a + (b - a) * Shape(tone.sweep, u);
}

// Attack, decay and release fitted into the note: when the three do not fit, they shrink in
// proportion, so short notes keep their shape instead of being cut off mid-ramp.
struct FittedEnvelope {
    double attack, decay, sustain, release, length;

    FittedEnvelope(const Envelope& e, double len) : sustain(std::clamp(e.sustain, 0.0f, 1.0f)) {
        length = len;
        attack = std::max(e.attack, kMinAttack);
        decay = std::max(e.decay, 0.0f);
        release = std::max(e.release, kMinRelease);
        double sum = attack + decay + release;
        // Stages of 0.1, 0.2 and 0.1 s in a 0.2 s note are halved to 0.05, 0.1 and 0.05. The
        // minimums above are applied first, so in a very short note they shrink as well.
        if (sum > len) {
            double k = len / sum;
            attack *= k;
            decay *= k;
            release *= k;
        }
    }

    double At(double t) const {
        if (t <= 0 || t >= length) return 0;
        if (t < attack) return t / attack;
        double level = sustain;
        if (t < attack + decay) {
            // With no decay this branch is not entered, so there is no division by 0. The square
            // makes the fall quick at first: with sustain 0.2, half the decay leaves 0.2 + 0.8 *
            // 0.25 = 0.4.
            double x = 1.0 - (t - attack) / decay;
            level = sustain + (1.0 - sustain) * x * x;
        }
        double releaseStart = length - release;
        if (t > releaseStart) {
            // The level the release starts from: still decaying when the note is short.
            double from = sustain;
            if (releaseStart < attack + decay) {
                double x = 1.0 - (releaseStart - attack) / std::max(decay, 1e-9);
                from = releaseStart < attack ? releaseStart / attack
                                             : sustain + (1.0 - sustain) * x * x;
            }
            double y = (length - t) / release;
            return from * y * y;
        }
        return level;
    }
};

}  // namespace

float MidiToHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

MixBuffer::MixBuffer(int channels, std::size_t frames, bool wrap)
    : channels_(std::clamp(channels, 1, 2)), frames_(frames), wrap_(wrap) {
    data_.assign(frames_ * channels_, 0.0f);
}

void MixBuffer::AddNote(const ToneRecipe& tone, double startSeconds, float lengthSeconds,
                        float semitones, float gain, float pan, std::uint32_t seed) {
    // An empty buffer has to be caught here: the wrapping below takes a remainder by frames_.
    if (frames_ == 0 || lengthSeconds <= 0 || gain == 0) return;
    const long long start = std::llround(startSeconds * kAudioSampleRate);
    const std::size_t count =
        static_cast<std::size_t>(std::llround(lengthSeconds * kAudioSampleRate));
    const double length = static_cast<double>(count) / kAudioSampleRate;
    const FittedEnvelope env(tone.envelope, length);
    const double transpose = std::pow(2.0, semitones / 12.0);
    // A sweep shorter than the note holds its end pitch for the rest; 0 spreads it over the whole
    // note.
    const double sweepTime = tone.sweepTime > 0 ? std::min<double>(tone.sweepTime, length) : length;
    const double lpStart = tone.lowPassStartHz;
    const double lpEnd = tone.lowPassEndHz > 0 ? tone.lowPassEndHz : lpStart;
    const double noiseMix = std::clamp(tone.noise, 0.0f, 1.0f);

    NoiseSource noise(seed);
    Oscillator osc{tone.wave, std::clamp<double>(tone.duty, 0.05, 0.95)};
    Oscillator osc2{tone.voice2 ? tone.voice2->wave : Waveform::Sine, 0.5};
    Svf lowPass, highPass;
    double dcIn = 0, dcOut = 0;
    const double dcPole = 1.0 - kTwoPi * 15.0 / kAudioSampleRate;

    // Maps pan -1..1 to an angle of 0..90 degrees. Centre gives both sides a gain of 1, hard left
    // 1.41 and 0, which keeps the total power constant.
    const double p = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * 0.25 * 3.141592653589793;
    const float leftGain =
        channels_ == 2 ? static_cast<float>(std::cos(p) * 1.4142135623730951) : 1;
    const float rightGain =
        channels_ == 2 ? static_cast<float>(std::sin(p) * 1.4142135623730951) : 1;

    if (tone.highPassHz > 0) highPass.SetCutoff(tone.highPassHz);
    double hz = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kAudioSampleRate;
        // Pitch and cut-off move at a control rate: a step every 16 samples (0.4 ms) is far
        // below what the ear resolves and saves most of the rendering time.
        if (i % kControlStep == 0) {
            hz = SweepHz(tone, std::min(t / sweepTime, 1.0)) * transpose;
            if (tone.vibratoSemitones != 0 && tone.vibratoHz > 0)
                hz *=
                    std::exp2(tone.vibratoSemitones / 12.0 * std::sin(kTwoPi * tone.vibratoHz * t));
            // Glides by equal ratios over the whole note, whatever sweepTime says. At i = 0 it
            // also sets the filter up before its first sample.
            if (lpStart > 0) lowPass.SetCutoff(lpStart * std::pow(lpEnd / lpStart, t / length));
        }
        double x = osc.Next(hz, noise);
        if (tone.voice2) x += tone.voice2->gain * osc2.Next(hz * tone.voice2->ratio, noise);
        if (noiseMix > 0) x = x * (1.0 - noiseMix) + noise.Next() * noiseMix;
        if (lpStart > 0) x = lowPass.Process(x).first;
        if (tone.highPassHz > 0) x = highPass.Process(x).second;
        // DC blocker: pulse waves with uneven duty and held noise drift off centre.
        double y = x - dcIn + dcPole * dcOut;
        dcIn = x;
        dcOut = y;
        const float v = static_cast<float>(y * env.At(t) * gain);

        long long frame = start + static_cast<long long>(i);
        if (wrap_) {
            frame %= static_cast<long long>(frames_);
            // In C++ the remainder keeps the sign: with 1000 frames, -10 stays -10 and becomes 990
            // here, while 1010 is already 10.
            if (frame < 0) frame += static_cast<long long>(frames_);
        } else if (frame < 0 || frame >= static_cast<long long>(frames_)) {
            // Skips instead of stopping, as a note that starts before frame 0 can still reach the
            // buffer.
            continue;
        }
        float* out = &data_[static_cast<std::size_t>(frame) * channels_];
        if (channels_ == 2) {
            out[0] += v * leftGain;
            out[1] += v * rightGain;
        } else {
            out[0] += v;
        }
    }
}

float MixBuffer::Peak() const {
    float peak = 0;
    for (float v : data_)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

Pcm MixBuffer::ToPcm(float peak) const {
    Pcm pcm;
    pcm.channels = channels_;
    pcm.samples.resize(data_.size());
    const float loudest = Peak();
    // One factor for both channels keeps the stereo balance. The loudest sample lands on peak *
    // 32767, so a peak of 0.6 gives about 19660 and note gains count only relative to each other.
    // A silent buffer gets 0 instead of a division by almost nothing.
    const float scale = loudest > 1e-9f ? std::clamp(peak, 0.0f, 1.0f) * 32767.0f / loudest : 0.0f;
    for (std::size_t i = 0; i < data_.size(); ++i) {
        const float s = std::clamp(std::nearbyint(data_[i] * scale), -32767.0f, 32767.0f);
        pcm.samples[i] = static_cast<std::int16_t>(s);
    }
    return pcm;
}

std::size_t RecipeFrames(const SoundRecipe& recipe) {
    double seconds = recipe.duration;
    if (!recipe.notes.empty()) {
        seconds = 0;
        // The note that ends last decides, not the last in the list.
        for (const NoteEvent& n : recipe.notes)
            seconds = std::max<double>(seconds, n.at + n.length);
    }
    return static_cast<std::size_t>(std::llround(std::max(seconds, 0.0) * kAudioSampleRate));
}

Pcm Synthesize(const SoundRecipe& recipe) {
    MixBuffer mix(recipe.channels, RecipeFrames(recipe));
    if (recipe.notes.empty()) {
        mix.AddNote(recipe.tone, 0.0, recipe.duration, 0.0f, 1.0f, 0.0f, recipe.seed);
    } else {
        // Each note gets the next seed, so repeated notes do not share the same noise.
        std::uint32_t seed = recipe.seed;
        for (const NoteEvent& n : recipe.notes)
            mix.AddNote(recipe.tone, n.at, n.length, n.semitones, n.gain, n.pan, seed++);
    }
    return mix.ToPcm(recipe.peak);
}

}  // namespace Engine
