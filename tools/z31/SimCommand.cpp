#include "Commands.h"
#include <cstdio>
namespace z31::tool {
int simCommand(int, char**) { std::fprintf(stderr, "z31 sim: not built yet\n"); return 1; }
}
