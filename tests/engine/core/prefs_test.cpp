/*
 * Checks the preference store by writing through one instance and reading the same file through
 * another, as a restart would. Two tests put hand-written text in the file first, to separate
 * damage that sets the whole file aside from a bad number that costs a single entry. They create a
 * runtime as well, and the damage test reads the store's message from its log.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/runtime.h"
#include "support/test_canvas.h"

namespace fs = std::filesystem;

// Each test gets a folder of its own, emptied before and removed after, so the names of set-aside
// files start afresh.
class PrefsTest : public ::testing::Test {
protected:
    fs::path dir = fs::temp_directory_path() /
                   ("ostmere-prefs-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                    "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::remove_all(dir); fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(PrefsTest, EntriesSurviveARestartWithTheirTypes) {
    {
        // The inner scope destroys this store before the second one opens the file, so the values
        // below can come only from disk.
        Engine::Preferences p(dir / "prefs.json");
        p.SetInt("IsFirstGame", 0);
        p.SetFloat("volume", 0.25f);
        p.SetString("name", "Ada");
    }
    Engine::Preferences p(dir / "prefs.json");
    EXPECT_EQ(p.GetInt("IsFirstGame", 1), 0);
    EXPECT_FLOAT_EQ(p.GetFloat("volume", 1), 0.25f);
    EXPECT_EQ(p.GetString("name"), "Ada");
    // A key read as another type gives the default, as the game expects of its store.
    EXPECT_EQ(p.GetInt("volume", 7), 7);
    EXPECT_EQ(p.GetInt("missing", 5), 5);
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    Engine::RuntimeOptions o;
    o.referenceCanvas = TestSupport::kTestCanvas;
    o.quietLog = true;
    Engine::Runtime rt(o);
    // Three kinds of damage: text that is not JSON, JSON whose top level is not an object, and an
    // object holding a value of a kind the store does not keep.
    for (const char* damaged : {"{not json", "[1,2]", "{\"a\": [1]}"}) {
        { std::ofstream(dir / "prefs.json") << damaged; }
        Engine::Preferences p(dir / "prefs.json");
        EXPECT_FALSE(p.HasKey("a")) << damaged;
        // Writes a fresh prefs.json, which the next round overwrites with damaged text. The three
        // rounds thus leave .bad, .bad1 and .bad2.
        p.SetInt("fresh", 1);
        EXPECT_NE(rt.log().LastLine().find("kept it as"), std::string::npos) << damaged;
    }
    // Nothing was deleted: each damaged copy is still there under its own name.
    EXPECT_TRUE(fs::exists(dir / "prefs.json.bad"));
    EXPECT_TRUE(fs::exists(dir / "prefs.json.bad1"));
    EXPECT_TRUE(fs::exists(dir / "prefs.json.bad2"));
    // Reads what the last round's store wrote after its damaged file was moved away.
    Engine::Preferences again(dir / "prefs.json");
    EXPECT_EQ(again.GetInt("fresh"), 1);
}

TEST_F(PrefsTest, AFloatNoFloatCanHoldCostsThatEntryOnly) {
    Engine::RuntimeOptions o;
    o.referenceCanvas = TestSupport::kTestCanvas;
    o.quietLog = true;
    Engine::Runtime rt(o);
    // Beyond the float range, and what an earlier build wrote for an infinite float.
    for (const char* stored : {"1e39", "-1e39", "null"}) {
        SCOPED_TRACE(stored);
        {
            std::ofstream(dir / "prefs.json")
                << R"({"IsFirstGame": 0, "LVTD1_Rev": )" << stored << R"(, "name": "Ada"})";
        }
        {
            Engine::Preferences p(dir / "prefs.json");
            EXPECT_FLOAT_EQ(p.GetFloat("LVTD1_Rev", 7), 7);
            // Storing an infinity must read back as the default too, already in the same instance.
            p.SetFloat("LVTD1_Rev", std::numeric_limits<float>::infinity());
            EXPECT_FLOAT_EQ(p.GetFloat("LVTD1_Rev", 7), 7);
            // Makes the store write the file again after meeting the bad entry, so the checks
            // below show that its neighbours survive the rewrite.
            p.SetInt("written", 1);
        }
        Engine::Preferences again(dir / "prefs.json");
        EXPECT_EQ(again.GetInt("IsFirstGame", 1), 0);
        EXPECT_EQ(again.GetString("name"), "Ada");
        EXPECT_EQ(again.GetInt("written"), 1);
        EXPECT_FALSE(fs::exists(dir / "prefs.json.bad"));
    }
}
