// printf into a std::string, for every layer: texts shown to the operator and
// sentences written by the tools keep the C formats they are specified in.
#pragma once

#include <string>

// Lets the compiler check a printf-style format against its arguments.
#if defined(__GNUC__) || defined(__clang__)
#define Z31_PRINTF_FORMAT(fmtIndex, argIndex) __attribute__((format(printf, fmtIndex, argIndex)))
#else
#define Z31_PRINTF_FORMAT(fmtIndex, argIndex)
#endif

namespace z31 {

// The whole text, however long; an empty string when the format cannot be
// printed (an encoding error).
std::string format(const char* fmt, ...) Z31_PRINTF_FORMAT(1, 2);

} // namespace z31
