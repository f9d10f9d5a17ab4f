// What a merge sets off besides the new turret, on each of the four ways two equal turrets meet:
// the flash where the new turret appears, the merge sound, one paced interstitial, the quest count
// and, only while a lesson runs, the step that path finishes; and the new level rising from the
// new turret, gone again a second later.
#include <optional>
#include <tuple>

#include "board/board_links.h"
#include "board/merge_pop.h"
#include "board_fixture.h"
#include "combat/combat_links.h"
#include "core/pool/object_pooler_manager.h"
#include "core/quest_messages.h"
#include "core/service_links.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/text.h"

namespace BoardTest {
namespace {

using Ostmere::TutorialSignal;
const std::string L1 = "Tower_Lv1";

// Interstitials always ready; every one shown is counted.
struct CountedAds {
    int shown = 0;
};

struct End {
    bool cell;  // a board cell, else a bench slot
    int x, y;   // the cell, or the slot in x
};

struct MergeCase {
    const char* path;
    Cells board;
    Slots bench;
    End from, to;
    int lessonStep;  // a step of the lesson in which the dragged turret may move
    std::optional<TutorialSignal> signal;
};

void PrintTo(const MergeCase& c, std::ostream* os) {
    *os << c.path;
}

class MergeEffectsTest : public BoardFixture,
                         public ::testing::WithParamInterface<std::tuple<MergeCase, bool>> {
  protected:
    std::vector<std::string> sounds, quest;
    std::vector<TutorialSignal> signals;
    CountedAds countedAds;
    CountedAds* ads = nullptr;
    Engine::GameObject* pools = nullptr;

    void SetUp() override {
        BoardFixture::SetUp();
        rt->RegisterTemplate("Spark", [](Engine::GameObject&) {});
        pools = &rt->CreateObject("Pools");
        pools->AddComponent<Ostmere::ObjectPoolerManager>().mergeVFX = "Spark";
        auto& links = Ostmere::BoardLinks::Current();
        Ostmere::CombatLinks::Current().playSfx = [this](const std::string& key, float volume,
                                                         bool) {
            sounds.push_back(key + "@" + std::to_string(volume));
        };
        links.tutorial = [this](TutorialSignal s) { signals.push_back(s); };
        Ostmere::QuestMessages::Routes().toCurrentQuest =
            [this](const std::string& key, double amount, Ostmere::QuestValueUpdateType type) {
                quest.push_back(key + " " + std::to_string(static_cast<int>(amount)) + " " +
                                std::to_string(static_cast<int>(type)));
            };
        ads = &countedAds;
        auto& adLinks = Ostmere::AdLinks::Current();
        adLinks.isInterAdsReady = [] { return true; };
        adLinks.showInterstitial = [this](const std::string&) { ++countedAds.shown; };
        // Far enough into the game and long enough since the last one for a paced interstitial.
        gm->isShowInternAdsInGamePlay = true;
        gm->m_PlayerData.gameIndex = 1;
        gm->m_PlayerData.waveIndex = 1;
        gm->lastShowInter = -1000;
    }

    // The case's board and bench, inside its lesson step when asked, one frame in.
    void Start(const MergeCase& c, bool inLesson) {
        Build(c.board, c.bench);
        if (inLesson) {
            gm->currentGameState = Ostmere::GameStates::Tutorial;
            gm->m_PlayerData.tutorialStep = c.lessonStep;
        }
        Frames(1);
    }

    Engine::Vec2 ScreenOf(const End& e) {
        return e.cell ? CellPoint(static_cast<float>(e.x), static_cast<float>(e.y))
                      : ElementPoint("BenchSlot" + std::to_string(e.x));
    }
    Engine::Vec3 WorldOf(const End& e) {
        if (e.cell) return {static_cast<float>(e.x), static_cast<float>(e.y), 0};
        Engine::GameObject* slot = Engine::FindUiElement(*rt, "BenchSlot" + std::to_string(e.x));
        return slot ? Ostmere::UiToWorld(*slot, 0) : Engine::Vec3{};
    }
    // The texts of the merge's level labels now in the scene, world or interface.
    std::vector<std::string> LevelLabels() const {
        std::vector<std::string> out;
        for (const auto& o : rt->objects()) {
            if (o->name() != "MergeLevel" || o->pendingDestroy()) continue;
            if (auto* w = o->GetComponent<Engine::WorldText>()) out.push_back(w->text);
            if (auto* t = o->GetComponent<Engine::Text>()) out.push_back(t->text);
        }
        return out;
    }
    std::vector<Engine::Vec3> Flashes() const {
        std::vector<Engine::Vec3> out;
        for (Engine::GameObject* o : pools->children())
            if (o->activeSelf()) out.push_back(o->transform().position());
        return out;
    }
};

TEST_P(MergeEffectsTest, EachPathSetsOffTheSameEffectsAndItsOwnLessonStep) {
    const auto& [c, inLesson] = GetParam();
    Start(c, inLesson);
    Drag(ScreenOf(c.from), ScreenOf(c.to));

    ASSERT_EQ(Flashes().size(), 1u) << "one merge flash";
    const Engine::Vec3 at = Flashes()[0], want = WorldOf(c.to);
    EXPECT_NEAR(at.x, want.x, 1e-4f);
    EXPECT_NEAR(at.y, want.y, 1e-4f);
    EXPECT_EQ(at.z, 0);
    EXPECT_EQ(sounds, std::vector<std::string>{"Merge_Up@" + std::to_string(1.0f)});
    EXPECT_EQ(ads->shown, 1);
    EXPECT_EQ(quest, std::vector<std::string>{"MergeTurret 1 0"});
    std::vector<TutorialSignal> wantSignals;
    if (inLesson && c.signal) wantSignals.push_back(*c.signal);
    EXPECT_EQ(signals, wantSignals);
}

TEST_P(MergeEffectsTest, TheNewLevelPopsUpFromTheNewTurretAndGoes) {
    const auto& [c, inLesson] = GetParam();
    Start(c, inLesson);
    // A lesson may hold the battle still: the pop runs on real time all the same.
    rt->time().SetTimeScale(inLesson ? 0.0f : 1.0f);
    Drag(ScreenOf(c.from), ScreenOf(c.to));
    EXPECT_EQ(LevelLabels(), std::vector<std::string>{"Lv.2"});
    RealSeconds(Ostmere::MergePopSettings{}.levelSeconds + 0.2);
    EXPECT_TRUE(LevelLabels().empty());
}

const MergeCase kMerges[] = {
    {"grid to grid",
     {{{-1, 0}, L1}, {{0, 0}, L1}},
     {},
     {true, -1, 0},
     {true, 0, 0},
     3,
     TutorialSignal::Tutorial_MergeSuccess},
    {"grid to bench", {{{-1, 0}, L1}}, {{0, L1}}, {true, -1, 0}, {false, 0, 0}, 3, std::nullopt},
    {"bench to grid",
     {{{0, 0}, L1}},
     {{0, L1}},
     {false, 0, 0},
     {true, 0, 0},
     4,
     TutorialSignal::Tutorial_ToAttackGridSuccess},
    {"bench to bench",
     {},
     {{0, L1}, {3, L1}},
     {false, 0, 0},
     {false, 3, 0},
     2,
     TutorialSignal::Tutorial_MergeUiSuccess},
};

INSTANTIATE_TEST_SUITE_P(Paths, MergeEffectsTest,
                         ::testing::Combine(::testing::ValuesIn(kMerges), ::testing::Bool()),
                         [](const auto& info) {
                             std::string n = std::get<0>(info.param).path;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n + (std::get<1>(info.param) ? "_in_a_lesson" : "");
                         });

}  // namespace
}  // namespace BoardTest
