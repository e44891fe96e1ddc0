// A survey file's worth of one GPS line walked north, as an appended file's
// earlier run left it: near 45.39 N, 75.70 W (UTM zone 18 north), a fix every
// second `step` metres apart and a reading between each two (the eighth a
// battery frame, which has no place).
#pragma once

#include "NmeaChecksum.h"
#include "config/SurveyConfig.h"
#include "datafile/DataRecords.h"
#include "gps/Utm.h"

#include <cstdint>
#include <string>

namespace z31::test {

inline constexpr double OLD_LINE_EASTING = 445000.0;
inline constexpr double OLD_LINE_NORTHING = 5026000.0;

inline std::string oldLineFile(int fixes = 21, double step = 0.5)
{
    const auto gga = [](double easting, double northing) {
        const auto g = utmToGeodetic(easting, northing, 18, false);
        return withNmeaChecksum("GPGGA,120000.00," + nmeaAngle(g->latitude, 2) + ",N," + nmeaAngle(g->longitude, 3) +
                                ",W,4,12,0.8,70.0,M,-34.0,M,1.0,0001");
    };
    SurveyConfig config;
    config.gpsOffsetX = 0.0;
    config.gpsOffsetY = 0.0;
    std::string out;
    appendFileHeader(out, config, false, "OLD", 0.0, 0.0, -9);
    appendLineHeader(out, "1.00", "", 0.0, 2, 1.0, LocalTime{2024, 5, 17, 9, 0, 0, 0});
    std::int32_t counter = 0;
    for (int i = 0; i < fixes; ++i) {
        const Tick t = 1000 + 1000 * static_cast<Tick>(i);
        appendSentenceRecords(out, gga(OLD_LINE_EASTING, OLD_LINE_NORTHING + step * i), t, '@', '#', '!', 'p',
                              ++counter);
        if (i + 1 < fixes)
            appendReadingRecord(out, i == 7 ? "T%-4800-4400" : "T$-4000-0120", t + 500);
    }
    return out;
}

} // namespace z31::test
