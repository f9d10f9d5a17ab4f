// Saves the game cannot open, as opposed to saves it cannot understand: nothing is known about
// their content, so they are neither kept aside nor replaced. Also what start-up cleans up and
// what the log says about hostile names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "core/user_data/save_file.h"
#include "core/user_data/save_fixture.h"
#include "core/user_data/user_data_nrbf.h"
#include "engine/nrbf/graph_writer.h"

using namespace Ostmere;
namespace fs = std::filesystem;
namespace GameUtility = Pellum::GameUtility;

namespace {

class SaveAccess : public SaveTest::SaveFolderTest {
  protected:
    fs::path save = dir / "player.corvane";

    std::vector<std::string> Entries() {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Loads, then tries to save as the running game would: the file must come through both
    // untouched, with the system's words in the log and in the refusal.
    void ExpectLeftAlone(const std::string& says) {
        const auto before = Entries();
        GameUtility::SaveHold hold;
        EXPECT_EQ(GameUtility::LoadPlayerData(dir, {}, &hold), UserData{});
        EXPECT_NE(LastLog().find(says), std::string::npos) << LastLog();
        EXPECT_NE(LastLog().find("will not save over it"), std::string::npos) << LastLog();
        EXPECT_NE(hold.reason.find(says), std::string::npos) << hold.reason;

        UserData progress;
        progress.gameIndex = 3;
        std::string refused = GameUtility::SaveRunPlayerData(progress, dir, &hold);
        EXPECT_NE(refused.find("not saved"), std::string::npos) << refused;
        EXPECT_NE(refused.find(says), std::string::npos) << refused;
        EXPECT_EQ(Entries(), before);
    }
};

TEST_F(SaveAccess, WhatCannotBeOpenedIsNeitherKeptAsideNorReplaced) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* says;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "mine"); },
         "it is a directory"},
        // Opening a pipe would block start-up for ever.
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "named pipe"},
        {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
         "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(save);
        ExpectLeftAlone(c.says);
        fs::remove_all(save);
    }
}

TEST_F(SaveAccess, ASaveThePlayerMayNotReadIsNotReplaced) {
    UserData good;
    good.gameIndex = 7;
    const std::string bytes = UserDataToNrbf(good);
    WriteFile(save, bytes);
    ::chmod(save.c_str(), 0);
    // The folder lets anyone write, so only the rule keeps the file from being replaced.
    ::chmod(dir.c_str(), 0777);
    // Run as an ordinary user even when the tests run as root, who may read anything.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(3);
            ExpectLeftAlone("Permission denied");
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    ::chmod(save.c_str(), 0644);
    EXPECT_EQ(ReadFile(save), bytes);
    EXPECT_EQ(Entries(), std::vector<std::string>{"player.corvane"});
}

TEST_F(SaveAccess, StartingRemovesTemporariesOfKilledSavesOnly) {
    // A process that has certainly ended: a child that exited and was waited for.
    pid_t child = ::fork();
    if (child == 0) std::_Exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = "player.corvane.tmp" + std::to_string(child);
    const std::string live = "player.corvane.tmp" + std::to_string(::getppid());
    const std::string own = "player.corvane.tmp" + std::to_string(::getpid());
    for (const std::string& name : {dead, live, own, std::string("player.corvane.tmpx"),
                                    std::string("other.tmp") + std::to_string(child)})
        WriteFile(dir / name, "partial");
    GameUtility::LoadPlayerData(dir);
    std::vector<std::string> expected = {live, own, "other.tmp" + std::to_string(child),
                                         "player.corvane.tmpx"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Entries(), expected);
}

TEST_F(SaveAccess, AHostileClassNameCannotCutTheLogLine) {
    Engine::Nrbf::Graph g;
    const std::string name("User\0Data\nforged line", 21);
    WriteFile(save, Engine::Nrbf::Serialize(g, g.Class(name, std::string(kGameLibrary))));
    EXPECT_EQ(GameUtility::LoadPlayerData(dir), UserData{});
    const std::string& line = LastLog();
    EXPECT_NE(line.find("User\\x00Data\\x0aforged line"), std::string::npos) << line;
    EXPECT_NE(line.find("kept as " + (dir / "player.corvane.bad").string()), std::string::npos)
        << line;
    EXPECT_EQ(line.find('\0'), std::string::npos);
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

}  // namespace
