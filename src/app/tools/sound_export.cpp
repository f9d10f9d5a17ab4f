/*
 * Loads the whole clip bank, then writes its sounds and lastly the music to outDir as WAV files.
 * Each written clip gets a line on stdout, while errors and the timing go to stderr. The first
 * clip that cannot be written ends the run with 1, and those written before it stay on disk.
 */
#include "app/tools/sound_export.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <system_error>

#include "engine/audio/clip_bank.h"
#include "engine/audio/wav.h"

namespace Ostmere::App {

int ExportSounds(const std::filesystem::path& soundsFile, const std::filesystem::path& outDir) {
    try {
        const auto began = std::chrono::steady_clock::now();
        Engine::ClipBank bank = Engine::ClipBank::Load(soundsFile, {});
        // Measured before the first write, so the reported time covers loading the bank and not
        // the disk output.
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began)
                .count();
        std::error_code ec;
        std::filesystem::create_directories(outDir, ec);
        auto write = [&](const Engine::AudioClip& clip) {
            auto file = outDir / (clip.name + ".wav");
            if (!Engine::WriteWav(file, clip.pcm)) {
                fmt::print(stderr, "{}: cannot be written\n", file.string());
                return false;
            }
            fmt::print("{}\t{:.3f} s\t{} ch\n", file.string(), clip.pcm.Seconds(),
                       clip.pcm.channels);
            return true;
        };
        for (const Engine::ClipPtr& clip : bank.sounds())
            if (!write(*clip)) return 1;
        if (!write(*bank.music())) return 1;
        fmt::print(stderr, "rendered {} clips and the music loop in {:.0f} ms\n",
                   bank.sounds().size(), ms);
        return 0;
    } catch (const Engine::DataError& e) {
        fmt::print(stderr, "{}\n", e.what());
        return 1;
    }
}

}  // namespace Ostmere::App
