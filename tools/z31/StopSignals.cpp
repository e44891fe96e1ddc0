/*
 * Points the stop signals at one handler, checking each one's current disposition first.
 */
#include "StopSignals.h"

#include <initializer_list>

#ifndef _WIN32
namespace z31::tool {

sigset_t installStopSignalHandlers(void (*handler)(int))
{
    sigset_t installed;
    sigemptyset(&installed);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        // A null new action only queries.
        sigaction(s, nullptr, &old);
        if (s == SIGHUP && old.sa_handler == SIG_IGN)
            continue;
        // Zero flags leave out SA_RESTART, so a signal can end a blocking call with EINTR.
        struct sigaction action {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaction(s, &action, nullptr);
        sigaddset(&installed, s);
    }
    return installed;
}

} // namespace z31::tool
#endif
