/*
 * Runs the built binary through the shell with its three standard streams tied to files in a fresh
 * folder, waits for it to end, then reads the files back into the result and removes the folder.
 */
#include "run_binary.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace AppTest {

namespace fs = std::filesystem;

static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path FreshFolder(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() /
                   (std::string("ostmere-app-") + info->test_suite_name() + "-" + info->name() + "-" +
                    tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

RunResult RunOstmere(const std::string& args, const std::string& stdinText) {
    fs::path io = FreshFolder("io");
    {
        // The unnamed stream dies at the end of this statement, which flushes and closes the file
        // before the command opens it.
        std::ofstream(io / "stdin.txt", std::ios::binary) << stdinText;
    }
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + OSTMERE_BINARY + "' " + args + " <'" +
                      (io / "stdin.txt").string() + "' >'" + (io / "out.txt").string() + "' 2>'" +
                      (io / "err.txt").string() + "'";
    int status = std::system(cmd.c_str());
    RunResult r;
    // The -1 can't be mistaken for an exit status, which lies in 0 to 255.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = Slurp(io / "out.txt");
    r.err = Slurp(io / "err.txt");
    fs::remove_all(io);
    return r;
}

}  // namespace AppTest
