#include "platform/LocalTime.h"

#include <chrono>
#include <ctime>

namespace z31 {

LocalTime localTimeNow()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    // Split at the whole second first so the milliseconds never round the
    // seconds up (to_time_t may round on some libraries).
    const auto whole = floor<seconds>(now);
    const auto ms = duration_cast<milliseconds>(now - whole).count();
    const std::time_t t = system_clock::to_time_t(whole);

    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    LocalTime lt;
    lt.year = tm.tm_year + 1900;
    lt.month = tm.tm_mon + 1;
    lt.day = tm.tm_mday;
    lt.hour = tm.tm_hour;
    lt.minute = tm.tm_min;
    lt.second = tm.tm_sec;
    lt.millisecond = static_cast<int>(ms);
    return lt;
}

} // namespace z31
