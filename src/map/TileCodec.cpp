/*
 * Packs a tile of bytes into runs and unpacks them again. A run is one value byte followed by its
 * length in 7-bit groups, lowest first, with the top bit set on all but the last. Neither size nor
 * stride is stored: unpacking needs the same width and height, while the stride may differ because
 * row padding is not packed.
 */
#include "map/TileCodec.h"

#include <algorithm>
#include <cstring>

namespace z31 {

namespace {

// A run of 300 bytes of 255 becomes FF AC 02: the low seven bits, 44, with the top bit set, then
// 300 >> 7 = 2.
void putRun(std::vector<std::uint8_t>& out, std::uint8_t value, std::size_t length)
{
    out.push_back(value);
    while (length >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(length));
}

} // namespace

std::vector<std::uint8_t> packTileRuns(const std::uint8_t* rows, int width, int height, std::ptrdiff_t stride)
{
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0)
        return out;
    // Runs continue across row ends: a blank tile is one run. Long runs are
    // the common case (white), so they are measured eight bytes at a time.
    std::uint8_t value = rows[0];
    std::size_t length = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rows + y * stride;
        int x = 0;
        while (x < width) {
            const std::uint64_t pattern = value * 0x0101010101010101ull;
            int end = x;
            // All eight pattern bytes are equal, so byte order does not matter; memcpy allows any
            // alignment.
            for (std::uint64_t word; end + 8 <= width; end += 8) {
                std::memcpy(&word, row + end, 8);
                if (word != pattern)
                    break;
            }
            while (end < width && row[end] == value)
                ++end;
            length += static_cast<std::size_t>(end - x);
            x = end;
            if (x < width) {
                putRun(out, value, length);
                value = row[x];
                length = 0;
            }
        }
    }
    // The loop writes a run only when the value changes, so the last one is still open here.
    putRun(out, value, length);
    out.shrink_to_fit();
    return out;
}

bool unpackTileRuns(const std::vector<std::uint8_t>& packed, std::uint8_t* rows, int width, int height,
                    std::ptrdiff_t stride)
{
    if (width <= 0 || height <= 0)
        return packed.empty();
    int x = 0, y = 0;
    std::size_t at = 0;
    while (at < packed.size()) {
        const std::uint8_t value = packed[at++];
        std::size_t length = 0;
        int shift = 0;
        for (;;) {
            // Refuses a length that is cut off or runs past nine bytes.
            if (at >= packed.size() || shift > 56)
                return false;
            const std::uint8_t b = packed[at++];
            length |= static_cast<std::size_t>(b & 0x7F) << shift;
            shift += 7;
            if (!(b & 0x80))
                break;
        }
        while (length > 0) {
            if (y >= height)
                return false;
            // Split at row ends to step over padding: width 4, x = 3 and length 6 write 1, 4 and 1
            // bytes.
            const std::size_t n = std::min<std::size_t>(length, static_cast<std::size_t>(width - x));
            std::memset(rows + y * stride + x, value, n);
            length -= n;
            x += static_cast<int>(n);
            if (x == width) {
                x = 0;
                ++y;
            }
        }
    }
    // Too few bytes also fail; rows written before a failure stay changed.
    return y == height && x == 0;
}

} // namespace z31
