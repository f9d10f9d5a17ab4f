// The home screen and the level selector on their own: what the home panel shows of the furthest
// chapter, what each chapter card offers and starts, and where a swipe comes to rest.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "match_fixture.h"
#include "ui/home_scene.h"
#include "ui/home_scene_ui.h"

namespace MatchTest {
namespace {

using Ostmere::HomeLayout;

class HomeScreenTest : public MatchFixture {
  protected:
    HomeScreenTest() {
        // Each case builds the screen afresh in an empty scene; the record stays.
        gm->gameObject().SetKeepAlive(true);
        rt->RegisterScene("Nothing", [](Engine::Runtime&) {});
    }
    void Build(int maxGame, int maxWave) {
        Record().maxGameIndex = Record().gameIndex = maxGame;
        Record().maxWaveIndex = Record().waveIndex = maxWave;
        Ostmere::BuildHomeScreen(*rt);
        Frames(2);
    }
    Ostmere::HomeSceneUIHandler& Home() {
        return *rt->Find("HomeSceneUIHandler")->GetComponent<Ostmere::HomeSceneUIHandler>();
    }
    Ostmere::LevelSelectorUIHandler& OpenSelector() {
        Ostmere::HomeSceneUiController::Instance()->LevelSelectBtnClick();
        Frames(2);
        return *rt->Find("LevelSelectorUIHandler")->GetComponent<Ostmere::LevelSelectorUIHandler>();
    }
    Ostmere::ScrollViewSwipeHandler& List() {
        return *rt->Find("ChapterList")->GetComponent<Ostmere::ScrollViewSwipeHandler>();
    }
    Engine::GameObject& Card(int index) { return *rt->Find("ChapterCard" + std::to_string(index)); }
    float CardOffset(int index) {  // from the target, in canvas pixels
        return Card(index).transform().position().x - List().target->transform().position().x;
    }
    void Pointer(Engine::Vec2 p, bool down) {
        auto& in = rt->Get<Engine::Input>();
        in.SetPointerPosition(p);
        in.SetPointerDown(down);
        rt->Step();
    }
};

TEST_F(HomeScreenTest, TheHomePanelShowsTheFurthestChapter) {
    struct Case {
        int maxGame, maxWave;
        const char* per;
        const char* picture;
    };
    for (Case c : {Case{1, 0, "0/10", "map/Forest/home"}, Case{2, 4, "4/10", "map/Swamp/home"},
                   Case{3, 7, "7/10", "map/Forest/home"}}) {
        SCOPED_TRACE(c.maxGame);
        Build(c.maxGame, c.maxWave);
        auto& home = Home();
        EXPECT_EQ(home.maxPer->text, c.per);
        EXPECT_EQ(home.maxChapterImg->sprite, c.picture);
        EXPECT_EQ(home.perSlider->value(), static_cast<float>(c.maxWave));
        EXPECT_EQ(home.perSlider->maxValue(), 10);
        rt->LoadScene("Nothing");  // a clean screen for the next case
        Frames(1);
    }
}

TEST_F(HomeScreenTest, EachChapterOffersWhatTheRecordAllows) {
    struct Case {
        int maxGame, maxWave, chapter;
        const char* per;
        bool canStart;
        int startsGame, startsWave;  // the record after Play (unchanged when it cannot start)
    };
    const Case cases[] = {
        {1, 0, 1, "0/10", true, 1, 0},   // a fresh record
        {2, 4, 1, "10/10", true, 1, 0},  // finished: replayed from its first wave
        {2, 4, 2, "4/10", true, 2, 4},   // current: goes on where it stands
        {3, 5, 3, "0/10", false, 3, 5},  // past the two maps
        {1, 2, 2, "0/10", false, 1, 2},  // not reached yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.maxGame << "/" << c.chapter);
        Build(c.maxGame, c.maxWave);
        auto& selector = OpenSelector();
        List().FocusTransform(Card(c.chapter - 1));
        EXPECT_EQ(selector.choosedGameId, c.chapter);
        EXPECT_EQ(selector.per->text, c.per);
        EXPECT_EQ(selector.isCanStart, c.canStart);
        EXPECT_EQ(selector.grayScale->activeSelf(), !c.canStart);
        selector.StartBtnClick();
        EXPECT_EQ(Record().gameIndex, c.startsGame);
        EXPECT_EQ(Record().waveIndex, c.startsWave);
        rt->LoadScene("Nothing");
        Frames(1);
    }
}

TEST_F(HomeScreenTest, TheListOpensOnTheFurthestChapterAndASwipeSnapsToTheNearestCard) {
    Build(2, 3);
    auto& selector = OpenSelector();
    Seconds(0.5);
    EXPECT_EQ(selector.choosedGameId, 2);
    EXPECT_NEAR(CardOffset(1), 0, 0.5f);

    // Exactly between the first two cards: the first of them wins.
    auto& content = List().contentRect->transform();
    Engine::Vec3 p = content.position();
    content.SetPosition({p.x + HomeLayout::kChapterStep / 2, p.y, p.z});
    EXPECT_EQ(List().GetNearestElement(), &Card(0));
    List().OnEndDrag();
    Seconds(0.5);
    EXPECT_EQ(selector.choosedGameId, 1);
    EXPECT_NEAR(CardOffset(0), 0, 0.5f);

    // A real swipe to the left by most of a card comes to rest on the next one.
    const Engine::Vec2 from{540, 870};
    Pointer(from, true);
    for (int i = 1; i <= 10; ++i)
        Pointer(from + Engine::Vec2{-50.0f * static_cast<float>(i), 0}, true);
    Pointer(from + Engine::Vec2{-500, 0}, false);
    Seconds(0.5);
    EXPECT_EQ(selector.choosedGameId, 2);
    EXPECT_NEAR(CardOffset(1), 0, 0.5f);
}

TEST_F(HomeScreenTest, QuestRewardsAtHomeAddSkillCharges) {
    Build(1, 0);
    auto* home = Ostmere::HomeSceneUiController::Instance();
    for (auto r : {Ostmere::RewardType::BoomSkill, Ostmere::RewardType::FreezeSkill,
                   Ostmere::RewardType::BoostSkill, Ostmere::RewardType::BoostSkill,
                   Ostmere::RewardType::Coin})
        home->OnGiveQuestReward(r);
    EXPECT_EQ(gm->NumBoomSkill(), 1);
    EXPECT_EQ(gm->NumFreezeSkill(), 1);
    EXPECT_EQ(gm->NumBoostSkill(), 2);
    EXPECT_EQ(Record().playerMoney, 10);
}

}  // namespace
}  // namespace MatchTest
