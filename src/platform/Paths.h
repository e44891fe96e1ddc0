// Where the program keeps its files. The root is the program data folder
// (Windows C:\ProgramData\Quorvan\, Linux $XDG_DATA_HOME/Quorvan/ or
// ~/.local/share/Quorvan/), replaced by $ZANDOR31_HOME when that is set, for
// tests and portable installs. Every folder returned exists (created on demand).
#pragma once

#include <filesystem>
#include <string>

namespace z31 {

namespace Paths {

std::filesystem::path root();
// <root>/Zandor31MK2/
std::filesystem::path settingsFolder();
// <root>/Zandor31MK2/Zandor31MK2_230.INI (the folder is created, the file is not)
std::filesystem::path settingsFile();
// <root>/Temp/
std::filesystem::path tempFolder();
// <root>/ports/: links named COM1..COM99 to the real serial devices
std::filesystem::path portsFolder();
// The user's home folder.
std::filesystem::path home();

// Where survey and background files go until the operator picks a folder, as
// the settings text: "C:\" on Windows, the home folder with a trailing '/'
// elsewhere.
std::string defaultDataFolder();

// A path from the program's own text and back. Paths travel as UTF-8 text
// (the pickers, the settings, the messages); on Windows the wide name is
// converted from and to UTF-8, so names outside the ANSI code page survive
// whatever narrow encoding the compiler's library assumes. Elsewhere names
// are bytes and both are the identity.
std::filesystem::path fromText(const std::string& text);
std::string toText(const std::filesystem::path& path);

// A path as single-byte text, the way the survey files write names: on
// Windows each wide character's low byte, as every text of the files is;
// elsewhere names are bytes already.
std::string narrowText(const std::filesystem::path& path);

} // namespace Paths

} // namespace z31
