// The banner's restart, the wave strip's icons, markers and kill bar, and the money counter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "support/event_test_access.h"

#include "combat/effect_manager.h"
#include "combat/heath_bar.h"
#include "core/event_manager.h"
#include "core/utility/game_utility.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "match_fixture.h"
#include "ui/back_ground_controller.h"
#include "ui/game_play_ui_controller.h"
#include "ui/hud_scene.h"
#include "ui/show_ui_log.h"
#include "ui/wave_slider.h"
#include "ui/world_log_manager.h"

namespace MatchTest {
namespace {

using Ostmere::WaveSliderT1Type;

class HudTest : public MatchFixture {
  protected:
    HudTest() {
        canvas = &rt->CreateObject("Canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    Engine::GameObject& Ui(const char* name, Engine::GameObject* parent = nullptr) {
        auto& o = rt->CreateObject(name, parent ? parent : canvas);
        Engine::RectOf(o);
        return o;
    }
    Engine::GameObject* canvas = nullptr;
};

TEST_F(HudTest, ABannerShownAgainWithinTwoSecondsRestarts) {
    Ostmere::ShowUI_Log log;
    auto& banner = Ui("Banner");
    log.logRect = Engine::RectOf(banner).SelfRef<Engine::RectTransform>();
    log.logCanvasGroup = banner.AddComponent<Engine::CanvasGroup>().SelfRef<Engine::CanvasGroup>();
    log.logTxt = Ui("Txt", &banner).AddComponent<Engine::Text>().SelfRef<Engine::Text>();

    rt->time().SetTimeScale(0);
    log.ShowLog("first");
    Seconds(1.5);
    EXPECT_GT(Engine::RectOf(banner).anchoredPosition().y, 350 + 100);
    log.ShowLog("second", Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(Engine::RectOf(banner).anchoredPosition(), (Engine::Vec2{0, 350}));
    EXPECT_EQ(log.logCanvasGroup->alpha, 1);
    Seconds(1.0);  // past the first message's end: not hidden by it
    EXPECT_EQ(log.VisibleText(), "second");
    EXPECT_EQ(log.logTxt->color, Engine::Color(1, 0, 0, 1));
    Seconds(1.1);
    EXPECT_FALSE(banner.activeSelf());
    EXPECT_EQ(log.VisibleText(), "");
}

// The warning strip as the gameplay screen builds it: once the strip has faded, its text is gone
// with it, so neither the win, the confetti nor the card shows an old warning.
TEST_F(HudTest, TheWarningTextFadesWithItsStrip) {
    Ostmere::BuildHud(*rt);
    rt->Step();
    Ostmere::ShowUI_Log& log = Ostmere::GamePlayUIController::Instance()->showLogUI;
    log.ShowWarningType2("DANGER!!!");
    Seconds(2.0);
    EXPECT_EQ(log.VisibleWarningText(), "DANGER!!!");
    Seconds(2.0);  // the strip has faded out 3.4 s after the start
    EXPECT_EQ(log.VisibleWarningText(), "");
    EXPECT_LE(Engine::CombinedGroupState(log.logTxtWarning->gameObject()).alpha, 0.01f);
}

TEST_F(HudTest, WaveIconKinds) {
    struct Case {
        int wave;
        WaveSliderT1Type type;
    };
    for (Case c : {Case{4, WaveSliderT1Type::Normal}, Case{5, WaveSliderT1Type::Boss},
                   Case{10, WaveSliderT1Type::Boss}, Case{11, WaveSliderT1Type::NextMap},
                   Case{12, WaveSliderT1Type::Normal}})
        EXPECT_EQ(Ostmere::WaveSliderType1Icon::GetIconType(c.wave), c.type) << c.wave;
}

class WaveStripTest : public HudTest {
  protected:
    Ostmere::WaveSliderController& Strip(int markers) {
        auto& strip = Ui("Strip");
        auto& w = strip.AddComponent<Ostmere::WaveSliderController>();
        auto& bar = Ui("Bar", &strip);
        auto& slider = bar.AddComponent<Engine::Slider>();
        auto& heath = bar.AddComponent<Ostmere::HeathBar>();
        heath.slider = slider.SelfRef<Engine::Slider>();
        w.heathBar = heath.SelfRef<Ostmere::HeathBar>();
        w.waveIdTxtType1 = Ui("L1", &strip).AddComponent<Engine::Text>().SelfRef<Engine::Text>();
        w.waveIdTxtType2 = Ui("L2", &strip).AddComponent<Engine::Text>().SelfRef<Engine::Text>();
        for (auto* slot : {&w.t1IconCurrent, &w.t1IconNext}) {
            auto& o = Ui("Icon", &strip);
            auto& icon = o.AddComponent<Ostmere::WaveSliderType1Icon>();
            icon.icon = o.AddComponent<Engine::Image>().SelfRef<Engine::Image>();
            *slot = icon.SelfRef<Ostmere::WaveSliderType1Icon>();
        }
        for (int i = 0; i < markers; ++i) {
            auto& o = Ui("Marker", &strip);
            auto& m = o.AddComponent<Ostmere::WaveSliderType_2>();
            m.image = o.AddComponent<Engine::Image>().SelfRef<Engine::Image>();
            m.isBoss = i == 4 || i == 9;
            w.waveSliderType_2s.push_back(m.SelfRef<Ostmere::WaveSliderType_2>());
        }
        rt->Step();
        return w;
    }
    void StartWave(int waveIndex, int total) {
        Record().gameIndex = 2;
        Record().waveIndex = waveIndex;
        Engine::EventTestAccess::Raise(Ostmere::EventManager::OnStartNewWave(), waveIndex, total);
    }
};

TEST_F(WaveStripTest, FourthAndTenthWaveIconsAndLabels) {
    auto& w = Strip(10);
    StartWave(3, 8);
    EXPECT_EQ(w.t1IconCurrent->iconType, WaveSliderT1Type::Normal);
    EXPECT_EQ(w.t1IconNext->iconType, WaveSliderT1Type::Boss);
    EXPECT_EQ(w.waveIdTxtType1->text, "Wave 4");
    EXPECT_EQ(w.waveIdTxtType2->text, "Wave 14");  // counted over all levels
    StartWave(9, 8);
    EXPECT_EQ(w.t1IconCurrent->iconType, WaveSliderT1Type::Boss);
    EXPECT_EQ(w.t1IconNext->iconType, WaveSliderT1Type::NextMap);
    EXPECT_EQ(w.WaveLabel(), "Wave 10");
}

TEST_F(WaveStripTest, LabelsOfAnyIntegerRecordSaturate) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        int game, wave;
        const char* current;
        const char* overall;
    };
    auto& w = Strip(10);
    for (const Case& c : {Case{kMax, kMax, "Wave 2147483647", "Wave 2147483647"},
                          Case{kMin, kMin, "Wave -2147483647", "Wave -2147483648"},
                          Case{1, kMax, "Wave 2147483647", "Wave 2147483647"}}) {
        Record().gameIndex = c.game;
        Record().waveIndex = c.wave;
        Engine::EventTestAccess::Raise(Ostmere::EventManager::OnStartNewWave(), c.wave, 5);
        EXPECT_EQ(w.waveIdTxtType1->text, c.current) << c.game << " " << c.wave;
        EXPECT_EQ(w.waveIdTxtType2->text, c.overall) << c.game << " " << c.wave;
    }
}

TEST(MapChoice, EveryLevelIndexLandsOnAMapAndTheNextOne) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        int gameIndex, maps, current, next;
    };
    for (const Case& c : {Case{1, 2, 0, 1}, Case{2, 2, 1, 0}, Case{3, 2, 0, 1}, Case{0, 2, 1, 0},
                          Case{kMax, 3, 0, 1}, Case{kMin, 3, 0, 1}, Case{kMin + 1, 3, 1, 2}})
        EXPECT_EQ(Ostmere::BackGroundController::MapIndexes(c.gameIndex, c.maps),
                  std::make_pair(c.current, c.next))
            << c.gameIndex << " of " << c.maps;
}

TEST_F(WaveStripTest, MarkersGreyTheWavesToComeAndBlinkTheCurrent) {
    struct Case {
        int markers, wave;
    };
    for (Case c : {Case{10, 3}, Case{3, 5}, Case{12, 11}}) {
        SCOPED_TRACE(c.markers * 100 + c.wave);
        auto& w = Strip(c.markers);
        StartWave(c.wave, 5);
        Frames(6);
        for (int i = 0; i < c.markers; ++i) {
            auto& m = *w.waveSliderType_2s[i];
            EXPECT_EQ(m.grayScale, c.wave < i) << i;
            float sy = m.image->transform().localScale().y;
            EXPECT_FLOAT_EQ(sy, c.wave < i && !m.isBoss ? 0.65f : 1.0f) << i;
            bool blinking = m.image->color != Engine::Color::White();
            EXPECT_EQ(blinking, i == c.wave) << i;
        }
        // The next wave stops the blink of the old marker.
        if (c.wave < c.markers - 1) {
            StartWave(c.wave + 1, 5);
            Frames(6);
            EXPECT_EQ(w.waveSliderType_2s[c.wave]->image->color, Engine::Color::White());
        }
        rt->Destroy(w.gameObject());
        rt->Step();
    }
}

TEST_F(WaveStripTest, MoreKillsThanTheTotalKeepCountingWithAFullBar) {
    auto& w = Strip(10);
    StartWave(0, 2);
    for (int i = 0; i < 3; ++i)
        Engine::EventTestAccess::Raise(Ostmere::EventManager::OnEnemyDie(), "Normal");
    Seconds(1);
    EXPECT_EQ(w.currentEnemy, 3);
    auto* slider = w.heathBar->slider.Get();
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
}

// The wave bar as the gameplay screen builds it: the sword shows while the wave is under way, at
// the end of the fill, and goes once the last enemy is down.
TEST_F(HudTest, TheWaveBarsSwordRidesTheFillWhileTheWaveIsUnderWay) {
    Ostmere::BuildHud(*rt);
    rt->Step();
    Engine::GameObject* bar = rt->Find("WaveBar");
    ASSERT_NE(bar, nullptr);
    auto* heath = bar->GetComponent<Ostmere::HeathBar>();
    Engine::GameObject* holder = heath->iconSword.Get();
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(holder->GetComponentInChildren<Ostmere::IconSword>(true), nullptr);
    Engine::GameObject& fill = heath->slider->fillRect->gameObject();
    EXPECT_FALSE(holder->activeInHierarchy());
    Record().waveIndex = 0;
    Engine::EventTestAccess::Raise(Ostmere::EventManager::OnStartNewWave(), 0, 4);
    Engine::EventTestAccess::Raise(Ostmere::EventManager::OnEnemyDie(), "Normal");
    Seconds(0.5);
    EXPECT_TRUE(holder->activeInHierarchy());
    const auto corners = Engine::RectOf(fill).CanvasCorners();
    EXPECT_NEAR(holder->transform().position().x, corners[1].x, 1.0f);  // the fill's right end
    for (int i = 0; i < 3; ++i)
        Engine::EventTestAccess::Raise(Ostmere::EventManager::OnEnemyDie(), "Normal");
    Seconds(0.5);
    EXPECT_FALSE(holder->activeInHierarchy());
}

// Damage numbers start at the enemy that was hit, wherever it stands; numbers landing on one
// enemy while earlier ones still rise stack row above row, clear of the number below however far
// it has risen, a full stack adds further hits to its top number, and a stack starts again once
// its numbers are gone.
TEST_F(HudTest, DamageNumbersStandAtTheEnemyAndStackReadably) {
    Ostmere::BuildHud(*rt);
    rt->Step();
    auto* log = Ostmere::WorldLogManager::Instance();
    ASSERT_NE(log, nullptr);
    // Where the number showing `damage` stands now: the active text showing it.
    auto standing = [&](int damage) {
        for (Engine::GameObject* c : log->gameObject().children())
            if (auto* t = c->GetComponentInChildren<Engine::WorldText>();
                t && c->activeInHierarchy() && t->text == std::to_string(damage))
                return c->transform().position();
        return Engine::Vec3{-99, -99, 0};
    };
    auto shown = [&](int damage, Engine::Vec3 at) {
        log->ShowLogDamege(damage, at);
        return standing(damage);
    };
    const float row = Ostmere::WorldLogManager::kRowHeight;
    struct Case {
        double after;  // seconds since the last number
        Engine::Vec3 hit, start;
        bool onTheLast;  // stacked on the last number: also a row above where it stands now
    };
    const Case cases[] = {
        {0.0, {2.7f, 0.5f, 0}, {2.7f, 0.5f, 0}, false},             // past the old clamp at 2.45
        {0.1, {2.7f, 0.5f, 0}, {2.7f, 0.5f + row, 0}, true},        // the same enemy: a row up
        {0.1, {2.8f, 0.55f, 0}, {2.8f, 0.55f + 2 * row, 0}, true},  // it walked a little
        {0.1, {-1.0f, 0.0f, 0}, {-1.0f, 0.0f, 0}, false},           // another enemy: own stack
        {0.5, {-1.0f, 0.0f, 0}, {-1.0f, row, 0}, true},             // the last one rose far
        {1.0, {2.7f, 0.5f, 0}, {2.7f, 0.5f, 0}, false},             // the old stack has gone
    };
    int damage = 100;
    for (const Case& c : cases) {
        Seconds(c.after);
        const float below = standing(damage).y;
        const Engine::Vec3 start = shown(++damage, c.hit);
        const float y = c.onTheLast ? std::max(c.start.y, below + row) : c.start.y;
        EXPECT_NEAR(start.x, c.start.x, 1e-4f) << c.hit.x << " after " << c.after;
        EXPECT_NEAR(start.y, y, 1e-4f) << c.hit.x << " after " << c.after;
        if (c.onTheLast) {
            EXPECT_GE(start.y - below, row - 1e-4f) << c.hit.x << " after " << c.after;
        }
    }
    // A full stack takes a further hit into its top number.
    shown(200, {2.7f, 0.5f, 0});  // the second row over the last case's number
    shown(300, {2.7f, 0.5f, 0});  // the third
    log->ShowLogDamege(45, {2.7f, 0.5f, 0});
    EXPECT_EQ(shown(7, {-1, 3, 0}).x, -1.0f);  // elsewhere numbers still come one by one
    int topShows = 0, apart = 0;
    for (Engine::GameObject* c : log->gameObject().children())
        if (auto* t = c->GetComponentInChildren<Engine::WorldText>(); t && c->activeInHierarchy()) {
            topShows += t->text == "345";
            apart += t->text == "45";
        }
    EXPECT_EQ(topShows, 1);
    EXPECT_EQ(apart, 0);
}

// Figures repeat (a turret's shots) and interleave with others, more than the few texts kept.
TEST_F(HudTest, EveryDamageNumberShowsItsOwnFigure) {
    Ostmere::BuildHud(*rt);
    rt->Step();
    auto* log = Ostmere::WorldLogManager::Instance();
    ASSERT_NE(log, nullptr);
    const int figures[] = {40, 40, 41, 40,   1500, 2,  3,       4,    5,  6,       7, 8,
                           9,  40, 41, 1500, 0,    -5, 1234567, 1500, 40, 1234567, 9};
    float x = -3;
    for (int d : figures) {
        x += 0.3f;  // its own place: no stacking onto the number before
        const Engine::Vec3 at{x, 2, 0};
        log->ShowLogDamege(d, at);
        std::string text = "(none)";
        for (Engine::GameObject* c : log->gameObject().children())
            if (auto* t = c->GetComponentInChildren<Engine::WorldText>();
                t && c->activeInHierarchy() && std::fabs(c->transform().position().x - x) < 1e-4f)
                text = t->text;
        EXPECT_EQ(text, Pellum::GameUtility::SimpleText(d, 1)) << d;
        Seconds(0.7f);  // past the stacking time, so the next number starts afresh
    }
}

}  // namespace
}  // namespace MatchTest
