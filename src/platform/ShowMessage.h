// How engine code speaks to the operator: one OK message box with a title
// ("WARNING", "INFORMATION", "Serial Port", ...) and a text whose lines are
// joined by CR LF. The window program shows a message box; z31 prints it;
// tests record it.
#pragma once

#include <functional>
#include <string>

namespace z31 {

using ShowMessage = std::function<void(const std::string& title, const std::string& text)>;

inline const char* const MESSAGE_TITLE_WARNING = "WARNING";
inline const char* const MESSAGE_TITLE_INFORMATION = "INFORMATION";

} // namespace z31
