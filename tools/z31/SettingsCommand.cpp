#include "Commands.h"
#include <cstdio>
namespace z31::tool {
int settingsCommand(int, char**) { std::fprintf(stderr, "z31 settings: not built yet\n"); return 1; }
}
