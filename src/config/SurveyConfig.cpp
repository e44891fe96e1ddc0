#include "config/SurveyConfig.h"

#include "platform/Paths.h"

namespace z31 {

std::string defaultFolder()
{
#ifdef _WIN32
    return "C:\\";
#else
    std::string h = Paths::home().string();
    if (h.empty() || h.back() != '/')
        h += '/';
    return h;
#endif
}

} // namespace z31
