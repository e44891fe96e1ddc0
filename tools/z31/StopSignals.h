// The stop signals of the long-running z31 commands (sim, log): SIGINT, SIGTERM
// and SIGHUP, unless the hang-up was ignored by our starter (nohup).
#pragma once

#ifndef _WIN32
#include <csignal>

namespace z31::tool {

// Installs `handler` for each stop signal and returns the set it was installed for.
sigset_t installStopSignalHandlers(void (*handler)(int));

} // namespace z31::tool
#endif
