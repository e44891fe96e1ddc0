// The program's own alert clips, and the WAVE reader on damaged input.
#include "platform/WaveClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

using namespace z31;

namespace {

// Found relative to the test data folder: two levels up, then into resources/sounds.
const std::filesystem::path SOUNDS = std::filesystem::path(Z31_TEST_DATA) / ".." / ".." / "resources" / "sounds";

// Reads the whole file as raw bytes. A file that can't be opened gives an empty string, which the
// caller has to check for.
std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Appends the low 16 bits of v, low byte first as WAVE files store numbers: 22050 (0x5622) becomes
// 22 56.
void put16(std::string& s, unsigned v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// Low half first, so all four bytes are in little-endian order: 44100 becomes 44 AC 00 00.
void put32(std::string& s, unsigned v)
{
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}

// A mono 16-bit clip at 22050 Hz with `frames` frames, the first `audible`
// of them not silent; an odd-sized chunk before "fmt " if asked.
std::string makeWave(unsigned frames, bool oddChunkFirst = false, unsigned audible = 0)
{
    std::string body = "WAVE";
    if (oddChunkFirst) {
        body += "LIST";
        put32(body, 3);
        // The zero is added as a char because inside the literal it would end the text. The size
        // field says 3 but 4 bytes follow, so a reader must skip the pad byte to find "fmt ".
        body += std::string("abc") + '\0'; // odd length, padded
    }
    body += "fmt ";
    put32(body, 16);
    // Format fields in their fixed order: tag 1 (PCM), one channel, frames per second, bytes per
    // second (22050 * 2), bytes per frame, bits per sample.
    put16(body, 1);
    put16(body, 1);
    put32(body, 22050);
    put32(body, 44100);
    put16(body, 2);
    put16(body, 16);
    body += "data";
    put32(body, frames * 2);
    for (unsigned f = 0; f < frames; ++f)
        put16(body, f < audible ? 0x0100u : 0u);
    std::string out = "RIFF";
    // The RIFF size counts what follows it, so the body has to be complete first. Without the
    // extra chunk the samples start at byte 44.
    put32(out, static_cast<unsigned>(body.size()));
    return out + body;
}

} // namespace

TEST(WaveClip, TheProgramsClipsAreShortMonoPcm)
{
    // durationMs is compared with the audible part of the clip, not with its whole length, which
    // includes the silent tail.
    struct Clip {
        const char* name;
        Tick durationMs;
    };
    for (const Clip c : {Clip{"SOUND_RESULT", 30}, Clip{"SOUND_RING", 600}, Clip{"SOUND_RING_2S", 2000},
                         Clip{"SOUND_GPSWARNING", 500}, Clip{"SOUND_QC_FAST", 360}, Clip{"SOUND_QC_HOLE", 400},
                         Clip{"SOUND_QC_GPS", 500}, Clip{"SOUND_QC_BATT", 600}}) {
        SCOPED_TRACE(c.name);
        const std::string bytes = readFile(SOUNDS / (std::string(c.name) + ".wav"));
        // A missing file ends up here as an empty string. The ASSERT leaves the whole test, so the
        // clips after it are not checked.
        ASSERT_FALSE(bytes.empty());
        const auto info = readWaveClipInfo(bytes);
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->formatTag, 1);
        EXPECT_EQ(info->channels, 1);
        EXPECT_EQ(info->sampleRate, 22050u);
        EXPECT_EQ(info->bitsPerSample, 16);
        EXPECT_NEAR(static_cast<double>(info->audibleMs), c.durationMs, 1.0);
        // The silent tail that an output dropping its buffer at the end may cut.
        EXPECT_GE(info->durationMs - info->audibleMs, 299u);
        // Silent first sample and a faded end: no click when the clip starts or ends.
        const std::string_view samples = std::string_view(bytes).substr(bytes.size() - info->dataBytes);
        // The length 2 is needed: built from the literal alone, the view would stop at the first
        // zero and be empty.
        EXPECT_EQ(samples.substr(0, 2), std::string_view("\0\0", 2));
        // Byte offset just past the audible part. Dividing before doubling keeps it even, on a
        // frame boundary: 30 ms gives 661 frames, byte 1322.
        const std::size_t lastAudible = static_cast<std::size_t>(info->audibleMs) * 22050 / 1000 * 2;
        ASSERT_LE(lastAudible + 2, samples.size());
        const auto sample = [&](std::size_t at) {
            // The bytes go through unsigned char so that a low byte of 0x80 or more is not
            // sign-extended over the high byte.
            return static_cast<std::int16_t>(static_cast<unsigned char>(samples[at]) |
                                             static_cast<unsigned char>(samples[at + 1]) << 8);
        };
        EXPECT_LT(std::abs(sample(lastAudible - 2)), 1000) << "the clip fades out";
    }
}

TEST(WaveClip, ChunksAndLength)
{
    const auto plain = readWaveClipInfo(makeWave(22050));
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(plain->frames, 22050u);
    EXPECT_EQ(plain->durationMs, 1000u);
    EXPECT_EQ(plain->audibleMs, 0u);

    // 2205 of 22050 frames are not silent: 100 ms audible in a clip that still lasts 1000 ms.
    const auto tailed = readWaveClipInfo(makeWave(22050, false, 2205));
    ASSERT_TRUE(tailed.has_value());
    EXPECT_EQ(tailed->durationMs, 1000u);
    EXPECT_EQ(tailed->audibleMs, 100u);

    const auto padded = readWaveClipInfo(makeWave(661, true));
    ASSERT_TRUE(padded.has_value());
    EXPECT_EQ(padded->durationMs, 30u); // 29.98 ms rounded up

    // Cut short: plays what is there.
    std::string cut = makeWave(22050);
    // Drops half of the 44100 sample bytes while the data chunk's size field still claims them
    // all. The 11025 frames left last 500 ms.
    cut.resize(cut.size() - 22050);
    const auto shortened = readWaveClipInfo(cut);
    ASSERT_TRUE(shortened.has_value());
    EXPECT_EQ(shortened->durationMs, 500u);
}

// Each case damages one thing in a small valid clip, so a rejection points to that check.
TEST(WaveClip, DamagedInputIsRejectedWithoutReadingPastTheEnd)
{
    const std::string good = makeWave(100);
    std::string noData = good.substr(0, good.find("data"));
    std::string zeroRate = good;
    // The sample rate lies 12 bytes after the start of "fmt ": 8 of chunk header, then the tag and
    // the channel count.
    zeroRate.replace(good.find("fmt ") + 12, 4, std::string(4, '\0'));
    std::string hugeChunk = good;
    // The largest 32-bit size: added to an offset in 32 bits it would wrap round and seem to fit.
    hugeChunk.replace(good.find("fmt ") + 4, 4, "\xFF\xFF\xFF\xFF");
    std::string dataBeforeFormat = "RIFF";
    put32(dataBeforeFormat, 16);
    dataBeforeFormat += "WAVEdata";
    put32(dataBeforeFormat, 4);
    dataBeforeFormat += "abcd";

    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX" + good.substr(4)},
        {"not WAVE", good.substr(0, 8) + "AVI " + good.substr(12)},
        {"header only", good.substr(0, 12)},
        {"format cut inside", good.substr(0, 12 + 8 + 10)},
        {"no data chunk", noData},
        {"zero sample rate", zeroRate},
        {"chunk size past the end", hugeChunk},
        {"data before format", dataBeforeFormat},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(readWaveClipInfo(bytes).has_value()) << name;
    // Every prefix of a good clip: rejected until the data chunk's header is
    // whole, then read with only the sample bytes present.
    const std::size_t samplesAt = good.find("data") + 8;
    for (std::size_t n = 0; n < good.size(); ++n) {
        const auto info = readWaveClipInfo(std::string_view(good).substr(0, n));
        if (n < samplesAt) {
            EXPECT_FALSE(info.has_value()) << "prefix " << n;
        } else {
            ASSERT_TRUE(info.has_value()) << "prefix " << n;
            // Odd counts occur too, so dataBytes includes a half sample at the end.
            EXPECT_EQ(info->dataBytes, n - samplesAt);
        }
    }
}
