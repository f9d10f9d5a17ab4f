// SoundManager: every effect of the game by key, from one table of clips, and the background
// music. Effects play on the short-effects source and overlap freely. A play that is not stacked
// damps its key's repeats: the entry's volume drops to 0 and recovers to 1 over 0.3 s of real
// time (InOutSine), so a burst of the same sound does not pile up into a roar; stacked plays
// (coins) leave the volume alone.
//
// The music source plays the loop by itself. The music switch sets that source's volume (1 or 0);
// StopBackGroundMusic / PlayBackGroundMusic mute and unmute it independently of the switch, so
// the end cards can silence the music without touching the player's choice.
//
//   if (auto* sm = SoundManager::Instance()) sm->PlaySFXByPublicSource(GameConfig::TAP_SOUND,
//   0.7f);
#pragma once

#include <string>
#include <vector>

#include "core/game_manager/singleton.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/core/component.h"
#include "engine/tween/tween.h"

namespace Ostmere {

struct Sound {
    enum class Type { MUSIC = 0, EFFECT = 1 };
    std::string name;
    Engine::ClipPtr clip;
    float volume = 1;     // the entry's factor, 0..1; damped and recovered by non-stacked plays
    Engine::Tween tween;  // the running recovery, if any
    float pitch = 1;
    bool isLoop = false;
    Type type = Type::EFFECT;
};

class SoundManager : public Singleton<SoundManager, SingletonRule::LatestTakesOver> {
  public:
    // The last sound manager created in this runtime (null when there is none).

    static constexpr Engine::AudioSource sortSource = Engine::AudioSource::Effects;
    static constexpr Engine::AudioSource longSource = Engine::AudioSource::Music;
    static constexpr float kRecoverSeconds = 0.3f;

    // The clip table; filled from the runtime's clip bank when it is empty at Awake.
    std::vector<Sound> sounds;
    bool playMusicOnStart = true;  // designer data: the music source starts by itself

    void PlaySFXByPublicSource(const std::string& name, float volumeScale = 1,
                               bool isStack = false);
    void PlaySFX(Engine::AudioSource source, const std::string& name, float volumeScale = 1,
                 bool isStack = false);
    void StopBackGroundMusic();
    void PlayBackGroundMusic();

    bool SoundOn() const { return m_SoundOn; }
    void SetSoundOn(bool value);
    bool MusicOn() const { return m_MusicOn; }
    void SetMusicOn(bool value);
    bool VibrateOn() const { return m_VibrateOn; }
    void SetVibrateOn(bool value);

    // The entry for a key, or null.
    Sound* Find(const std::string& name);

    void OnSingletonAwake() override;
    void Start() override;

  private:
    bool m_SoundOn = true;
    bool m_MusicOn = true;
    bool m_VibrateOn = true;
};

// The calls every part of the game makes, safe without a sound manager (tests, tools).
namespace Sounds {
void Play(const std::string& key, float volume = 1, bool isStack = false);
// One transient haptic pulse, only while the player has vibration on.
void Haptic(float intensity, float sharpness);
}  // namespace Sounds

}  // namespace Ostmere
