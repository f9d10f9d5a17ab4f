/*
 * Runs the game with a command line and often a script on standard input, then judges it by its
 * exit code, its two output streams and the files it leaves behind. Scripted runs get a data
 * folder from FreshFolder, which keeps them off the player's own save. Results printed as JSON are
 * parsed before they are compared, while errors are searched for the script line they name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <set>
#include <sstream>

#include "run_binary.h"

namespace fs = std::filesystem;
using AppTest::RunOstmere;

namespace {

TEST(CommandLine, WrongUsagePrintsTheUsageAndExitsTwo) {
    // An empty --data-dir would be the player's real folder.
    for (const char* args : {"--no-such-flag", "--seed notanumber", "save", "save show",
                             "--headless", "nrbf dump", "--headless --data-dir '' --script -"}) {
        auto r = RunOstmere(args);
        // Code 2 is kept for wrong usage; a quit that cannot save, further down, must exit with 1.
        EXPECT_EQ(r.exitCode, 2) << args;
        EXPECT_NE(r.err.find("Usage"), std::string::npos) << args << "\n" << r.err;
    }
}

TEST(ScriptedPlay, AnErrorStopsTheRunAndNamesItsLine) {
    fs::path data = AppTest::FreshFolder("data");
    struct Case {
        const char* script;
        const char* expect;
    };
    for (const Case& c : {Case{"frames 2\n# fine\n\nframes x\n", "stdin:4:"},
                          Case{"frames 1\nteleport 3 4\n", "stdin:2: unknown command 'teleport'"},
                          Case{"click NoSuchButton\n", "stdin:1: no active interface element"},
                          Case{"pref volume int 1.5\n", "stdin:1:"},
                          // Lines of odd white space are blank, and it splits words like a space.
                          Case{"\f\n\v\n \r\r\nframes x\n", "stdin:4:"},
                          Case{"frames\f1\nfra\vmes 1\n", "stdin:2: unknown command 'fra'"},
                          Case{"frames 1\n\x01\n", "stdin:2: unknown command '\\x01'"}}) {
        auto r = RunOstmere("--headless --data-dir '" + data.string() + "' --script -", c.script);
        EXPECT_NE(r.exitCode, 0) << c.script;
        EXPECT_NE(r.err.find(c.expect), std::string::npos) << c.script << "\n" << r.err;
    }
}

TEST(ScriptedPlay, FormFeedsTabsAndCarriageReturnsSeparateLikeSpaces) {
    fs::path data = AppTest::FreshFolder("data");
    auto r = RunOstmere("--headless --data-dir '" + data.string() + "' --script -",
                        "\f\n\v\n\r\r\nframes\f2\r\npref\tName\vstring\fAda  Lovelace \r\r\n"
                        "print\vprefs\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // White space round the value is dropped, but the two spaces inside it belong to it and must
    // stay.
    EXPECT_EQ(nlohmann::json::parse(r.out)["Name"], "Ada  Lovelace");
}

TEST(ScriptedPlay, PrintsStatePrefsAndRecordAsJsonLines) {
    fs::path data = AppTest::FreshFolder("data");
    auto r = RunOstmere("--headless --data-dir '" + data.string() + "' --script -",
                        "frames 3\npref Name string Ada Lovelace\nprint prefs\nprint state\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream lines(r.out);
    std::string prefs, state;
    // Each print gives one line, in script order. JSON spread over several lines would leave
    // getline with a fragment that does not parse.
    std::getline(lines, prefs);
    std::getline(lines, state);
    EXPECT_EQ(nlohmann::json::parse(prefs)["Name"], "Ada Lovelace");
    auto s = nlohmann::json::parse(state);
    EXPECT_EQ(s["frame"], 3);  // `pref` and `print` run no frame
    EXPECT_FLOAT_EQ(s["timeScale"].get<float>(), 1.0f);
}

TEST(ScriptedPlay, EmptyDataFolderGivesTheDefaultRecordAndQuitLeavesTheSave) {
    fs::path data = AppTest::FreshFolder("data");
    auto r = RunOstmere("--headless --data-dir '" + data.string() + "' --script -",
                        "frames 120\nprint record\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto record = nlohmann::json::parse(r.out);
    EXPECT_EQ(record["playerMoney"], 10);
    // A flat list of strings becomes a JSON array here; nlohmann makes an object only from a list
    // of pairs that start with a string.
    EXPECT_EQ(record["towerNames"], (nlohmann::json{"Tower_Lv1", "Tower_Lv1"}));
    ASSERT_TRUE(fs::exists(data / "player.corvane"));
    auto shown = RunOstmere("save show '" + (data / "player.corvane").string() + "'");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    // The whole record is compared, so any field that changes or gets lost between the print and
    // the saved file fails the test.
    EXPECT_EQ(nlohmann::json::parse(shown.out), record);
}

TEST(ScriptedPlay, AQuitThatCannotSaveFailsAndSaysWhy) {
    struct Case {
        const char* name;
        // Puts the obstacle into a fresh folder and returns the path to pass as --data-dir, which
        // may be the folder or something in it.
        std::function<fs::path(const fs::path& folder)> dataDir;
        const char* says;
    };
    const Case cases[] = {
        {"a data folder that is a file",
         [](const fs::path& folder) {
             // The temporary stream closes at the end of this statement, so the file is complete
             // before its path is handed on.
             std::ofstream(folder / "file") << "x";
             return folder / "file";
         },
         "could not be saved"},
        // The pipe must neither block the start nor be replaced.
        {"a pipe in the save's place",
         [](const fs::path& folder) {
             // A plain open of a pipe for reading waits for a writer, and there is none here, so a
             // careless load would hang the test.
             EXPECT_EQ(::mkfifo((folder / "player.corvane").c_str(), 0644), 0);
             return folder;
         },
         "was not saved"},
    };
    for (const Case& c : cases) {
        fs::path folder = AppTest::FreshFolder("data");
        fs::path data = c.dataDir(folder);
        auto r = RunOstmere("--headless --data-dir '" + data.string() + "' --script -",
                            "frames 30\nquit\n");
        EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find("stdin:2: quit: "), std::string::npos) << c.name << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << "\n" << r.err;
        // True for the pipe case only. A save that renames a new file into place would leave a
        // regular file here.
        if (fs::is_directory(data)) {
            EXPECT_TRUE(fs::is_fifo(data / "player.corvane")) << c.name;
        }
    }
}

TEST(ScriptedPlay, ScreenshotOfTheDemoIsARealPicture) {
    fs::path data = AppTest::FreshFolder("data");
    fs::path shot = data / "demo.png";
    auto r =
        RunOstmere("--headless --demo --data-dir '" + data.string() + "' --script -",
                   "frames 30\nclick LaunchBtn\nframes 30\nscreenshot " + shot.string() + "\n");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    SDL_Surface* raw = IMG_Load(shot.string().c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // One known layout of four bytes a pixel lets the loop read each pixel as one number, whatever
    // format the PNG was loaded in.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 540);
    EXPECT_EQ(img->h, 960);
    std::set<std::uint32_t> colours;
    // Every seventh pixel both ways gives 78 × 138 = 10764 samples of the 540 × 960 picture,
    // plenty for counting colours.
    for (int y = 0; y < img->h; y += 7) {
        auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(img->pixels) + y * img->pitch);
        for (int x = 0; x < img->w; x += 7)
            colours.insert(row[x]);
    }
    SDL_FreeSurface(img);
    EXPECT_GT(colours.size(), 50u);  // a drawn scene, not one flat colour
}

}  // namespace
