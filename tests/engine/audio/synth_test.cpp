/*
 * Tests the synthesizer by measuring the samples it produces. A set of recipes covering the
 * waveforms, the extra stages, notes, stereo and a short envelope is checked for length,
 * repeatability, peak level and quiet ends. Further tests look at one property each: the seed of
 * the noise, the pitch along a sweep, the centring of uneven square waves and notes that run past
 * the end of a mix buffer. Pitch is measured by counting zero crossings, so those recipes keep the
 * waveform a plain sine.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_fixture.h"

namespace {

using Engine::Pcm;
using Engine::SoundRecipe;
using Engine::Waveform;

// Sets a fall from 880 to 220 Hz for each waveform; the fields not named here keep the recipe's
// defaults.
SoundRecipe Tone(Waveform wave, float duration) {
    SoundRecipe r;
    r.tone.wave = wave;
    r.tone.startHz = 880;
    r.tone.endHz = 220;
    r.duration = duration;
    return r;
}

int Peak(const Pcm& pcm) {
    int peak = 0;
    for (auto s : pcm.samples)
        peak = std::max(peak, AudioTest::AbsSample(s));
    return peak;
}

// Rising edges through zero in [from, to) frames of a mono clip: twice that per second is the
// pitch of a plain tone.
int Crossings(const Pcm& pcm, std::size_t from, std::size_t to) {
    // Starts one past from because each step compares a sample with the one before it.
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (pcm.samples[i - 1] < 0 && pcm.samples[i] >= 0) ++n;
    return n;
}

struct RecipeCase {
    const char* name;
    SoundRecipe recipe;
    // The expected length in frames, not samples, so the stereo case has the same number as its
    // mono twin.
    std::size_t frames;
};

std::vector<RecipeCase> Cases() {
    // Lengths are seconds times 44100: 0.25 s is 11025 frames and 0.1 s is 4410.
    std::vector<RecipeCase> cases;
    for (auto [name, wave] : {std::pair{"sine", Waveform::Sine},
                              {"square", Waveform::Square},
                              {"triangle", Waveform::Triangle},
                              {"saw", Waveform::Saw},
                              {"noise", Waveform::Noise}})
        cases.push_back({name, Tone(wave, 0.25f), 11025});
    SoundRecipe full = Tone(Waveform::Square, 0.1f);
    full.tone.voice2 = Engine::SecondVoice{Waveform::Saw, 1.5f, 0.5f};
    full.tone.vibratoHz = 6;
    full.tone.vibratoSemitones = 0.5f;
    full.tone.noise = 0.3f;
    full.tone.lowPassStartHz = 4000;
    full.tone.lowPassEndHz = 300;
    full.tone.highPassHz = 200;
    cases.push_back({"every stage", full, 4410});
    SoundRecipe tune = Tone(Waveform::Triangle, 1.0f);  // the notes decide the length
    // The second note starts at 0.05 s and lasts 0.3 s, so the clip ends at 0.35 s, which is 15435
    // frames. The duration of 1 s given above plays no part.
    tune.notes = {{0.0f, 0.1f, 0, 1, 0}, {0.05f, 0.3f, 7, 1, 0}};
    cases.push_back({"notes", tune, 15435});
    SoundRecipe stereo = tune;
    stereo.channels = 2;
    stereo.notes[1].pan = 1;
    cases.push_back({"stereo", stereo, 15435});
    // Envelope longer than the note: the ramps shrink to fit instead of cutting off mid-way.
    SoundRecipe cramped = Tone(Waveform::Sine, 0.02f);
    // The ramps add up to 0.2 s against a note of 0.02 s.
    cramped.tone.envelope = {0.05f, 0.05f, 0.5f, 0.1f};
    cases.push_back({"cramped envelope", cramped, 882});
    return cases;
}

TEST(Synth, RendersTheRequestedLengthTheSameEveryTimeStartingAndEndingSilent) {
    for (const RecipeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Pcm a = Engine::Synthesize(c.recipe);
        const Pcm b = Engine::Synthesize(c.recipe);
        EXPECT_EQ(a.samples, b.samples);
        EXPECT_EQ(a.sampleRate, 44100);
        EXPECT_EQ(a.channels, c.recipe.channels);
        EXPECT_EQ(a.Frames(), c.frames);
        // Guards the reads from the first and last frame below.
        ASSERT_GE(a.samples.size(), 4u);
        // Normalised to the recipe's peak, never beyond full scale.
        EXPECT_NEAR(Peak(a), c.recipe.peak * 32767, 1);
        // A clip that starts or ends away from zero clicks.
        for (int ch = 0; ch < a.channels; ++ch) {
            EXPECT_LE(AudioTest::AbsSample(a.samples[ch]), 2);
            // Addresses channel ch of the last frame: with 30870 stereo samples, channel 1 is at
            // index 30869.
            EXPECT_LE(AudioTest::AbsSample(a.samples[a.samples.size() - a.channels + ch]), 2);
        }
    }
}

// The first rendering uses the recipe's default seed, which must give other noise than seed 2.
TEST(Synth, NoiseDependsOnTheSeed) {
    SoundRecipe r = Tone(Waveform::Noise, 0.1f);
    const Pcm a = Engine::Synthesize(r);
    r.seed = 2;
    EXPECT_NE(a.samples, Engine::Synthesize(r).samples);
}

TEST(Synth, PitchFollowsTheSweep) {
    // 880 Hz falling to 220 Hz over 0.5 s; halfway through, each curve has its own pitch.
    struct Case {
        Engine::SweepCurve curve;
        // With a drop of 660 Hz, the linear curve is at 880 - 330 = 550 and the exponential one at
        // the geometric mean, 440. Ease-out has covered three quarters of the drop, giving 385,
        // and ease-in one quarter, giving 715.
        double midHz;
    };
    for (const Case& c : {Case{Engine::SweepCurve::Linear, 550},
                          {Engine::SweepCurve::Exponential, 440},
                          {Engine::SweepCurve::EaseOut, 385},
                          {Engine::SweepCurve::EaseIn, 715}}) {
        SoundRecipe r = Tone(Waveform::Sine, 0.5f);
        r.tone.sweep = c.curve;
        // Very short ramps keep the level steady, so the sine can be counted over nearly the whole
        // clip.
        r.tone.envelope = {0.002f, 0, 1, 0.005f};
        const Pcm pcm = Engine::Synthesize(r);
        // A tenth of the clip is 2205 frames, or 0.05 s.
        const std::size_t tenth = pcm.Frames() / 10;
        // The curves leave 880 Hz at different speeds, so one rounded average of 850 Hz serves
        // them all, with a tolerance of 3 crossings.
        EXPECT_NEAR(Crossings(pcm, 0, tenth), 0.05 * 850, 3) << c.midHz;
        // The window runs from 4.5 to 5.5 tenths, centred on the halfway point. At 440 Hz it
        // should hold about 22 crossings.
        EXPECT_NEAR(Crossings(pcm, 9 * tenth / 2, 11 * tenth / 2), 0.05 * c.midHz, 2) << c.midHz;
    }
    // A sweep time ends the glide early; the rest holds the end pitch.
    SoundRecipe r = Tone(Waveform::Sine, 0.5f);
    r.tone.sweepTime = 0.05f;
    r.tone.envelope = {0.002f, 0, 1, 0.005f};
    const Pcm pcm = Engine::Synthesize(r);
    // The window covers 0.1 to 0.2 s, well after the glide has ended at 0.05 s. A steady 220 Hz
    // crosses 22 times in 0.1 s.
    EXPECT_NEAR(Crossings(pcm, 4410, 8820), 22, 2);
}

// A square wave between -1 and 1 that is high for a fifth of its period averages 0.2 - 0.8 = -0.6.
// The mean must instead stay within 0.5 % of full scale, so the offset has to be taken out.
TEST(Synth, SquareWavesOfAnyDutyStayCentred) {
    SoundRecipe r = Tone(Waveform::Square, 0.3f);
    r.tone.duty = 0.2f;
    const Pcm pcm = Engine::Synthesize(r);
    double sum = 0;
    for (auto s : pcm.samples)
        sum += s;
    EXPECT_LT(std::fabs(sum / pcm.samples.size()) / 32768, 0.005);
}

// The buffer is 4410 frames, or 0.1 s. The note starts at 0.08 s, frame 3528, and lasts 1764
// frames, so half of it, 882 frames, lies past the end. Wrapping puts that half at the start;
// without wrapping it is dropped and the start stays silent.
TEST(MixBuffer, AWrappingNoteContinuesAtTheStart) {
    Engine::ToneRecipe tone;
    Engine::MixBuffer wrapped(1, 4410, /*wrap=*/true), clipped(1, 4410);
    for (Engine::MixBuffer* m : {&wrapped, &clipped})
        m->AddNote(tone, 0.08, 0.04f, 0, 1, 0, 1);
    const Pcm w = wrapped.ToPcm(1), c = clipped.ToPcm(1);
    auto loudness = [](const Pcm& p, std::size_t from, std::size_t to) {
        int peak = 0;
        for (std::size_t i = from; i < to; ++i)
            peak = std::max(peak, AudioTest::AbsSample(p.samples[i]));
        return peak;
    };
    EXPECT_GT(loudness(w, 0, 1000), 10000);  // the second half of the note
    EXPECT_EQ(loudness(c, 0, 1000), 0);
    EXPECT_GT(loudness(w, 3600, 4410), 10000);
}

}  // namespace
