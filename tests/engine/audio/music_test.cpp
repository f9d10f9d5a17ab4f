/*
 * Tests the music generator from its smallest part to the finished loop. Chord numerals are parsed
 * on their own, then a short recipe is rendered for its length and repeatability. Last, the loop
 * from the shipped table is measured at the seam where its end meets its start.
 */
#include "engine/audio/music.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/audio/audio_fixture.h"

namespace {

// The offset counts semitones above the key note along the major scale, so IV is 5 and V is 7.
// Lower case means minor, and mixed case is refused.
TEST(Music, ChordNumerals) {
    struct Case {
        const char* text;
        bool valid;
        int offset;
        bool minor;
    };
    for (const Case& c :
         {Case{"I", true, 0, false}, Case{"ii", true, 2, true}, Case{"IV", true, 5, false},
          Case{"V", true, 7, false}, Case{"vi", true, 9, true}, Case{"VII", true, 11, false},
          Case{"iV", false, 0, false}, Case{"VIII", false, 0, false}, Case{"", false, 0, false},
          Case{"C", false, 0, false}}) {
        auto chord = Engine::ParseChordDegree(c.text);
        ASSERT_EQ(chord.has_value(), c.valid) << c.text;
        // Rows marked invalid end here; their offset and minor values are not used.
        if (!chord) continue;
        EXPECT_EQ(chord->offset, c.offset) << c.text;
        EXPECT_EQ(chord->minor, c.minor) << c.text;
    }
}

TEST(Music, LoopLastsItsBarsAndIsTheSameEveryTime) {
    Engine::MusicRecipe r;
    r.tempo = 120;
    r.bars = 2;
    const Engine::Pcm a = Engine::RenderMusic(r);
    EXPECT_EQ(a.channels, 2);
    EXPECT_EQ(a.Frames(), 4u * 44100);  // two bars of four beats at two beats a second
    EXPECT_EQ(a.samples, Engine::RenderMusic(r).samples);
    r.seed = 8;  // another melody
    EXPECT_NE(a.samples, Engine::RenderMusic(r).samples);
}

// The shipped loop's last frame runs into its first without a jump: the step across the seam is
// no larger than the steps the music makes anyway.
TEST(Music, ShippedLoopJoinsSeamlessly) {
    const Engine::ClipPtr& music = AudioTest::ShippedBank().music();
    ASSERT_TRUE(music);
    const Engine::Pcm& pcm = music->pcm;
    ASSERT_EQ(pcm.channels, 2);
    EXPECT_GE(pcm.Seconds(), 10.0);
    EXPECT_LE(pcm.Seconds(), 20.0);
    const std::size_t frames = pcm.Frames();
    for (int ch = 0; ch < 2; ++ch) {
        // Samples are interleaved, so frame f of channel ch is at f * 2 + ch. Widening to int
        // keeps the difference of two samples from overflowing 16 bits.
        auto at = [&](std::size_t f) { return static_cast<int>(pcm.samples[f * 2 + ch]); };
        std::vector<int> steps;
        steps.reserve(frames);
        for (std::size_t f = 1; f < frames; ++f)
            steps.push_back(std::abs(at(f) - at(f - 1)));
        // Puts the 99th percentile in its place without sorting the rest. Using the largest step
        // instead would let one hard jump inside the music excuse an equal jump at the seam.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const int usual = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(at(0) - at(frames - 1)), usual) << "channel " << ch;
    }
}

}  // namespace
