// A text file chosen as a background file: the ASCII converter with every
// delimiter, coordinate type, column choice and map unit; every record it
// gives must fit its 38 bytes and read back as written.
#include "FuzzSupport.h"

#include "map/BackgroundAscii.h"

#include <cmath>
#include <string>

using namespace z31;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const std::uint8_t a = in.take(), b = in.take();
    AsciiSettings settings;
    settings.fileType = 1 + (a & 1);
    settings.coordinates = (a >> 1) & 3;
    settings.delimiter = (a >> 3) & 3;
    settings.mapUnits = (a >> 5) % 3;
    settings.eastingColumn = b & 3;
    settings.northingColumn = (b >> 2) & 3;
    settings.labelsColumn = (b >> 4) & 3;

    const BackgroundConversion out = convertAsciiText(in.rest(), settings);
    std::string bytes;
    for (const BackgroundPointRecord& r : out.records) {
        if (!r.isBreak() && (!std::isfinite(r.easting) || !std::isfinite(r.northing)))
            fuzz::fail("a point that is not a number");
        if (!appendBackgroundRecord(bytes, r))
            fuzz::fail("a converted record does not fit its 38 bytes");
    }
    if (bytes.size() != out.records.size() * BACKGROUND_RECORD_LENGTH)
        fuzz::fail("records of another length");
    const BackgroundFileRead back = readBackgroundRecords(bytes);
    if (back.damaged || back.records.size() != out.records.size())
        fuzz::fail("the temporary records do not read back");
    return 0;
}
