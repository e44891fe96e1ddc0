// Titles and texts of the run's messages. Multi-line texts are joined by CR LF.
#pragma once

namespace z31::run_messages {

inline constexpr const char* BOTH_DISABLED_TITLE = "EM AND GPS DISABLED";
inline constexpr const char* BOTH_DISABLED_TEXT = "Instrument Disabled and GPS Disabled";

inline constexpr const char* SAME_PORT_TITLE = "Serial Port Issue";
// %d is the COM number (gpsPort + 1).
inline constexpr const char* SAME_PORT_FORMAT =
    "Serial Port COM%d Assigned to Instrument and GPS, please change port selection.";

inline constexpr const char* NO_FRAME_TITLE = "Connection Issue";
inline constexpr const char* NO_FRAME_TEXT = "Instrument OFF or Disconnected, or wrong COM port selected";

inline constexpr const char* WARNING_TITLE = "WARNING";
inline constexpr const char* INFORMATION_TITLE = "INFORMATION";

inline constexpr const char* GO_MAP_TOO_SMALL_TEXT =
    "Cannot start logging.\r\nPlease increase the map size\r\nby 20-25%.";
inline constexpr const char* PAUSE_MAP_BORDER_TEXT =
    "Please select Map Size option\r\nand increase the map size\r\nby 20-25%.";

inline constexpr const char* CONFIRM_EXIT_TITLE = "Confirm Exit";
inline constexpr const char* CONFIRM_EXIT_TEXT = "Exit Logging?";

// A data file that refused a write (our own text; the file and the reason follow).
inline constexpr const char* WRITE_FAILED_FIRST_LINE = "Cannot write to the data file";
inline constexpr const char* WRITE_FAILED_LAST_LINE = "Recording stopped. Press File for a new file.";

// Event records of the run (record mark "X").
inline constexpr const char* STARTED_EVENT = "$STARTED";
inline constexpr const char* PAUSED_EVENT = "PAUSED";
inline constexpr const char* PAUSED_AT_MAP_BORDER_EVENT = "PAUSED BMP";

} // namespace z31::run_messages
