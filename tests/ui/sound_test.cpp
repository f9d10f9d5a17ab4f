// The sound manager's damping of repeats, the music switch against the end cards' mute, and the
// settings switches' double-tap guard.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "match_fixture.h"
#include "ui/setting_ui.h"
#include "ui/sound_manager.h"

namespace MatchTest {
namespace {

class SoundTest : public MatchFixture {
  protected:
    SoundTest() {
        auto& obj = rt->CreateObject("SoundManager");
        sm = &obj.AddComponent<Ostmere::SoundManager>();
        sm->sounds.clear();
        for (auto [name, volume] : {std::pair{"Tap", 1.0f}, std::pair{"Half", 0.5f}}) {
            auto clip = std::make_shared<Engine::AudioClip>();
            clip->name = name;
            Ostmere::Sound s;
            s.name = name;
            s.clip = clip;
            s.volume = volume;
            sm->sounds.push_back(std::move(s));
        }
        rt->Step();
    }
    Engine::NullAudioOutput& Out() { return *rt->Get<Engine::AudioSystem>().record(); }
    float LastVolume() { return Out().LastPlay()->volume; }

    Ostmere::SoundManager* sm = nullptr;
};

TEST_F(SoundTest, NonStackedRepeatsAreDampedAndRecover) {
    struct Case {
        const char* key;
        int framesApart;  // 1/60 s each
        float first, second;
    };
    // InOutSine a third of the way through the 0.3-s recovery is 0.25; after it, full volume
    // whatever the table said.
    const Case cases[] = {
        {"Tap", 6, 0.8f, 0.25f * 0.8f}, {"Tap", 18, 0.8f, 0.8f}, {"Half", 30, 0.5f * 0.8f, 0.8f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesApart);
        Frames(30);
        sm->PlaySFXByPublicSource(c.key, 0.8f, false);
        EXPECT_NEAR(LastVolume(), c.first, 1e-4);
        EXPECT_EQ(sm->Find(c.key)->volume, 0);  // silent right after
        Frames(c.framesApart);
        sm->PlaySFXByPublicSource(c.key, 0.8f, false);
        EXPECT_NEAR(LastVolume(), c.second, 2e-3);
    }
}

TEST_F(SoundTest, StackedPlaysNeverDampAndSoundOffPlaysNothing) {
    for (int i = 0; i < 3; ++i)
        sm->PlaySFXByPublicSource("Half", 1, true);
    EXPECT_EQ(Out().PlaysOf("Half").size(), 3u);
    EXPECT_FLOAT_EQ(LastVolume(), 0.5f);
    EXPECT_FLOAT_EQ(sm->Find("Half")->volume, 0.5f);

    sm->SetSoundOn(false);
    EXPECT_FALSE(Record().soundOn);
    sm->PlaySFXByPublicSource("Tap");
    sm->PlaySFXByPublicSource("Missing");
    EXPECT_EQ(Out().PlaysOf("Tap").size(), 0u);
    EXPECT_FLOAT_EQ(sm->Find("Tap")->volume, 1);  // damping state untouched
}

TEST_F(SoundTest, MusicSwitchAndTheCardsMuteAreIndependent) {
    auto& out = Out();
    sm->StopBackGroundMusic();
    sm->SetMusicOn(false);
    EXPECT_EQ(out.Volume(Engine::AudioSource::Music), 0);
    sm->SetMusicOn(true);
    EXPECT_EQ(out.Volume(Engine::AudioSource::Music), 1);
    EXPECT_TRUE(out.IsMuted(Engine::AudioSource::Music));  // still silent until the card ends
    sm->PlayBackGroundMusic();
    EXPECT_FALSE(out.IsMuted(Engine::AudioSource::Music));
    EXPECT_TRUE(Record().musicOn);
}

TEST_F(SoundTest, SwitchTappedTwiceQuicklyChangesOnceAndTapsAfterTheChange) {
    auto& canvas = rt->CreateObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    auto& row = rt->CreateObject("SoundRow", &canvas);
    Engine::RectOf(row);
    auto& knob = rt->CreateObject("Handle", &row);
    Engine::RectOf(knob).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {70, 70}, {46, 0});
    auto& toggle = row.AddComponent<Ostmere::SoundController>();
    toggle.handleRect = Engine::RectOf(knob).SelfRef<Engine::RectTransform>();
    Frames(20);  // started: value from the record, knob at rest
    ASSERT_TRUE(toggle.Value());

    Out().ClearRecord();
    toggle.OnClick();  // sound off: the tap after the change is silent
    Frames(6);
    toggle.OnClick();  // 0.1 s later, the knob still sliding: ignored
    EXPECT_FALSE(toggle.Value());
    EXPECT_FALSE(Record().soundOn);
    EXPECT_EQ(Out().PlaysOf("Tap").size(), 0u);
    Frames(20);
    EXPECT_FLOAT_EQ(Engine::RectOf(knob).anchoredPosition().x, -46);
    toggle.OnClick();  // back on: the tap is heard
    EXPECT_TRUE(Record().soundOn);
    EXPECT_EQ(Out().PlaysOf("Tap").size(), 1u);
}

}  // namespace
}  // namespace MatchTest
