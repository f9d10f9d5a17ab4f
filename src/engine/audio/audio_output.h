// What the game hears through: two audio sources, as a game engine offers them.
//
//   Effects — one-shot plays that overlap freely (a burst of coins is many clips at once).
//   Music   — one looping clip at a time; one-shots on it are allowed too and follow its volume.
//
// A play's loudness is its own volume × its source's volume, or 0 while the source is muted.
// Changing a source's volume or mute reaches the clips it is playing at that moment, not only
// later ones. Volumes are clamped to 0..1.
//
//   output.PlayOneShot(AudioSource::Effects, bank.Find("Tap"), 0.7f);
//   output.PlayMusic(bank.music());
//   output.SetVolume(AudioSource::Music, 0);   // the music switch
//   output.SetMute(AudioSource::Music, true);  // an end card silencing the loop meanwhile
//
// Back ends: NullAudioOutput (no device, headless runs, tests: keeps a record of what was played)
// and the SDL2_mixer output in app/.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace Engine {

enum class AudioSource { Effects = 0, Music = 1 };
constexpr std::size_t kAudioSourceCount = 2;
std::string_view AudioSourceName(AudioSource source);

class AudioOutput {
  public:
    AudioOutput() = default;
    virtual ~AudioOutput() = default;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Plays the clip once over whatever the source is already playing. A null clip plays nothing.
    void PlayOneShot(AudioSource source, const ClipPtr& clip, float volume = 1.0f);
    // Replaces the music source's clip and starts it from the beginning.
    void PlayMusic(const ClipPtr& clip, bool loop = true);
    void StopMusic();

    void SetVolume(AudioSource source, float volume);
    float Volume(AudioSource source) const { return state(source).volume; }
    void SetMute(AudioSource source, bool mute);
    bool IsMuted(AudioSource source) const { return state(source).mute; }
    // What a play at this volume on this source sounds at now.
    float EffectiveVolume(AudioSource source, float playVolume) const;

    // The application going to the background: everything holds where it is until resumed.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    const ClipPtr& musicClip() const { return music_; }
    bool musicLooping() const { return musicLoop_; }

    // True for outputs that reach a sound device.
    virtual bool audible() const { return false; }

  protected:
    virtual void DoPlayOneShot(AudioSource source, const ClipPtr& clip, float volume) = 0;
    virtual void DoPlayMusic(const ClipPtr& clip, bool loop) = 0;
    virtual void DoStopMusic() = 0;
    // The source's volume or mute changed: apply it to what is sounding now.
    virtual void SourceChanged(AudioSource source) = 0;
    virtual void DoSetPaused(bool paused) { (void)paused; }

  private:
    struct SourceState {
        float volume = 1.0f;
        bool mute = false;
    };
    const SourceState& state(AudioSource s) const { return sources_[static_cast<std::size_t>(s)]; }
    SourceState& state(AudioSource s) { return sources_[static_cast<std::size_t>(s)]; }

    std::array<SourceState, kAudioSourceCount> sources_{};
    ClipPtr music_;
    bool musicLoop_ = true;
    bool paused_ = false;
};

// One play as the null output saw it.
struct AudioPlay {
    AudioSource source = AudioSource::Effects;
    std::string clip;
    float volume = 1.0f;     // the play's own volume (clamped)
    float effective = 1.0f;  // with the source's volume and mute at the moment of the play
    bool music = false;      // started with PlayMusic
    bool loop = false;
};

// Plays nothing and keeps the last plays (64 by default), so tests can check what the game would
// have sounded, and how loud, without a device. The record is a ring whose entries are reused, so
// a battle's stream of one-shots allocates nothing once the ring has gone round.
class NullAudioOutput final : public AudioOutput {
  public:
    explicit NullAudioOutput(std::size_t keep = 64) : keep_(keep) { ring_.reserve(keep); }

    // The kept plays, oldest first.
    std::vector<AudioPlay> plays() const;
    std::size_t totalPlays() const { return total_; }  // including those that fell off the record
    const AudioPlay* LastPlay() const;
    std::vector<AudioPlay> PlaysOf(std::string_view clip) const;
    void ClearRecord() {
        first_ = 0;
        count_ = 0;
    }
    bool musicPlaying() const { return musicClip() != nullptr; }

  protected:
    void DoPlayOneShot(AudioSource source, const ClipPtr& clip, float volume) override;
    void DoPlayMusic(const ClipPtr& clip, bool loop) override;
    void DoStopMusic() override {}
    void SourceChanged(AudioSource) override {}

  private:
    void Record(AudioSource source, const std::string& clip, float volume, float effective,
                bool music, bool loop);
    const AudioPlay& At(std::size_t i) const { return ring_[(first_ + i) % ring_.size()]; }
    std::size_t keep_;
    std::size_t total_ = 0;
    std::vector<AudioPlay> ring_;  // grows to keep_ entries, then wraps
    std::size_t first_ = 0;        // the oldest kept play's slot
    std::size_t count_ = 0;        // how many plays are kept
};

}  // namespace Engine
