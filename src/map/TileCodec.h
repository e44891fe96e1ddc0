// A tile's data layer packed while it is off screen. A data layer is one byte
// a pixel (a palette index) and mostly white: a survey's marks cross a tile
// in a band or two. Runs of equal bytes, each as its value and its length in
// 7-bit groups (low group first, high bit set while more follow), take a
// blank 640 000-byte tile to 4 bytes and a crossed one to a few kilobytes,
// and unpack in one pass. Packing is exact: the layer comes back byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace z31 {

// Packs `height` rows of `width` bytes, row y at rows + y * stride.
std::vector<std::uint8_t> packTileRuns(const std::uint8_t* rows, int width, int height, std::ptrdiff_t stride);

// Unpacks into the same shape. False, with the rows left in an undefined
// state, when `packed` does not hold exactly width * height bytes.
bool unpackTileRuns(const std::vector<std::uint8_t>& packed, std::uint8_t* rows, int width, int height,
                    std::ptrdiff_t stride);

} // namespace z31
