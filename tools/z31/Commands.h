// The z31 subcommands. Each returns the process exit code. sim and ports are
// POSIX only (pseudo-terminals, links to /dev devices) and not built on Windows.
#pragma once

namespace z31::tool {

int settingsCommand(int argc, char** argv); // z31 settings [--reset]
int simCommand(int argc, char** argv);      // z31 sim [options]
int infoCommand(int argc, char** argv);     // z31 info FILE
int logCommand(int argc, char** argv);      // z31 log [options]
int nmeaCommand(int argc, char** argv);     // z31 nmea [options] FILE|-
int renderCommand(int argc, char** argv);   // z31 render FILE --png OUT [options]
int exportCommand(int argc, char** argv);   // z31 export FILE [options]
int gridCommand(int argc, char** argv);     // z31 grid FILE --out GRID [options]
int reportCommand(int argc, char** argv);   // z31 report FILE --out PDF | --html HTML
int portsCommand(int argc, char** argv);    // z31 ports [link COMn DEVICE | unlink COMn]

} // namespace z31::tool
