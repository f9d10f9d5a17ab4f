/*
 * Looks up sounds by name in one table and sends them to the audio output, subject to the player's
 * switches. The table is filled at Awake, and Start then applies the switches saved in the
 * GameManager's player data. The setters write each change back to that record when it exists. The
 * functions in Sounds do nothing when the manager they need is missing.
 */
#include "ui/sound_manager.h"

#include "core/game_manager/game_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_manager.h"
#include "platform/services.h"

namespace Ostmere {

namespace {

UserData* Record() {
    auto* gm = GameManager::Instance();
    return gm ? &gm->m_PlayerData : nullptr;
}

Engine::AudioOutput& Output() {
    return Engine::Runtime::Current().Get<Engine::AudioSystem>().output();
}

}  // namespace

void SoundManager::OnSingletonAwake() {
    // A table that already has entries is kept whole; the clip bank is not merged into it.
    if (sounds.empty()) {
        const auto& bank = runtime().Get<Engine::AudioSystem>().clips();
        sounds.reserve(bank.sounds().size());
        for (const auto& clip : bank.sounds()) {
            Sound s;
            s.name = clip->name;
            s.clip = clip;
            s.volume = clip->volume;
            sounds.push_back(std::move(s));
        }
    }
}

void SoundManager::Start() {
    if (const UserData* r = Record()) {
        SetSoundOn(r->soundOn);
        SetVibrateOn(r->vibrateOn);
        SetMusicOn(r->musicOn);
    } else {
        // With no record the default still has to reach the music source; the other two switches
        // are plain flags and need no call.
        SetMusicOn(m_MusicOn);
    }
    auto& audio = runtime().Get<Engine::AudioSystem>();
    const auto& music = audio.clips().music();
    // A source that already holds this clip is left alone, so a later manager does not restart the
    // loop.
    if (playMusicOnStart && music && audio.output().musicClip() != music)
        audio.output().PlayMusic(music, true);
}

Sound* SoundManager::Find(const std::string& name) {
    for (auto& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void SoundManager::PlaySFXByPublicSource(const std::string& name, float volumeScale, bool isStack) {
    PlaySFX(sortSource, name, volumeScale, isStack);
}

void SoundManager::PlaySFX(Engine::AudioSource source, const std::string& name, float volumeScale,
                           bool isStack) {
    if (!m_SoundOn) return;
    Sound* s = Find(name);
    if (!s) return;
    // The entry's current volume counts: halfway through a recovery it is 0.5, so a scale of 0.7
    // plays at 0.35.
    Output().PlayOneShot(source, s->clip, s->volume * volumeScale);
    if (isStack) return;
    // Damp repeats: silent right after this play, back to full over the recovery time.
    s->volume = 0;
    s->tween.Kill();
    // The tween writes through a pointer into the sounds vector, so entries must not be added or
    // removed while a recovery runs.
    s->tween = runtime()
                   .Get<Engine::TweenManager>()
                   .Value(Engine::TweenTarget(s, Life()), 0, 1, kRecoverSeconds,
                          [s](float v) { s->volume = v; })
                   .SetEase(Engine::Ease::InOutSine)
                   .SetUpdate(true);
}

void SoundManager::StopBackGroundMusic() {
    Output().SetMute(longSource, true);
}
void SoundManager::PlayBackGroundMusic() {
    Output().SetMute(longSource, false);
}

void SoundManager::SetSoundOn(bool value) {
    m_SoundOn = value;
    if (UserData* r = Record()) r->soundOn = value;
}

void SoundManager::SetMusicOn(bool value) {
    Output().SetVolume(longSource, value ? 1.0f : 0.0f);
    m_MusicOn = value;
    if (UserData* r = Record()) r->musicOn = value;
}

void SoundManager::SetVibrateOn(bool value) {
    m_VibrateOn = value;
    if (UserData* r = Record()) r->vibrateOn = value;
}

namespace Sounds {

void Play(const std::string& key, float volume, bool isStack) {
    if (auto* sm = SoundManager::Instance()) sm->PlaySFXByPublicSource(key, volume, isStack);
}

void Haptic(float intensity, float sharpness) {
    auto* gm = GameManager::Instance();
    // Reads the saved record, not the sound manager's flag, so without a GameManager there is no
    // pulse.
    if (!gm || !gm->m_PlayerData.vibrateOn) return;
    if (auto& h = Platform::Services().haptics) h->Pulse(intensity, sharpness);
}

}  // namespace Sounds

}  // namespace Ostmere
