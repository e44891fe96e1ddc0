// Where the program keeps its files. The root is the program data folder
// (Windows C:\ProgramData\Quorvan\, Linux $XDG_DATA_HOME/Quorvan/ or
// ~/.local/share/Quorvan/), replaced by $ZANDOR31_HOME when that is set, for
// tests and portable installs. Every folder returned exists (created on demand).
#pragma once

#include <filesystem>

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

} // namespace Paths

} // namespace z31
