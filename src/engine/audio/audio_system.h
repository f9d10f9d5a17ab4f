// The runtime's audio: the output sounds go to and the bank of clips, one per runtime
// (rt.Get<Engine::AudioSystem>()). Until the back end installs a device output, sounds go to a
// NullAudioOutput, so headless runs and tests play (and record) without any set-up.
#pragma once

#include <memory>

#include "engine/audio/audio_output.h"
#include "engine/audio/clip_bank.h"

namespace Engine {

class AudioSystem {
  public:
    AudioOutput& output() {
        if (!output_) output_ = std::make_unique<NullAudioOutput>();
        return *output_;
    }
    // The null output's record, or null when a device output is installed.
    NullAudioOutput* record() { return dynamic_cast<NullAudioOutput*>(&output()); }
    void SetOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }

    const ClipBank& clips() const { return clips_; }
    void SetClips(ClipBank clips) { clips_ = std::move(clips); }

  private:
    ClipBank clips_;
    std::unique_ptr<AudioOutput> output_;
};

}  // namespace Engine
