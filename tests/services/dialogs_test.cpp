// The maker's dialogs: which panel each kind shows, the rating prompt at the fourth wave, the
// stars, submitting a rating, and the connection-required notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/prefs.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_find.h"
#include "services/game_utils.h"
#include "services/rate_controller.h"
#include "services_fixture.h"
#include "ui/event_observer.h"
#include "ui/game_play_ui_controller.h"

namespace {

using namespace ServicesTest;
using Corvane::PopupController;
using PopupType = Corvane::PopupController::PopupType;

class DialogTest : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        Start();
        Frames(1);
    }
    // Presses the first active element of that name, then runs a frame.
    void Press(const std::string& name) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the checks
        // after a missed press still run and can fail as well.
        Engine::GameObject* element = Engine::FindUiElement(*rt, name);
        ASSERT_NE(element, nullptr) << name;
        auto* button = element->GetComponent<Engine::Button>();
        ASSERT_NE(button, nullptr) << name;
        button->Press();
        Frames(1);
    }
    bool Shown(const std::string& name) { return Engine::FindUiElement(*rt, name) != nullptr; }
    // The wave spawner's start of a wave, as the HUD hands it to its panel registry.
    void WaveStarts(int waveIndex) {
        // The observer lives for this call only, so what keeps a later prompt away has to come
        // from stored state and not from the observer.
        Ostmere::EventObserver observer;
        observer.ShowRatePopup(waveIndex, 10);
        Frames(1);
    }
    Corvane::RateController& Rating() {
        auto dialogs = Dialogs();
        // EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
        // Call this only while a rating prompt is the newest dialog.
        EXPECT_FALSE(dialogs.empty());
        auto* rate = dialogs.back()->gameObject().GetComponentInChildren<Corvane::RateController>();
        EXPECT_NE(rate, nullptr);
        return *rate;
    }
    // Lit stars as "11100".
    std::string Lit() {
        std::string out;
        for (auto& star : Rating().m_RateItems)
            out += star->m_IsEnable ? '1' : '0';
        return out;
    }
    int RateDonePref() { return rt->prefs().GetInt("IsRateDone", 0); }
};

TEST_F(DialogTest, EachKindShowsItsOwnPanelAndTheCloseButtonOnlyWhereItMayClose) {
    struct Case {
        PopupType type;
        const char* panel;
        bool closeable;
    };
    // The three kinds without a close button are PROGRESS, UPDATE and CONNECTION_REQUIRED; the
    // player cannot simply dismiss them.
    const Case cases[] = {
        {PopupType::SIMPLE, "SimplePanel", true},
        {PopupType::LACK_OF_RESOURCE, "LackOfResourcePanel", true},
        {PopupType::PROGRESS, "ProgressPanel", false},
        {PopupType::CONFIRM_PURCHASED, "ConfirmPurchasedPanel", true},
        {PopupType::BONUS, "BonusPanel", true},
        {PopupType::REWARD, "RewardPanel", true},
        {PopupType::RATE, "RatePanel", true},
        {PopupType::UPDATE, "UpdatePanel", false},
        {PopupType::CONNECTION_REQUIRED, "ConnectionRequiredPanel", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PopupController::TypeName(c.type));
        PopupController* dialog = Corvane::GameUtils::ShowDialog(c.type);
        ASSERT_NE(dialog, nullptr);
        Frames(1);
        int shown = 0;
        // The dialog holds the panels of all kinds, and a panel may be active only if its name is
        // the expected one.
        for (auto& pop : dialog->m_Pops) {
            const bool active = pop->gameObject().activeSelf();
            shown += active;
            EXPECT_EQ(active, pop->gameObject().name() == c.panel) << pop->gameObject().name();
        }
        // Needed besides the loop: if no panel had the expected name and none were active, each
        // comparison above would still pass, with a count of 0.
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(dialog->m_ButtonClose->activeSelf(), c.closeable);
        dialog->Destroy();
        Frames(1);
    }
    // Ties the table to the enum: its nine rows cover nine kinds, and a tenth kind fails here
    // until it gets a row.
    EXPECT_EQ(Corvane::PopupController::kPopupTypeCount, 9);
}

TEST_F(DialogTest, ThePromptOpensAtTheFourthWaveUntilTheGameIsRated) {
    struct Case {
        const char* name;
        int storedIsRateDone;  // -1: never written
        // Counted from 0, so 3 is the fourth wave.
        int waveIndex;
        bool opens;
    };
    const Case cases[] = {
        {"never rated, fourth wave", -1, 3, true},
        {"rated low before, fourth wave", 0, 3, true},
        {"rated, fourth wave", 1, 3, false},
        {"an odd stored value counts as not rated", 2, 3, true},
        {"never rated, third wave", -1, 2, false},
        {"never rated, fifth wave", -1, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is removed first, so -1 really means absent and no row inherits the value of the
        // row before.
        rt->prefs().DeleteKey("IsRateDone");
        if (c.storedIsRateDone >= 0) rt->prefs().SetInt("IsRateDone", c.storedIsRateDone);
        // A prompt sets the time scale to 0. Starting each row at 1 keeps an earlier prompt from
        // failing the rows that expect a running battle.
        rt->time().SetTimeScale(1);
        WaveStarts(c.waveIndex);
        if (c.opens) {
            EXPECT_EQ(Kinds(), std::vector{PopupType::RATE});
            EXPECT_EQ(rt->time().timeScale(), 0);
            EXPECT_EQ(Lit(), "00000");
        } else {
            EXPECT_TRUE(Dialogs().empty());
            EXPECT_EQ(rt->time().timeScale(), 1);
        }
        // Dialogs() returns a list of its own, so destroying dialogs does not disturb the loop.
        for (auto* d : Dialogs())
            d->Destroy();
        Frames(1);
    }
}

TEST_F(DialogTest, ExactlyTheStarsUpToTheTappedOneAreLit) {
    struct Case {
        std::vector<int> taps;  // star numbers, 1 to 5
        const char* lit;
    };
    // A lower second tap puts stars out again: 5 then 3 leaves 11100. Tapping the same star twice
    // does not toggle it: 2 then 2 stays 11000.
    const Case cases[] = {
        {{3}, "11100"},    {{5}, "11111"},    {{5, 3}, "11100"},    {{3, 5}, "11111"},
        {{5, 1}, "10000"}, {{2, 2}, "11000"}, {{4, 3, 4}, "11110"},
    };
    for (const Case& c : cases) {
        Corvane::GameUtils::ShowDialog(PopupType::RATE);
        Frames(1);
        std::string taps;
        for (int star : c.taps) {
            taps += std::to_string(star) + " ";
            Press("RateStar" + std::to_string(star));
        }
        EXPECT_EQ(Lit(), c.lit) << "taps " << taps;
        Dialogs().back()->Destroy();
        Frames(1);
    }
}

TEST_F(DialogTest, ATapOutsideTheStarsChangesNothingAndAMissingStarIsLogged) {
    Corvane::GameUtils::ShowDialog(PopupType::RATE);
    Frames(1);
    Press("RateStar2");
    // Valid indexes are 0 to 4: -1 and 5 lie just outside on either side, 99 far outside.
    for (int index : {-1, 5, 99}) {
        Rating().OnRateItemClick(index);
        // Ignored before anything is touched: the tap's own line is the last one.
        EXPECT_EQ(rt->log().LastLine(), "Click on: " + std::to_string(index));
    }
    EXPECT_EQ(Lit(), "11000");

    // A star gone from the panel: the tap is reported and nothing breaks.
    rt->Destroy(Rating().m_RateItems[0]->gameObject());
    Frames(1);
    // Index 3 is the fourth star. Lighting the stars up to it has to reach the first one, which is
    // gone, and that leads to the error line.
    Rating().OnRateItemClick(3);
    EXPECT_NE(rt->log().LastLine().find("error: "), std::string::npos) << rt->log().LastLine();
}

TEST_F(DialogTest, SubmittingARating) {
    struct Case {
        int stars;  // 0: none tapped
        bool toStore;
    };
    // Both sides of the limit: three stars stay in the game, four go to the store. Submitting with
    // no star tapped is treated like a low rating.
    for (const Case c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
        SCOPED_TRACE(c.stars);
        // Without this the row with five stars would get no prompt, because the row with four
        // leaves IsRateDone at 1.
        rt->prefs().DeleteKey("IsRateDone");
        browser->opened.clear();
        WaveStarts(3);
        if (c.stars > 0) Press("RateStar" + std::to_string(c.stars));
        Press("RateBtn");
        Frames(1);
        // Time runs again on both paths, even while the message after a low rating is still open.
        EXPECT_EQ(rt->time().timeScale(), 1);
        if (c.toStore) {
            EXPECT_TRUE(Dialogs().empty());
            EXPECT_EQ(browser->opened,
                      std::vector<std::string>{Ostmere::Platform::Services().StorePageUrl()});
            EXPECT_EQ(RateDonePref(), 1);
            EXPECT_TRUE(Corvane::CorvaneManager::IsRateDone());
            WaveStarts(3);  // never again
            EXPECT_TRUE(Dialogs().empty());
        } else {
            // The list holds only SIMPLE, so the message has taken the prompt's place and does not
            // lie on top of it.
            EXPECT_EQ(Kinds(), std::vector{PopupType::SIMPLE});
            EXPECT_TRUE(browser->opened.empty());
            EXPECT_EQ(RateDonePref(), 0);
            Press("DialogOkBtn");
            EXPECT_TRUE(Dialogs().empty());
            WaveStarts(3);  // the next fourth wave asks again
            EXPECT_EQ(Kinds(), std::vector{PopupType::RATE});
            Dialogs().back()->Destroy();
            Frames(1);
        }
    }
    // The comparison in the loop takes its expected address from the same call and would accept
    // any text, so the form of the address is checked separately.
    EXPECT_TRUE(Ostmere::Platform::IsWebAddress(Ostmere::Platform::Services().StorePageUrl()));
}

TEST_F(DialogTest, ClosingThePromptResumesTheBattleAndKeepsItComing) {
    WaveStarts(3);
    // Five stars are lit but never submitted. Closing must not count them as a rating, so neither
    // the store opens nor is the game marked as rated.
    Press("RateStar5");
    Press("DialogCloseBtn");
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(rt->time().timeScale(), 1);
    EXPECT_FALSE(Corvane::CorvaneManager::IsRateDone());
    EXPECT_TRUE(browser->opened.empty());
}

TEST_F(DialogTest, TheConnectionNoticeStaysUntilTheNetworkIsBack) {
    network->online = false;
    const auto& ask = Ostmere::HudLinks::Current().showConnectionDialog;
    ASSERT_TRUE(ask);
    ask();
    ask();  // the battle asks again before an end card: still one notice
    Frames(1);
    EXPECT_EQ(Kinds(), std::vector{PopupType::CONNECTION_REQUIRED});
    EXPECT_FALSE(Shown("DialogCloseBtn"));
    // Each tap looks at the network again; while it is offline the notice neither closes nor
    // doubles.
    for (int retry = 0; retry < 3; ++retry)
        Press("RetryBtn");
    EXPECT_EQ(Kinds(), std::vector{PopupType::CONNECTION_REQUIRED});
    network->online = true;
    // The notice is checked only after this tap, so the test does not say whether it would also
    // close by itself.
    Press("RetryBtn");
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(DialogTest, TheUpdateAndQuitButtons) {
    Corvane::GameUtils::ShowDialog(PopupType::UPDATE);
    Frames(1);
    Press("QuitBtn");
    EXPECT_TRUE(rt->quitRequested());
    EXPECT_TRUE(browser->opened.empty());

    // A new run is needed because the first already has its quit request, which would make the
    // last check pass whatever UpdateBtn does. It also brings a new, empty browser.
    Start();
    Frames(1);
    Corvane::GameUtils::ShowDialog(PopupType::UPDATE);
    Frames(1);
    Press("UpdateBtn");
    EXPECT_EQ(browser->opened.size(), 1u);
    EXPECT_TRUE(rt->quitRequested());
}

TEST_F(DialogTest, RestartReloadsTheSceneAndTheDialogGoesWithIt) {
    int built = 0;
    // Counts how often the scene is built: once for the LoadScene below and once more for the
    // restart, hence 2.
    rt->RegisterScene("Arena", [&built](Engine::Runtime&) { ++built; });
    rt->LoadScene("Arena");
    Frames(1);
    Corvane::GameUtils::ShowDialog(PopupType::PROGRESS);
    Frames(1);
    Press("DialogRestartBtn");
    Frames(1);
    EXPECT_EQ(built, 2);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(DialogTest, WithoutTheManagerTheBattleOpensNoPrompt) {
    // SetUp has already started a run with the manager; this replaces it with one that has none.
    // The fourth wave must then neither open a prompt nor stop the time.
    Start(false);
    Frames(1);
    WaveStarts(3);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(rt->time().timeScale(), 1);
}

}  // namespace
