/*
 * Tests what happens to a sound between the play call and the device, on two kinds of output. The
 * null output is checked through its record of plays, which holds the volume asked for and the
 * effective volume after source volume and mute. The SDL output is run on SDL's own substitute
 * drivers, chosen through environment variables that must be set before the device is opened. For
 * the disk driver, a test plays sounds, waits for the output file to grow, closes the device and
 * then measures peaks in the samples written.
 */
#include "engine/audio/audio_output.h"

#include <gtest/gtest.h>
#include <algorithm>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <thread>

#include "app/sdl/sdl_audio.h"
#include "engine/audio/audio_fixture.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "support/test_canvas.h"

namespace {

using Engine::AudioSource;

// A clip whose every sample is `level`: what reaches the device is then easy to read.
Engine::ClipPtr Flat(const char* name, std::int16_t level, double seconds) {
    // The clip is filled in through a non-const pointer and then returned as a ClipPtr.
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = name;
    // The factor 44100 is the sample rate, so 0.05 s gives 2205 samples. Only the samples are set
    // here; the other fields of the PCM keep their defaults.
    clip->pcm.samples.assign(static_cast<std::size_t>(seconds * 44100), level);
    return clip;
}

TEST(NullAudioOutput, RecordsPlaysWithTheirVolumes) {
    Engine::NullAudioOutput out;
    auto tap = Flat("Tap", 1000, 0.05), win = Flat("Win", 1000, 0.05);

    out.PlayOneShot(AudioSource::Effects, tap, 0.7f);
    out.SetVolume(AudioSource::Effects, 0.5f);
    out.PlayOneShot(AudioSource::Effects, win, 0.8f);
    out.SetMute(AudioSource::Effects, true);
    out.PlayOneShot(AudioSource::Effects, tap, 1.0f);
    out.PlayOneShot(AudioSource::Effects, nullptr, 1.0f);  // a missing clip plays nothing
    out.PlayOneShot(AudioSource::Music, tap, 2.0f);        // clamped; the music source is not muted

    // Five calls leave four records, since the null clip adds none. This has to be an ASSERT: the
    // loop below indexes four entries.
    ASSERT_EQ(out.plays().size(), 4u);
    struct Expect {
        AudioSource source;
        const char* clip;
        float volume, effective;
    };
    const Expect expected[] = {{AudioSource::Effects, "Tap", 0.7f, 0.7f},
                               {AudioSource::Effects, "Win", 0.8f, 0.4f},
                               {AudioSource::Effects, "Tap", 1.0f, 0.0f},
                               {AudioSource::Music, "Tap", 1.0f, 1.0f}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(out.plays()[i].source, expected[i].source);
        EXPECT_EQ(out.plays()[i].clip, expected[i].clip);
        EXPECT_FLOAT_EQ(out.plays()[i].volume, expected[i].volume);
        EXPECT_FLOAT_EQ(out.plays()[i].effective, expected[i].effective);
    }
    // The muted play and the one on the music source count too, so a play is recorded even when it
    // would not be heard.
    EXPECT_EQ(out.PlaysOf("Tap").size(), 3u);
    // Muting leaves the stored volume alone, so unmuting can return to 0.5.
    EXPECT_FLOAT_EQ(out.Volume(AudioSource::Effects), 0.5f);
    EXPECT_TRUE(out.IsMuted(AudioSource::Effects));
    EXPECT_FALSE(out.IsMuted(AudioSource::Music));
}

TEST(NullAudioOutput, VolumesAreClampedAndNanIsSilence) {
    Engine::NullAudioOutput out;
    // The first element spells out std::pair so that the type of the list can be deduced; the
    // braces after it then convert to that type. NaN needs its own row because comparisons with it
    // are false, so an ordinary clamp would let it through.
    for (auto [given, kept] : {std::pair{1.5f, 1.0f},
                               {-0.2f, 0.0f},
                               {0.25f, 0.25f},
                               {std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        out.SetVolume(AudioSource::Music, given);
        EXPECT_FLOAT_EQ(out.Volume(AudioSource::Music), kept) << given;
    }
}

TEST(NullAudioOutput, KeepsOnlyTheLatestPlaysButCountsAll) {
    // The argument is the number of plays kept. Five plays at 0.1 to 0.5 leave 0.3, 0.4 and 0.5,
    // while the total still says 5.
    Engine::NullAudioOutput out(3);
    auto tap = Flat("Tap", 1000, 0.05);
    for (int i = 0; i < 5; ++i)
        out.PlayOneShot(AudioSource::Effects, tap, 0.1f * (i + 1));
    ASSERT_EQ(out.plays().size(), 3u);
    EXPECT_EQ(out.totalPlays(), 5u);
    EXPECT_FLOAT_EQ(out.plays().front().volume, 0.3f);
    EXPECT_FLOAT_EQ(out.LastPlay()->volume, 0.5f);
}

// The record is a ring: after any number of plays, and after a clear part-way round it, the kept
// plays are the latest ones, oldest first.
TEST(NullAudioOutput, RecordKeepsTheLatestInOrderAcrossWrapsAndClears) {
    struct Case {
        // With -1 the first loop runs zero times and the clear is skipped as well.
        int before;  // plays before the clear (-1: no clear)
        int after;
    };
    for (const Case c : {Case{-1, 2}, Case{-1, 3}, Case{-1, 7}, Case{-1, 11}, Case{5, 2},
                         Case{4, 6}, Case{2, 1}}) {
        SCOPED_TRACE(testing::Message() << c.before << " then " << c.after);
        Engine::NullAudioOutput out(3);
        auto tap = Flat("Tap", 1000, 0.05);
        // The volume 0.9 marks plays from before the clear. Later plays reach 0.11 at most, so a
        // leftover entry would stand out in the comparison.
        for (int i = 0; i < c.before; ++i)
            out.PlayOneShot(AudioSource::Effects, tap, 0.9f);
        if (c.before >= 0) out.ClearRecord();
        for (int i = 0; i < c.after; ++i)
            out.PlayOneShot(AudioSource::Effects, tap, 0.01f * (i + 1));
        const auto kept = out.plays();
        // Fewer plays than the capacity leave a shorter record: the case of 2 then 1 expects one
        // entry. With 7 plays the three kept are numbers 5, 6 and 7, at volumes 0.05, 0.06 and
        // 0.07.
        const int expect = std::min(c.after, 3);
        ASSERT_EQ(kept.size(), static_cast<std::size_t>(expect));
        for (int i = 0; i < expect; ++i)
            EXPECT_FLOAT_EQ(kept[i].volume, 0.01f * (c.after - expect + i + 1)) << i;
        EXPECT_FLOAT_EQ(out.LastPlay()->volume, 0.01f * c.after);
    }
}

// Music started while its source is muted is still recorded as a looping play and still becomes
// the current clip; only its effective volume is 0.
TEST(NullAudioOutput, MusicStartsLoopsAndStops) {
    Engine::NullAudioOutput out;
    auto music = Flat("music", 1000, 1);
    out.SetMute(AudioSource::Music, true);
    out.PlayMusic(music);
    // LastPlay can be empty, so this is asserted before the lines below dereference it.
    ASSERT_TRUE(out.LastPlay());
    EXPECT_TRUE(out.LastPlay()->music);
    EXPECT_TRUE(out.LastPlay()->loop);
    EXPECT_FLOAT_EQ(out.LastPlay()->effective, 0.0f);
    EXPECT_EQ(out.musicClip(), music);
    out.StopMusic();
    EXPECT_FALSE(out.musicPlaying());
}

// No output is chosen here, so the runtime's audio system has to provide a recording one by
// itself. record() is tested before use because it can be null.
TEST(AudioSystem, HeadlessRuntimeRecordsWithoutSetUp) {
    Engine::RuntimeOptions o;
    o.referenceCanvas = TestSupport::kTestCanvas;
    o.quietLog = true;
    Engine::Runtime rt(o);
    auto& audio = rt.Get<Engine::AudioSystem>();
    audio.output().PlayOneShot(AudioSource::Effects, Flat("Tap", 1, 0.01), 0.7f);
    ASSERT_TRUE(audio.record());
    EXPECT_EQ(audio.record()->LastPlay()->clip, "Tap");
}

// Sets an environment variable for one test.
class ScopedEnv {
  public:
    // The name is kept as a pointer, not copied, so it must outlive this object; string literals
    // do.
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied before setenv runs, because the pointer from getenv may no
        // longer be valid once the environment changes.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    // Empty when the variable was not set before, in which case the destructor removes it. A
    // variable that was set to an empty string is put back as such.
    std::optional<std::string> old_;
};

// The dummy driver opens without a real device behind it. The caller must still get a usable
// output, one that reports itself as not audible.
TEST(SdlAudioOutput, WithoutADeviceFallsBackSilentlyWithOneLogLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    Engine::RuntimeOptions o;
    o.referenceCanvas = TestSupport::kTestCanvas;
    o.quietLog = true;
    Engine::Runtime rt(o);
    // Counted after the runtime has started, so lines logged during its start do not disturb the
    // comparison.
    const std::size_t before = rt.log().LineCount();
    auto out = Ostmere::App::CreateAudioOutput();
    ASSERT_TRUE(out);
    EXPECT_FALSE(out->audible());
    EXPECT_EQ(rt.log().LineCount(), before + 1);
    EXPECT_NE(rt.log().LastLine().find("no sound device"), std::string::npos)
        << rt.log().LastLine();
    // Nothing is checked after these calls; the test is that they return normally on the fallback
    // output.
    out->PlayOneShot(AudioSource::Effects, Flat("Tap", 1000, 0.05), 1);
    out->PlayMusic(Flat("music", 1000, 1));
}

// SDL's disk driver stands in for a sound card: what the mixer sends it lands in a file.
class DiskDevice : public ::testing::Test {
  protected:
    // The process id keeps test binaries running at the same time from writing to one file. This
    // member must stay above target, which reads it, since members are initialised in the order of
    // their declaration.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("ostmere_audio_" + std::to_string(getpid()) + ".raw");
    ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
    ScopedEnv target{"SDL_DISKAUDIOFILE", file.string()};
    ScopedEnv delay{"SDL_DISKAUDIODELAY",
                    "1"};  // ms a buffer: about 20 times faster than real time

    // The body runs before the members are destroyed, so the path is still valid here, and the
    // environment variables are restored afterwards.
    ~DiskDevice() override { std::filesystem::remove(file); }

    // Fatal assertions need a function returning void, so a failed open is reported with
    // ADD_FAILURE and null is returned. The calling test has to check the pointer itself.
    std::unique_ptr<Ostmere::App::SdlAudioOutput> Open() {
        std::string why;
        auto out = Ostmere::App::SdlAudioOutput::Open(&why);
        if (!out) ADD_FAILURE() << "disk audio device: " << why;
        return out;
    }
    // The device's stream, left and right interleaved.
    std::vector<std::int16_t> Written() {
        // The bytes are taken as 16-bit samples in the machine's own byte order. memcpy is used
        // because a char buffer promises no alignment for them, and the halved size drops an odd
        // last byte.
        std::ifstream f(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
        std::vector<std::int16_t> s(bytes.size() / 2);
        std::memcpy(s.data(), bytes.data(), s.size() * 2);
        return s;
    }
    // The end is cut to the size of the data, so a range may reach past it. An empty range gives
    // 0, which is why tests expecting silence first check that there is enough data.
    static int Peak(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
        int peak = 0;
        for (std::size_t i = from; i < std::min(to, s.size()); ++i)
            peak = std::max(peak, AudioTest::AbsSample(s[i]));
        return peak;
    }
    // Waits (up to 5 s, for loaded machines) until the device has taken this many samples.
    void WaitForSamples(std::size_t samples) {
        // Running into the deadline is not reported here, so the tests check the amount written
        // for themselves. The steady clock keeps the limit independent of changes to the system
        // time.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::error_code ec;
        while (std::filesystem::file_size(file, ec) / 2 < samples &&
               std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
};

TEST_F(DiskDevice, PlaysReachTheDeviceAtPlayTimesSourceVolume) {
    {
        // The inner scope closes the output before the file is read, so no more samples arrive
        // during the measurement.
        auto out = Open();
        ASSERT_TRUE(out);
        EXPECT_TRUE(out->audible());
        out->SetVolume(AudioSource::Effects, 0.5f);
        out->PlayOneShot(AudioSource::Effects, Flat("a", 16000, 0.05), 0.5f);
        // Overlapping plays add up.
        out->PlayOneShot(AudioSource::Effects, Flat("b", 8000, 0.05), 1.0f);
        WaitForSamples(44100);
    }
    const auto s = Written();
    ASSERT_GT(s.size(), 44100u);
    // The first play contributes 16000 * 0.5 * 0.5 = 4000 and the second 8000 * 1.0 * 0.5 = 4000.
    // The peak is near 8000 only if the two overlap and are added.
    EXPECT_NEAR(Peak(s, 0, s.size()), 16000 * 0.25 + 8000 * 0.5, 120);
}

TEST_F(DiskDevice, MutingReachesTheLoopAlreadyPlaying) {
    // Declared outside the scope because it splits the recording into two parts after the device
    // is closed.
    std::size_t mutedAt = 0;
    {
        auto out = Open();
        ASSERT_TRUE(out);
        out->PlayMusic(Flat("music", 12000, 0.5));  // loops far longer than the test runs
        WaitForSamples(16384);
        out->SetMute(AudioSource::Music, true);
        // Read after the mute, so samples before this position were mixed at full level or were
        // already on their way.
        mutedAt = std::filesystem::file_size(file) / 2;
        WaitForSamples(mutedAt + 32768);
    }
    const auto s = Written();
    // Without samples beyond the margin, the peak of the muted part would be 0 for lack of data.
    ASSERT_GT(s.size(), mutedAt + 8192);
    EXPECT_NEAR(Peak(s, 0, mutedAt), 12000, 120);
    // The device may still hold a buffer or two mixed before the mute.
    EXPECT_EQ(Peak(s, mutedAt + 8192, s.size()), 0);
}

}  // namespace
