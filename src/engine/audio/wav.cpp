/*
 * Turns a Pcm clip into the bytes of a RIFF/WAVE file, a 44-byte header followed by 16-bit
 * samples, and writes them out in one go.
 */
#include "engine/audio/wav.h"

#include <cstdint>
#include <fstream>

namespace Engine {

namespace {
// Low byte first whatever the host's byte order: 44100 (0xAC44) becomes 44 AC 00 00.
void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
}  // namespace

std::string EncodeWav(const Pcm& pcm) {
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    const auto channels = static_cast<std::uint16_t>(pcm.channels);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out the 8 bytes up to and including itself: 44 - 8 = 36.
    Put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // integer PCM
    Put16(out, channels);
    Put32(out, static_cast<std::uint32_t>(pcm.sampleRate));
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
    Put32(out, static_cast<std::uint32_t>(pcm.sampleRate) * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, dataBytes);
    for (std::int16_t s : pcm.samples)
        Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

bool WriteWav(const std::filesystem::path& file, const Pcm& pcm) {
    std::ofstream f(file, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    const std::string bytes = EncodeWav(pcm);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A buffered write can still fail here, so the flush decides the result.
    return static_cast<bool>(f.flush());
}

}  // namespace Engine
