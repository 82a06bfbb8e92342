/*
 * Builds a complete WAV image in memory, a 44-byte header followed by the samples, and Write then
 * sends it to disk in one call. Values are split into bytes by shifting, so the result does not
 * depend on the machine's byte order.
 */
#include "engine/audio/WavWriter.h"

#include <fstream>
#include <stdexcept>
#include <string_view>

namespace engine {

namespace {
class ByteSink {
public:
    explicit ByteSink(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    void Tag(std::string_view fourCharacters) {
        bytes_.insert(bytes_.end(), fourCharacters.begin(), fourCharacters.end());
    }
    void U16(std::uint16_t v) { Little(v, 2); }
    void U32(std::uint32_t v) { Little(v, 4); }

private:
    // Lowest byte first: 0x1234 as two bytes becomes 34 12.
    void Little(std::uint32_t v, int count) {
        for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    std::vector<std::uint8_t>& bytes_;
};
}  // namespace

std::vector<std::uint8_t> WavWriter::Encode(const AudioClip& clip) {
    constexpr std::uint16_t kBitsPerSample = 16;
    constexpr std::uint16_t kPcmFormat = 1;
    std::vector<std::int16_t> pcm = clip.ToInt16();
    auto channels = static_cast<std::uint16_t>(clip.channels());
    auto rate = static_cast<std::uint32_t>(clip.sampleRate());
    std::uint16_t blockAlign = channels * kBitsPerSample / 8;
    // The header's size fields are 32 bits wide, so the sample data plus 36 must fit in them.
    auto dataBytes = static_cast<std::uint32_t>(pcm.size() * sizeof(std::int16_t));

    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + dataBytes);
    ByteSink out(bytes);
    out.Tag("RIFF");
    // Counts what follows this field: 4 bytes for WAVE, 24 for the format chunk and 8 for the data
    // chunk's header. With 200 data bytes it holds 236.
    out.U32(36 + dataBytes);
    out.Tag("WAVE");
    out.Tag("fmt ");
    out.U32(16);
    out.U16(kPcmFormat);
    out.U16(channels);
    out.U32(rate);
    out.U32(rate * blockAlign);
    out.U16(blockAlign);
    out.U16(kBitsPerSample);
    out.Tag("data");
    out.U32(dataBytes);
    for (std::int16_t s : pcm) out.U16(static_cast<std::uint16_t>(s));
    return bytes;
}

void WavWriter::Write(const AudioClip& clip, const std::filesystem::path& path) {
    std::vector<std::uint8_t> bytes = Encode(clip);
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this test covers that too.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace engine
