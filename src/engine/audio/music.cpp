#include "engine/audio/music.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {

namespace {

struct Step {
    int at;      // sixteenth of the bar, 0..15
    int length;  // in sixteenths
};

// Rhythms of the lead, one bar each. The last one is the phrase's closing bar.
const std::array<std::vector<Step>, 4> kRhythms{{
    {{0, 2}, {2, 2}, {4, 3}, {8, 2}, {10, 2}, {12, 4}},
    {{0, 3}, {3, 1}, {4, 2}, {6, 2}, {8, 4}, {12, 2}, {14, 2}},
    {{0, 2}, {4, 2}, {6, 2}, {8, 2}, {10, 1}, {11, 1}, {12, 4}},
    {{0, 2}, {2, 2}, {4, 4}, {8, 7}},
}};

constexpr std::array<int, 5> kPentatonic{0, 2, 4, 7, 9};

// Semitones above the tonic of pentatonic step i (i may span several octaves).
int PentatonicSemitones(int i) {
    int octave = i / 5;
    return octave * 12 + kPentatonic[static_cast<std::size_t>(i % 5)];
}

struct Lcg {
    std::uint32_t state;
    std::uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int Range(int lo, int hi) {
        return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1));
    }
};

// The chord tone nearest to the given semitone (relative to the tonic, any octave).
int NearestChordTone(int semitones, const ChordDegree& chord) {
    const int third = chord.minor ? 3 : 4;
    int best = semitones, bestDistance = 100;
    for (int octave = -1; octave <= 3; ++octave)
        for (int tone : {0, third, 7}) {
            int candidate = chord.offset + tone + octave * 12;
            int d = std::abs(candidate - semitones);
            if (d < bestDistance) best = candidate, bestDistance = d;
        }
    return best;
}

ToneRecipe Kick() {
    ToneRecipe t;
    t.wave = Waveform::Sine;
    t.startHz = 150;
    t.endHz = 48;
    t.sweep = SweepCurve::EaseOut;
    t.sweepTime = 0.09f;
    t.envelope = {0.002f, 0.16f, 0.0f, 0.06f};
    return t;
}

ToneRecipe Snare() {
    ToneRecipe t;
    t.wave = Waveform::Triangle;
    t.startHz = 220;
    t.endHz = 170;
    t.noise = 0.7f;
    t.envelope = {0.002f, 0.09f, 0.1f, 0.06f};
    t.lowPassStartHz = 7000;
    t.lowPassEndHz = 3500;
    t.highPassHz = 180;
    return t;
}

ToneRecipe Hat() {
    ToneRecipe t;
    t.wave = Waveform::Noise;
    t.startHz = t.endHz = 12000;
    t.envelope = {0.002f, 0.025f, 0.0f, 0.02f};
    t.highPassHz = 7000;
    return t;
}

ToneRecipe Bass() {
    ToneRecipe t;
    t.wave = Waveform::Square;
    t.duty = 0.5f;
    t.voice2 = SecondVoice{Waveform::Triangle, 1.0f, 0.8f};
    t.envelope = {0.004f, 0.1f, 0.45f, 0.04f};
    t.lowPassStartHz = 1400;
    t.lowPassEndHz = 500;
    return t;
}

ToneRecipe Stab() {
    ToneRecipe t;
    t.wave = Waveform::Square;
    t.duty = 0.3f;
    t.envelope = {0.003f, 0.07f, 0.25f, 0.04f};
    t.lowPassStartHz = 3200;
    t.lowPassEndHz = 1500;
    return t;
}

ToneRecipe Lead() {
    ToneRecipe t;
    t.wave = Waveform::Square;
    t.duty = 0.25f;
    t.voice2 = SecondVoice{Waveform::Sine, 2.0f, 0.35f};
    t.vibratoHz = 5.5f;
    t.vibratoSemitones = 0.12f;
    t.envelope = {0.008f, 0.08f, 0.6f, 0.06f};
    t.lowPassStartHz = 4200;
    t.lowPassEndHz = 2600;
    return t;
}

}  // namespace

std::optional<ChordDegree> ParseChordDegree(std::string_view numeral) {
    static constexpr std::array<std::string_view, 7> kNames{"i", "ii", "iii", "iv",
                                                            "v", "vi", "vii"};
    static constexpr std::array<int, 7> kOffsets{0, 2, 4, 5, 7, 9, 11};
    if (numeral.empty()) return std::nullopt;
    bool upper =
        std::all_of(numeral.begin(), numeral.end(), [](char c) { return c == 'I' || c == 'V'; });
    bool lower =
        std::all_of(numeral.begin(), numeral.end(), [](char c) { return c == 'i' || c == 'v'; });
    if (!upper && !lower) return std::nullopt;
    std::string low(numeral);
    for (char& c : low)
        c = static_cast<char>(c == 'I' ? 'i' : c == 'V' ? 'v' : c);
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (low == kNames[i]) return ChordDegree{kOffsets[i], lower};
    return std::nullopt;
}

std::vector<ChordDegree> DefaultProgression() {
    std::vector<ChordDegree> p(4);
    p[1].offset = 7;
    p[2].offset = 9;
    p[2].minor = true;
    p[3].offset = 5;
    return p;
}

std::size_t MusicFrames(const MusicRecipe& recipe) {
    double seconds = recipe.bars * 4 * 60.0 / recipe.tempo;
    return static_cast<std::size_t>(std::llround(seconds * kAudioSampleRate));
}

Pcm RenderMusic(const MusicRecipe& recipe) {
    MixBuffer mix(2, MusicFrames(recipe), /*wrap=*/true);
    if (recipe.bars <= 0 || recipe.tempo <= 0 || recipe.progression.empty()) return mix.ToPcm(0);

    const double beat = 60.0 / recipe.tempo;
    const double sixteenth = beat / 4;
    const ToneRecipe kick = Kick(), snare = Snare(), hat = Hat(), bass = Bass(), stab = Stab(),
                     lead = Lead();
    std::uint32_t noteSeed = recipe.seed * 7919u + 1;
    auto play = [&](const ToneRecipe& tone, double at, double length, float midi, float gain,
                    float pan) {
        ToneRecipe t = tone;
        if (midi > 0) t.startHz = t.endHz = MidiToHz(midi);  // drums keep their own pitch
        mix.AddNote(t, at, static_cast<float>(length), 0.0f, gain, pan, noteSeed++);
    };

    // The lead's melody: one phrase of four bars, as steps on the pentatonic scale, replayed over
    // every phrase of the loop with its strong beats moved onto the chord of the moment.
    Lcg rng{recipe.seed};
    std::array<std::vector<int>, 4> phrase;
    std::array<std::size_t, 4> rhythmOf{static_cast<std::size_t>(rng.Range(0, 2)),
                                        static_cast<std::size_t>(rng.Range(0, 2)), 0, 3};
    rhythmOf[2] = rhythmOf[0];  // an answer that echoes the call
    int position = 7;           // pentatonic step: the octave above the tonic's third
    for (std::size_t b = 0; b < phrase.size(); ++b)
        for (std::size_t n = 0; n < kRhythms[rhythmOf[b]].size(); ++n) {
            position = std::clamp(position + rng.Range(-2, 2), 4, 12);
            phrase[b].push_back(position);
        }

    const int bassRoot = recipe.root - 24;
    const std::array<int, 8> bassPattern{0, 0, 12, 0, 7, 0, 12, 7};
    for (int bar = 0; bar < recipe.bars; ++bar) {
        const double barStart = bar * 4 * beat;
        const ChordDegree& chord =
            recipe.progression[static_cast<std::size_t>(bar) % recipe.progression.size()];
        const int third = chord.minor ? 3 : 4;

        // Drums: kick on one and three (and a pickup every other bar), snare on two and four,
        // hats on every eighth with the off-beats leaning forward.
        for (int b : {0, 2})
            play(kick, barStart + b * beat, 0.28, 0, 1.0f * recipe.drums, 0);
        if (bar % 2 == 1) play(kick, barStart + 10 * sixteenth, 0.2, 0, 0.7f * recipe.drums, 0);
        for (int b : {1, 3})
            play(snare, barStart + b * beat, 0.2, 0, 0.45f * recipe.drums, 0.05f);
        for (int e = 0; e < 8; ++e) {
            float g = (e % 2 ? 0.22f : 0.12f) * recipe.drums;
            play(hat, barStart + e * 2 * sixteenth, 0.05, 0, g, 0.35f);
        }

        // Bass: eighths on the chord's root, octave and fifth.
        for (int e = 0; e < 8; ++e)
            play(bass, barStart + e * 2 * sixteenth, 1.8 * sixteenth,
                 static_cast<float>(bassRoot + chord.offset +
                                    bassPattern[static_cast<std::size_t>(e)]),
                 0.5f * recipe.bass, 0);

        // Chords: short stabs on the off-beats, the triad spread a little across the field.
        for (int e = 1; e < 8; e += 2)
            for (int k = 0; k < 3; ++k) {
                int tone = k == 0 ? 0 : k == 1 ? third : 7;
                float midi = static_cast<float>(recipe.root + chord.offset + tone);
                play(stab, barStart + e * 2 * sixteenth, 1.5 * sixteenth, midi,
                     0.13f * recipe.chords, -0.4f + 0.25f * k);
            }

        // Lead, with a quiet echo three sixteenths later on the other side.
        const std::size_t pb = static_cast<std::size_t>(bar % 4);
        const bool lastPhrase = bar + 4 >= recipe.bars;
        const auto& rhythm = kRhythms[rhythmOf[pb]];
        for (std::size_t n = 0; n < rhythm.size(); ++n) {
            int semis = PentatonicSemitones(phrase[pb][n]);
            const bool strong = rhythm[n].at % 8 == 0;
            const bool final = n + 1 == rhythm.size() && pb == 3;
            if (final)
                semis = lastPhrase ? 12 : NearestChordTone(semis, chord);
            else if (strong)
                semis = NearestChordTone(semis, chord);
            const double at = barStart + rhythm[n].at * sixteenth;
            const double length = rhythm[n].length * sixteenth * 0.92;
            const float midi = static_cast<float>(recipe.root + semis);
            play(lead, at, length, midi, 0.32f * recipe.lead, 0.15f);
            play(lead, at + 3 * sixteenth, length, midi, 0.1f * recipe.lead, -0.5f);
        }
    }
    return mix.ToPcm(recipe.peak);
}

}  // namespace Engine
