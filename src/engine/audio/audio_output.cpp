/*
 * Keeps the state of the two audio sources and passes changes on to a back end. The public calls
 * of AudioOutput clamp volumes and store the new state before they call the matching hook, so a
 * back end that reads volume, mute or the music clip inside a hook sees the new value.
 * NullAudioOutput implements the play hooks by writing to a ring, which its query methods read
 * from the oldest play on.
 */
#include "engine/audio/audio_output.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
float Clamp01(float v) {
    // NaN would pass through std::clamp unchanged; here it becomes 0, and so does infinity.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

std::string_view AudioSourceName(AudioSource source) {
    return source == AudioSource::Music ? "music" : "effects";
}

void AudioOutput::PlayOneShot(AudioSource source, const ClipPtr& clip, float volume) {
    if (!clip) return;
    DoPlayOneShot(source, clip, Clamp01(volume));
}

void AudioOutput::PlayMusic(const ClipPtr& clip, bool loop) {
    if (!clip) {
        StopMusic();
        return;
    }
    music_ = clip;
    musicLoop_ = loop;
    DoPlayMusic(clip, loop);
}

void AudioOutput::StopMusic() {
    // The stop hook runs only while a clip is held, so a second stop does nothing.
    if (!music_) return;
    music_.reset();
    DoStopMusic();
}

void AudioOutput::SetVolume(AudioSource source, float volume) {
    volume = Clamp01(volume);
    // Compared after clamping: setting 5 on a source already at 1 does not call the hook.
    if (state(source).volume == volume) return;
    state(source).volume = volume;
    SourceChanged(source);
}

void AudioOutput::SetMute(AudioSource source, bool mute) {
    if (state(source).mute == mute) return;
    state(source).mute = mute;
    SourceChanged(source);
}

float AudioOutput::EffectiveVolume(AudioSource source, float playVolume) const {
    const SourceState& s = state(source);
    return s.mute ? 0.0f : s.volume * Clamp01(playVolume);
}

void AudioOutput::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    DoSetPaused(paused);
}

std::vector<AudioPlay> NullAudioOutput::plays() const {
    std::vector<AudioPlay> out;
    out.reserve(count_);
    for (std::size_t i = 0; i < count_; ++i)
        out.push_back(At(i));
    return out;
}

const AudioPlay* NullAudioOutput::LastPlay() const {
    // Points into the ring, so a later play may overwrite what it shows; copy it to keep it.
    return count_ == 0 ? nullptr : &At(count_ - 1);
}

std::vector<AudioPlay> NullAudioOutput::PlaysOf(std::string_view clip) const {
    std::vector<AudioPlay> out;
    for (std::size_t i = 0; i < count_; ++i)
        if (At(i).clip == clip) out.push_back(At(i));
    return out;
}

void NullAudioOutput::DoPlayOneShot(AudioSource source, const ClipPtr& clip, float volume) {
    Record(source, clip->name, volume, EffectiveVolume(source, volume), false, false);
}

void NullAudioOutput::DoPlayMusic(const ClipPtr& clip, bool loop) {
    Record(AudioSource::Music, clip->name, 1.0f, EffectiveVolume(AudioSource::Music, 1.0f), true,
           loop);
}

void NullAudioOutput::Record(AudioSource source, const std::string& clip, float volume,
                             float effective, bool music, bool loop) {
    // Counted even when nothing is kept; ClearRecord leaves this total alone.
    ++total_;
    if (keep_ == 0) return;
    // Grow while the ring is still a plain list, then overwrite the oldest.
    if (ring_.size() < keep_ && first_ == 0 && count_ == ring_.size()) {
        // Room for any clip name up front: a slot reused for a longer name would grow otherwise.
        ring_.emplace_back().clip.reserve(64);
    }
    std::size_t at = 0;
    if (count_ < ring_.size()) {
        // Also refills slots left over after ClearRecord, which resets the indices but keeps the
        // entries and their buffers.
        at = (first_ + count_) % ring_.size();
        ++count_;
    } else {
        // With three slots, the fourth play lands in slot 0 and first_ moves to 1, so reading goes
        // 1, 2, 0.
        at = first_;
        first_ = (first_ + 1) % ring_.size();
    }
    AudioPlay* slot = &ring_[at];
    slot->source = source;
    slot->clip.assign(clip);  // into the slot's own buffer: no allocation once it has room
    slot->volume = volume;
    slot->effective = effective;
    slot->music = music;
    slot->loop = loop;
}

}  // namespace Engine
