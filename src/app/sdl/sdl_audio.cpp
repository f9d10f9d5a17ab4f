/*
 * Plays the game's clips through SDL2_mixer, with one fixed channel for music and a group of
 * channels for effects. A play request turns its clip into a cached mixer chunk, records the
 * source and volume of the chosen channel, sets the mixer volume and starts the channel. The
 * per-channel record lets a later change to a source's volume reach sounds already playing. Open
 * must succeed before anything else here can run, and the destructor undoes its steps in reverse.
 */
#include "app/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace Ostmere::App {

namespace {
constexpr int kMusicChannel = 0;
constexpr int kEffectsGroup = 1;
}  // namespace

// A clip in the device's format (16-bit stereo at 44.1 kHz). Mix_QuickLoad_RAW does not copy, so
// the samples live here for as long as the chunk, and the clip with them.
struct SdlAudioOutput::Chunk {
    // Keeps the clip alive while it is cached. The cache is keyed by the clip's address, which
    // could otherwise be reused by a different clip and return the wrong sound.
    Engine::ClipPtr clip;
    std::vector<std::int16_t> stereo;
    Mix_Chunk* chunk = nullptr;
    // The destructor body runs before the members are destroyed, so the mixer lets go of the
    // samples while they still exist.
    ~Chunk() {
        if (chunk) Mix_FreeChunk(chunk);  // halts any channel still playing it
    }
};

// Each failure after SDL_InitSubSystem gives the audio subsystem back before returning null, so
// the caller has nothing to undo.
std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string* whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *whyNot = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!driver || std::strcmp(driver, "dummy") == 0) {
        *whyNot = driver ? "the dummy audio driver" : "no audio driver";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // No format changes allowed: SDL converts to the device, so our PCM can go in untouched.
    if (Mix_OpenAudioDevice(Engine::kAudioSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        *whyNot = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(1);  // the music's channel is never handed out for an effect
    // Tags channels 1 to 31. The group searches in DoPlayOneShot look only at these, which keeps
    // effects off the music's channel 0.
    Mix_GroupChannels(1, kChannels - 1, kEffectsGroup);
    Engine::LogInfo("Audio: {} device, {} channels", driver, kChannels);
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput());
}

SdlAudioOutput::~SdlAudioOutput() {
    // Playback stops first, then the chunks are freed while the mixer is still open, and only then
    // is the device closed.
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Converts a clip on its first play and reuses the result later. Returns null for a clip without
// samples or one the mixer rejects; neither is cached, so the next play tries again.
Mix_Chunk* SdlAudioOutput::ChunkFor(const Engine::ClipPtr& clip) {
    auto it = chunks_.find(clip.get());
    if (it != chunks_.end()) return it->second->chunk;
    auto c = std::make_unique<Chunk>();
    c->clip = clip;
    const Engine::Pcm& pcm = clip->pcm;
    if (pcm.channels == 2) {
        c->stereo = pcm.samples;
    } else {
        // Mono is doubled into both ears: samples 5, -3 become 5, 5, -3, -3.
        c->stereo.resize(pcm.samples.size() * 2);
        for (std::size_t i = 0; i < pcm.samples.size(); ++i)
            c->stereo[2 * i] = c->stereo[2 * i + 1] = pcm.samples[i];
    }
    if (c->stereo.empty()) return nullptr;
    c->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c->stereo.data()),
                                 static_cast<Uint32>(c->stereo.size() * sizeof(std::int16_t)));
    if (!c->chunk) {
        Engine::LogWarning("Audio: clip \"{}\" cannot be loaded: {}", clip->name, Mix_GetError());
        return nullptr;
    }
    // Taken before c is moved into the map. The move transfers only the pointer to the Chunk, so
    // the sample buffer the mixer reads stays where it is.
    Mix_Chunk* chunk = c->chunk;
    chunks_.emplace(clip.get(), std::move(c));
    return chunk;
}

void SdlAudioOutput::Apply(int channel) {
    const ChannelPlay& p = playing_[static_cast<std::size_t>(channel)];
    const float v = EffectiveVolume(p.source, p.volume);
    // The mixer counts volume from 0 to 128, so an effective volume of 0.3 gives 38.4 and is set
    // as 38.
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlAudioOutput::DoPlayOneShot(Engine::AudioSource source, const Engine::ClipPtr& clip,
                                   float volume) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    int channel = Mix_GroupAvailable(kEffectsGroup);
    // With all 31 effect channels busy, the longest-running one is taken over; playing on it cuts
    // its old sound off.
    if (channel < 0) channel = Mix_GroupOldest(kEffectsGroup);
    if (channel < 0) return;
    playing_[static_cast<std::size_t>(channel)] = {source, volume};
    Apply(channel);  // before the play starts, so the first buffer is already at its volume
    Mix_PlayChannel(channel, chunk, 0);
}

void SdlAudioOutput::DoPlayMusic(const Engine::ClipPtr& clip, bool loop) {
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    playing_[kMusicChannel] = {Engine::AudioSource::Music, 1.0f};
    Apply(kMusicChannel);
    // The mixer's count is of extra repeats: -1 loops without end, 0 plays once. Music already on
    // the channel is replaced.
    Mix_PlayChannel(kMusicChannel, chunk, loop ? -1 : 0);
}

void SdlAudioOutput::DoStopMusic() {
    Mix_HaltChannel(kMusicChannel);
}

void SdlAudioOutput::SourceChanged(Engine::AudioSource source) {
    // Idle channels keep their last record and may be updated too, which is harmless because the
    // next play sets the volume afresh.
    for (int ch = 0; ch < kChannels; ++ch)
        if (playing_[static_cast<std::size_t>(ch)].source == source) Apply(ch);
}

void SdlAudioOutput::DoSetPaused(bool paused) {
    // Channel -1 means all channels, so music and effects halt and resume together.
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

std::unique_ptr<Engine::AudioOutput> CreateAudioOutput() {
    std::string why;
    // On failure a NullAudioOutput takes the device's place, so callers get an object either way.
    if (auto out = SdlAudioOutput::Open(&why)) return out;
    Engine::LogWarning("Audio: no sound device ({}); the game plays silently", why);
    return std::make_unique<Engine::NullAudioOutput>();
}

}  // namespace Ostmere::App
