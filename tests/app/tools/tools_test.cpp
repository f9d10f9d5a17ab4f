// The team's other two tools, run as the team runs them: the stress benchmark's closing JSON line
// and the screenshot script's pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace BotTest {
namespace {

namespace fs = std::filesystem;

// std::system gives back a wait status, not an exit code. Anything but a normal exit becomes -1,
// so it can never pass a check for 0.
int Shell(const std::string& cmd) {
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StressBench, EndsWithTheFiguresAsOneJsonLine) {
    fs::path dir = fs::temp_directory_path() / ("ostmere-bench-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(Shell("SDL_AUDIODRIVER=dummy '" + std::string(OSTMERE_BINARY) +
                    "' --headless --bench >'" + (dir / "out.txt").string() + "' 2>/dev/null"),
              0);
    // The benchmark may print other lines first; only the last line that isn't empty has to be the
    // JSON.
    std::ifstream in(dir / "out.txt");
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    auto j = nlohmann::json::parse(last);
    for (const char* key : {"logic_ms_median", "logic_ms_p99", "draw_ms_median", "draw_ms_p99",
                            "bare_ms_median", "allocs_per_frame", "peak_rss_mb", "sim_speed"}) {
        ASSERT_TRUE(j.contains(key)) << key;
        EXPECT_TRUE(j[key].is_number()) << key;
        // Zero is allowed here, since a figure such as allocs_per_frame can rightly be 0; the two
        // that must be above it are checked again below.
        EXPECT_GE(j[key].get<double>(), 0) << key;
    }
    EXPECT_GT(j["draw_ms_median"].get<double>(), 0);
    EXPECT_GT(j["sim_speed"].get<double>(), 0);
    fs::remove_all(dir);
}

TEST(ScreenshotScript, WritesEveryPicture) {
    fs::path dir = fs::temp_directory_path() / ("ostmere-shots-test-" + std::to_string(::getpid()));
    // The folder is removed but not made again, so the script must create it, and no picture from
    // an earlier run can satisfy the checks.
    fs::remove_all(dir);
    ASSERT_EQ(
        Shell("OSTMERE='" + std::string(OSTMERE_BINARY) + "' '" + std::string(OSTMERE_SOURCE_ROOT) +
              "/scripts/screenshots' '" + dir.string() + "' >/dev/null 2>&1"),
        0);
    for (const char* name :
         {"splash", "battle", "win", "lose", "level", "settings", "offer_upgrade", "offer_towers",
          "offer_bonus_pack", "offer_bonus_skill", "offer_speed_up", "preview_tower",
          "preview_monster"}) {
        fs::path png = dir / (std::string(name) + ".png");
        ASSERT_TRUE(fs::exists(png)) << png;
        std::ifstream f(png, std::ios::binary);
        // A PNG file starts with the byte 0x89 and then the letters PNG, so the comparison skips
        // the first byte. The zeroed array makes a file shorter than that fail instead of
        // comparing stray memory.
        char magic[4] = {};
        f.read(magic, 4);
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << png;
        EXPECT_GT(fs::file_size(png), 10000u) << png << " is too small to show anything";
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace BotTest
