// Wall-clock local time with milliseconds, for the dates and times printed in
// survey records and proposed file names. Time stamps that are compared with
// each other use the tick clock (Ticks.h) instead.
#pragma once

namespace z31 {

struct LocalTime {
    int year = 0;        // e.g. 2024
    int month = 0;       // 1..12
    int day = 0;         // 1..31
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..60 (leap second)
    int millisecond = 0; // 0..999
};

// The machine's local time now.
LocalTime localTimeNow();

} // namespace z31
