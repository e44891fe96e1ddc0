// The quality settings file as start-up reads it: any bytes give settings in
// their ranges and a message exactly when a line was damaged, and the file
// written from them reads back unchanged and without a message.
//
// Input: the file.
#include "FuzzSupport.h"

#include "config/QualitySettings.h"

#include <cmath>

using namespace z31;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Input in(data, size);
    const QualitySettingsRead read = loadQualitySettings(fuzz::writeScratch("quality_settings", in.rest()));
    const QualitySettings& s = read.settings;
    for (double v : {s.readingSpacing, s.holeWidth, s.fastWindow, s.gpsPoorTime, s.batteryLow, s.holdOffFast,
                     s.holdOffHole, s.holdOffGps, s.holdOffBattery})
        if (!std::isfinite(v) || v < 0.0)
            fuzz::fail("a value is not a finite non-negative number");
    if (s.readingSpacing <= 0.0 || s.holdOffFast < 1.0 || s.holdOffHole < 1.0 || s.holdOffGps < 1.0 ||
        s.holdOffBattery < 1.0)
        fuzz::fail("a value is outside its range");
    if (read.message.empty() != read.damagedLines.empty())
        fuzz::fail("a message without a damaged line, or the other way round");

    const std::string text = qualitySettingsText(s);
    const QualitySettingsRead again = parseQualitySettings(text, "again");
    if (!again.message.empty())
        fuzz::fail("a written file reads back damaged");
    if (qualitySettingsText(again.settings) != text)
        fuzz::fail("a written file reads back different");
    return 0;
}
