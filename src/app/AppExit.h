// Exit codes of the window program.
#pragma once

namespace z31 {

inline constexpr int EXIT_CLASS_REGISTRATION_FAILED = 2;
inline constexpr int EXIT_MAIN_WINDOW_FAILED = 16;

} // namespace z31
