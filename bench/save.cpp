// Save file figures: writing and reading a record with 1,000 quest keys through the real save path
// (encode, temporary file, flush, rename; read, decode, map), the encoding and decoding alone, and
// the reader's throughput on a 10 MB primitive-array stream. Prints each median against its target.
//
//   build/bench_save            (add --benchmark_filter=... to pick; OSTMERE_BENCH_DIR=DIR to
//                                save somewhere else than the temporary folder)
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/user_data/save_file.h"
#include "core/user_data/user_data_nrbf.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/record_writer.h"

namespace {

namespace fs = std::filesystem;

Ostmere::UserData RecordWithQuests(int keys) {
    Ostmere::UserData d;
    for (int i = 0; i < keys; ++i)
        d.questValue["Quest_" + std::to_string(i)] = i * 0.5;
    d.unlockedMonsters = {"Slime", "Bat", "Golem", "Boss"};
    return d;
}

// The save folder: $OSTMERE_BENCH_DIR, else the system's temporary folder (a real disk here, so
// the flush to disk is part of the figure).
fs::path BenchFolder(const fs::path& base = {}) {
    fs::path root = base;
    if (root.empty()) {
        const char* env = std::getenv("OSTMERE_BENCH_DIR");
        root = env ? fs::path(env) : fs::temp_directory_path();
    }
    fs::path dir = root / ("ostmere-bench-save-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir;
}

void Save(benchmark::State& state, const fs::path& dir) {
    Ostmere::UserData d = RecordWithQuests(1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(Pellum::GameUtility::SavePlayerData(d, dir));
    fs::remove_all(dir);
}

void SavePlayerData(benchmark::State& state) {
    Save(state, BenchFolder());
}

// The same in memory-backed storage, where the flush costs nothing: what the game itself spends.
void SavePlayerDataInMemory(benchmark::State& state) {
    if (!fs::is_directory("/dev/shm")) {
        state.SkipWithError("no /dev/shm here");
        for (auto _ : state) {
        }
        return;
    }
    Save(state, BenchFolder("/dev/shm"));
}

void LoadPlayerData(benchmark::State& state) {
    fs::path dir = BenchFolder();
    Pellum::GameUtility::SavePlayerData(RecordWithQuests(1000), dir);
    for (auto _ : state) {
        Ostmere::UserData d = Pellum::GameUtility::LoadPlayerData(dir);
        benchmark::DoNotOptimize(d);
    }
    fs::remove_all(dir);
}

void EncodeRecord(benchmark::State& state) {
    Ostmere::UserData d = RecordWithQuests(1000);
    for (auto _ : state)
        benchmark::DoNotOptimize(Ostmere::UserDataToNrbf(d));
}

void DecodeRecord(benchmark::State& state) {
    std::string bytes = Ostmere::UserDataToNrbf(RecordWithQuests(1000));
    for (auto _ : state)
        benchmark::DoNotOptimize(Ostmere::UserDataFromNrbfBytes(bytes));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void ReadPrimitiveArray(benchmark::State& state) {
    std::vector<std::int32_t> values(10 * 1000 * 1000 / 4);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<std::int32_t>(i * 7919);
    Engine::Nrbf::RecordWriter w;
    w.Header(1);
    w.ArraySinglePrimitive(1, Engine::Nrbf::PrimitiveArray::FromInt32s(values));
    w.MessageEnd();
    std::string bytes = w.Take();
    for (auto _ : state) {
        auto s = Engine::Nrbf::Read(bytes);
        if (!s) state.SkipWithError(s.error().message.c_str());
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// Keeps each benchmark's median for the summary.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.aggregate_name == "median") medians[r.run_name.function_name] = r;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, Run> medians;
};

}  // namespace

BENCHMARK(SavePlayerData)->Unit(benchmark::kMicrosecond)->Repetitions(15);
BENCHMARK(SavePlayerDataInMemory)->Unit(benchmark::kMicrosecond)->Repetitions(15);
BENCHMARK(LoadPlayerData)->Unit(benchmark::kMicrosecond)->Repetitions(15);
BENCHMARK(EncodeRecord)->Unit(benchmark::kMicrosecond)->Repetitions(15);
BENCHMARK(DecodeRecord)->Unit(benchmark::kMicrosecond)->Repetitions(15);
BENCHMARK(ReadPrimitiveArray)->Unit(benchmark::kMillisecond)->Repetitions(9);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nsave file figures (medians):\n");
    auto ms = [&](const char* name, double target, const char* what) {
        auto it = reporter.medians.find(name);
        if (it == reporter.medians.end()) return;
        double t = it->second.GetAdjustedRealTime() / 1000.0;  // reported in microseconds
        std::printf("  %-24s %8.3f ms   target <= %.0f ms %s  %s\n", name, t, target,
                    t <= target ? "ok  " : "MISS", what);
    };
    ms("SavePlayerData", 1, "1,000 quest keys, encode + temporary file + flush + rename");
    ms("SavePlayerDataInMemory", 1, "the same on /dev/shm, where flushing costs nothing");
    ms("LoadPlayerData", 1, "1,000 quest keys, read + decode + map");
    ms("EncodeRecord", 1, "encoding alone");
    ms("DecodeRecord", 1, "decoding and mapping alone");
    auto it = reporter.medians.find("ReadPrimitiveArray");
    if (it != reporter.medians.end()) {
        double mbs = it->second.counters["bytes_per_second"] / 1e6;
        std::printf("  %-24s %8.0f MB/s target >= 100 MB/s %s  10 MB Int32 array stream\n",
                    "ReadPrimitiveArray", mbs, mbs >= 100 ? "ok  " : "MISS");
    }
    return 0;
}
