// The one colour type of the program: settings, map classes, pickers and
// drawing all hand colours around as this value.
#pragma once

#include <cstdint>

namespace z31 {

// Windows COLORREF layout: red in the low byte, then green, then blue.
using Colour = std::uint32_t;
constexpr Colour rgb(unsigned r, unsigned g, unsigned b)
{
    return (r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16);
}

} // namespace z31
