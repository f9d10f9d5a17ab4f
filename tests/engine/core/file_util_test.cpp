// The file helpers under the player's files: what a read reports when no plain file can be read,
// and the error a failed replace reports.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/file_util.h"

namespace fs = std::filesystem;
using Engine::FileRead;

namespace {

// Gives each test its own folder, named after the process id and the test, so that test processes
// running side by side do not share files. SetUp clears leftovers of the same name before creating
// it.
class FileUtilTest : public ::testing::Test {
  protected:
    fs::path dir = fs::temp_directory_path() /
                   ("ostmere-files-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const fs::path& p, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes can be read back
        // as soon as Write returns.
        std::ofstream(p, std::ios::binary) << bytes;
    }
};

TEST_F(FileUtilTest, ReadSaysWhatStandsInTheFilesPlace) {
    Write(dir / "plain", "abc");
    Write(dir / "big", std::string(100, 'x'));
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    // The link's target is its own name, relative to the same folder, so resolving it can never
    // reach a file.
    fs::create_symlink("loop", dir / "loop");
    struct Case {
        const char* name;
        FileRead::Status status;
        const char* problem;
    };
    const Case cases[] = {
        {"plain", FileRead::Status::Ok, ""},
        {"missing", FileRead::Status::Missing, "No such file or directory"},
        {"folder", FileRead::Status::NotAFile, "it is a directory"},
        // Opening a pipe for reading would wait for a writer for ever.
        {"pipe", FileRead::Status::NotAFile, "it is a named pipe (FIFO)"},
        {"loop", FileRead::Status::Unreadable, "Too many levels of symbolic links"},
        {"big", FileRead::Status::TooLarge, "larger than 50 bytes"},
    };
    for (const Case& c : cases) {
        FileRead r = Engine::ReadRegularFile(dir / c.name, 50);
        EXPECT_EQ(r.status, c.status) << c.name;
        // An empty expected text is found in any string, so the Ok case puts no condition on the
        // problem text.
        EXPECT_NE(r.problem.find(c.problem), std::string::npos) << c.name << ": " << r.problem;
        EXPECT_EQ(r.bytes, c.status == FileRead::Status::Ok ? "abc" : "") << c.name;
    }
}

TEST_F(FileUtilTest, AFailedReplaceReportsTheRealErrorAndLeavesNoTemporary) {
    // The target is a directory with content, which a file cannot replace by renaming.
    fs::create_directories(dir / "save" / "inside");
    std::string error = Engine::WriteFileAtomically(dir / "save", "bytes");
    EXPECT_NE(error.find("cannot replace"), std::string::npos) << error;
    EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
    // "Success" is the text for error number 0. It would appear if the error number were lost, for
    // instance to clean-up, before the message was built.
    EXPECT_EQ(error.find("Success"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(dir / "save" / "inside"));
    std::size_t entries = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir))
        ++entries;
    // The iterator does not descend, so only "save" counts; a temporary left beside it would make
    // 2.
    EXPECT_EQ(entries, 1u);
}

}  // namespace
