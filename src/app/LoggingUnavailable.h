// Until the logging window lands, the Logging command says so instead of
// doing nothing.
#pragma once

namespace z31 {

inline constexpr const char* LOGGING_UNAVAILABLE_TITLE = "INFORMATION";
inline constexpr const char* LOGGING_UNAVAILABLE_TEXT =
    "Logging is not available in this build.\r\n"
    "Use z31 log to record a survey.";

} // namespace z31
