// The sound device through SDL2_mixer. Channel 0 is reserved for the music loop; the others form
// the effects group, where one-shot plays overlap (when all are busy the oldest play gives way).
// A one-shot on the music source plays in the effects group but follows the music's volume.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_output.h"

struct Mix_Chunk;

namespace Ostmere::App {

class SdlAudioOutput final : public Engine::AudioOutput {
  public:
    static constexpr int kChannels = 32;  // one for the music, the rest for overlapping effects

    // Null, with the reason in *whyNot, when there is no usable device (none, or SDL's dummy
    // driver).
    static std::unique_ptr<SdlAudioOutput> Open(std::string* whyNot);
    ~SdlAudioOutput() override;

    bool audible() const override { return true; }

  protected:
    void DoPlayOneShot(Engine::AudioSource source, const Engine::ClipPtr& clip,
                       float volume) override;
    void DoPlayMusic(const Engine::ClipPtr& clip, bool loop) override;
    void DoStopMusic() override;
    void SourceChanged(Engine::AudioSource source) override;
    void DoSetPaused(bool paused) override;

  private:
    SdlAudioOutput() = default;
    struct Chunk;
    Mix_Chunk* ChunkFor(const Engine::ClipPtr& clip);
    void Apply(int channel);

    struct ChannelPlay {
        Engine::AudioSource source = Engine::AudioSource::Effects;
        float volume = 0;
    };
    std::vector<ChannelPlay> playing_ = std::vector<ChannelPlay>(kChannels);
    std::unordered_map<const Engine::AudioClip*, std::unique_ptr<Chunk>> chunks_;
};

// The device output, or — when there is none — a NullAudioOutput after one log line saying why.
// Never fails.
std::unique_ptr<Engine::AudioOutput> CreateAudioOutput();

}  // namespace Ostmere::App
