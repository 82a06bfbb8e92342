#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/audio/WavWriter.h"

using namespace engine;

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
std::string Tag(const std::vector<std::uint8_t>& b, size_t at) {
    return std::string(b.begin() + at, b.begin() + at + 4);
}

TEST(AudioWavWriter, HeaderDescribes16BitPcmAndTheDataFollows) {
    AudioClip clip("c", {0.0f, 1.0f, -1.0f, 0.5f, 2.0f, -0.25f}, 22050, 2);
    std::vector<std::uint8_t> b = WavWriter::Encode(clip);
    ASSERT_EQ(b.size(), 44u + 6 * 2);
    EXPECT_EQ(Tag(b, 0), "RIFF");
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "fmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1);           // PCM
    EXPECT_EQ(U16(b, 22), 2);           // channels
    EXPECT_EQ(U32(b, 24), 22050u);      // sample rate
    EXPECT_EQ(U32(b, 28), 22050u * 4);  // byte rate
    EXPECT_EQ(U16(b, 32), 4);           // block align
    EXPECT_EQ(U16(b, 34), 16);          // bits per sample
    EXPECT_EQ(Tag(b, 36), "data");
    EXPECT_EQ(U32(b, 40), 12u);
    const std::int16_t expected[] = {0,     32767, -32767,
                                     16384, 32767, -8192};  // out-of-range samples are clamped
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(static_cast<std::int16_t>(U16(b, 44 + 2 * i)), expected[i]) << i;
}

TEST(AudioWavWriter, WritesTheEncodedBytesToAFile) {
    AudioClip clip("c", std::vector<float>(441, 0.25f));
    auto path =
        std::filesystem::temp_directory_path() / ("audio_wav_test_" + std::to_string(::getpid()) + ".wav");
    WavWriter::Write(clip, path);
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, WavWriter::Encode(clip));
    std::filesystem::remove(path);
    EXPECT_THROW(WavWriter::Write(clip, "/nonexistent-folder/x.wav"), std::runtime_error);
}

}  // namespace
