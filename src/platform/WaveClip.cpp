/*
 * Walks the chunks of a RIFF WAVE file held in memory and works out how long the clip lasts and
 * how long it is audible. The "fmt " chunk must come first, since its rate and block size turn the
 * byte count of "data" into frames and then milliseconds. The walk ends at the first "data" chunk;
 * unknown chunks are skipped. The helpers do no bounds checks and rely on those made in the walk.
 */
#include "platform/WaveClip.h"

namespace z31 {

namespace {

std::uint32_t le32(std::string_view b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

int le16(std::string_view b, std::size_t at)
{
    return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}

Tick framesToMs(std::uint64_t frames, std::uint32_t sampleRate)
{
    // Adding sampleRate - 1 rounds up: 1 frame at 8000 per second gives 8999 / 8000 = 1 ms, not 0.
    // The rate must not be zero, and the 64-bit count keeps the product from overflowing.
    return static_cast<Tick>((frames * 1000 + sampleRate - 1) / sampleRate);
}

// Frames up to and including the last one holding a sample other than zero.
std::uint32_t audibleFrames(std::string_view samples, std::uint32_t frames, int blockAlign)
{
    const std::size_t block = static_cast<std::size_t>(blockAlign);
    // Scans from the end, so the cost is the length of the trailing silence. f is a count, one
    // above the frame's index, which lets 0 mean that all is silent.
    for (std::uint32_t f = frames; f > 0; --f) {
        const std::string_view frame = samples.substr((f - 1) * block, block);
        for (char byte : frame)
            if (byte != 0)
                return f;
    }
    return 0;
}

} // namespace

std::optional<WaveClipInfo> readWaveClipInfo(std::string_view bytes)
{
    constexpr std::size_t riffHeader = 12;
    constexpr std::size_t chunkHeader = 8;
    if (bytes.size() < riffHeader || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return std::nullopt;

    WaveClipInfo info;
    int blockAlign = 0;
    bool haveFormat = false;
    std::size_t at = riffHeader;
    // at never passes the end of the bytes, so this unsigned subtraction cannot wrap.
    while (bytes.size() - at >= chunkHeader) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint64_t declared = le32(bytes, at + 4);
        const std::size_t body = at + chunkHeader;
        const std::size_t present = bytes.size() - body;
        if (id == "fmt ") {
            // Both sizes are checked: the fields read below reach up to byte 16 of the body,
            // whatever the header declares.
            if (declared < 16 || present < 16)
                return std::nullopt;
            info.formatTag = le16(bytes, body);
            info.channels = le16(bytes, body + 2);
            info.sampleRate = le32(bytes, body + 4);
            blockAlign = le16(bytes, body + 12);
            info.bitsPerSample = le16(bytes, body + 14);
            if (info.channels <= 0 || info.sampleRate == 0 || blockAlign <= 0)
                return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            // Without a format blockAlign is still 0 and the division below would fail.
            if (!haveFormat)
                return std::nullopt;
            // A file cut short (or a streamed header with a placeholder size)
            // plays what it holds.
            info.dataBytes = static_cast<std::uint32_t>(declared < present ? declared : present);
            // A partial frame at the end is dropped: 10 bytes in blocks of 4 make 2 frames.
            info.frames = info.dataBytes / static_cast<std::uint32_t>(blockAlign);
            info.durationMs = framesToMs(info.frames, info.sampleRate);
            // Integer PCM wider than 8 bits is silent where every byte is zero.
            const bool zeroIsSilence = info.formatTag == 1 && info.bitsPerSample > 8;
            info.audibleMs =
                zeroIsSilence ? framesToMs(audibleFrames(bytes.substr(body, info.dataBytes), info.frames, blockAlign),
                                           info.sampleRate)
                              : info.durationMs;
            return info;
        }
        // Chunks are padded to an even length.
        const std::uint64_t next = static_cast<std::uint64_t>(body) + declared + (declared & 1);
        // A declared size of 5 moves on by 6 bytes. The sum is 64-bit, so a huge size cannot wrap
        // back into the file and loop; a chunk reaching past the end rejects the clip.
        if (next > bytes.size())
            return std::nullopt;
        at = static_cast<std::size_t>(next);
    }
    return std::nullopt;
}

} // namespace z31
