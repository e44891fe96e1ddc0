// Packing of off-screen data layers: exact round trips on the shapes a tile
// takes (blank, crossed by bands, every byte different, padded rows), and
// refusal of runs that do not fill the tile.
#include "map/TileCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace z31 {
namespace {

struct Layer {
    int width, height;
    std::ptrdiff_t stride;
    std::vector<std::uint8_t> bytes;
    Layer(int w, int h, std::ptrdiff_t s) : width(w), height(h), stride(s), bytes(static_cast<std::size_t>(s * h), 0) {}
    std::uint8_t& at(int x, int y) { return bytes[static_cast<std::size_t>(y * stride + x)]; }
};

TEST(TileCodec, RoundTripsEveryShapeOfLayerExactly)
{
    std::mt19937 random(1);
    struct Case {
        const char* name;
        int width, height;
        std::ptrdiff_t stride;
        int fill; // 0 blank, 1 bands, 2 noise
        std::size_t packedAtMost;
    };
    const Case cases[] = {
        {"blank 800 x 800", 800, 800, 800, 0, 4},
        {"bands", 400, 300, 400, 1, 6000},
        {"noise, padded rows", 37, 11, 40, 2, 37 * 11 * 2},
        {"one pixel", 1, 1, 4, 2, 2},
    };
    for (const Case& c : cases) {
        Layer layer(c.width, c.height, c.stride);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                if (c.fill == 1 && (y + x / 3) % 50 < 4)
                    layer.at(x, y) = static_cast<std::uint8_t>(1 + (x / 20) % 50);
                else if (c.fill == 2)
                    layer.at(x, y) = static_cast<std::uint8_t>(random());
            }
        const std::vector<std::uint8_t> packed = packTileRuns(layer.bytes.data(), c.width, c.height, c.stride);
        EXPECT_LE(packed.size(), c.packedAtMost) << c.name;
        Layer back(c.width, c.height, c.stride);
        for (auto& b : back.bytes)
            b = 0xAB; // the padding is not the codec's: compare the pixels only
        ASSERT_TRUE(unpackTileRuns(packed, back.bytes.data(), c.width, c.height, c.stride)) << c.name;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(back.at(x, y), layer.at(x, y)) << c.name << " at " << x << "," << y;
    }
}

TEST(TileCodec, RunsThatDoNotFillTheTileExactlyAreRefused)
{
    Layer layer(10, 10, 10);
    const std::vector<std::uint8_t> whole = packTileRuns(layer.bytes.data(), 10, 10, 10);
    ASSERT_EQ(whole, (std::vector<std::uint8_t>{0, 100}));
    const std::vector<std::vector<std::uint8_t>> bad = {
        {0, 99},                                                         // short
        {0, 101},                                                        // long
        {0, 100, 5},                                                     // a value without its length
        {0, 0x80},                                                       // a length cut short
        {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, // a length past 64 bits
    };
    for (const auto& packed : bad)
        EXPECT_FALSE(unpackTileRuns(packed, layer.bytes.data(), 10, 10, 10)) << packed.size();
    EXPECT_FALSE(unpackTileRuns(whole, layer.bytes.data(), 10, 9, 10));
}

} // namespace
} // namespace z31
