// libFuzzer target for the save file reader: arbitrary bytes through the MS-NRBF reader and then
// through everything the game and the tools do with what it accepts (the JSON dump, the player
// record and maker settings mappings). A record that maps must write back to a stream that maps
// to the same bytes again.
//
// With OSTMERE_FUZZ_SEEDS=DIR in the environment it first writes a seed corpus of valid streams
// (saves as we and the .NET formatter write them, settings, a stream of every record type) into
// DIR. scripts/fuzz-nrbf builds and runs it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "../tests/core/user_data/dotnet_stream.h"
#include "../tests/engine/nrbf/sample_streams.h"
#include "core/user_data/corvane_game_config.h"
#include "core/user_data/user_data_json.h"
#include "core/user_data/user_data_nrbf.h"
#include "engine/nrbf/json_dump.h"
#include "engine/nrbf/reader.h"

namespace {

void WriteSeed(const std::filesystem::path& dir, const std::string& name,
               const std::string& bytes) {
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

void WriteSeeds(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir);
    Ostmere::UserData fresh;
    WriteSeed(dir, "default.corvane", Ostmere::UserDataToNrbf(fresh));

    Ostmere::UserData played;
    played.playerMoney = 98765.5;
    played.playerName = "Zo\xC3\xAB \xF0\x9F\x90\x89";
    played.towerNames = {"Tower_Lv3", "Tower_Lv2", "Tower_Lv3"};
    played.tower_XBoard = {-1, 0, 1};
    played.tower_YBoard = {2, 2, -1};
    played.towerUiNames = {};
    played.towerUi_Indexs = {};
    played.sequenceTower = std::nullopt;
    played.unlockedMonsters = {"Slime", "Boss"};
    played.wasBoughts = {0, 4, 4};
    played.questValue = {{"KillEnemy", 12}, {"GiveCoin", 350.5}, {"MergeTurret", 3}};
    WriteSeed(dir, "played.corvane", Ostmere::UserDataToNrbf(played));

    for (int i = 0; i < 40; ++i)
        played.questValue["Quest" + std::to_string(i)] = i * 1.5;
    WriteSeed(dir, "many-quests.corvane", Ostmere::UserDataToNrbf(played));

    WriteSeed(dir, "dotnet.corvane",
              SaveTest::DotNetStyleSave({{"KillEnemy", 40}, {"GiveCoin", 1e6}}, 7));
    WriteSeed(dir, "settings.corvane", Corvane::CorvaneGameConfigToNrbf({}));
    WriteSeed(dir, "kitchen-sink.nrbf", NrbfTest::KitchenSinkStream());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (const char* dir = std::getenv("OSTMERE_FUZZ_SEEDS")) WriteSeeds(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace Nrbf = Engine::Nrbf;
    auto stream = Nrbf::Read(std::span(data, size));
    if (!stream) {
        if (stream.error().message.empty() || stream.error().offset > size) std::abort();
        return 0;
    }
    std::string dump =
        Nrbf::DumpJson(*stream).dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
    (void)dump;

    auto record = Ostmere::UserDataFromNrbf(*stream);
    if (record) {
        std::string bytes = Ostmere::UserDataToNrbf(*record);
        auto again = Ostmere::UserDataFromNrbfBytes(bytes);
        if (!again) {
            std::fprintf(stderr, "our own save does not read back: %s\n",
                         again.error().ToString().c_str());
            std::abort();
        }
        if (Ostmere::UserDataToNrbf(*again) != bytes) {
            std::fprintf(stderr, "a save read back differs from what was written\n");
            std::abort();
        }
        std::string json = Ostmere::UserDataToJson(*record).dump(
            -1, ' ', false, nlohmann::json::error_handler_t::strict);
        std::string error;
        (void)Ostmere::UserDataFromJson(nlohmann::json::parse(json), error);
    }
    (void)Corvane::CorvaneGameConfigFromNrbf(*stream);
    return 0;
}
